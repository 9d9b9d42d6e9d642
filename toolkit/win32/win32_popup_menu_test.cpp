// Context menus on real controls under Wine: a right click on a list view
// reaches the dialog as ContextMenu with the row under the pointer selected,
// and a real pop-up menu returns what the user chose with the keyboard.
#include "toolkit/win32/win32_headers.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/dialog.h"
#include "toolkit/win32/win32_backend.h"

namespace zelvin::tk {
namespace {

// Control ids; kEdit follows kList, so it is 101.
enum { kList = 100, kEdit };

// Records the control id of every ContextMenu notification the dialog receives, in order.
class MenuDialog : public Dialog {
public:
    MenuDialog() : Dialog([] {
        DialogLayout layout;
        layout.caption = "Menus";
        layout.cx = 200;
        layout.cy = 120;
        layout.Add(kList, ControlKind::ListView, "", 5, 5, 190, 80, kBorder | kShowSelectionAlways);
        layout.Add(kEdit, ControlKind::Edit, "", 5, 90, 100, 12);
        return layout;
    }()) {}
    std::vector<int> contextMenus;  // the control of each request

protected:
    bool OnInitDialog() override {
        // The base initialisation runs first, and its result is returned unchanged; the column and
        // the three rows go in afterwards.
        const bool result = Dialog::OnInitDialog();
        Control& list = Item(kList);
        list.SetExtendedStyle(kLvFullRowSelect);
        list.InsertColumn(0, "Station", 200);
        for (const char* row : {"first", "second", "third"}) list.InsertItem(-1, row);
        return result;
    }
    void OnCommand(int id, Notification code) override {
        if (code == Notification::ContextMenu) contextMenus.push_back(id);
        // Forwarded after recording, so the base handling still runs.
        Dialog::OnCommand(id, code);
    }
};

// Drains every queued message without waiting; posted input below is handled only when this runs.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

class Win32PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentBackend(&backend);
        ASSERT_TRUE(dialog.CreateModeless(nullptr));
        ShowWindow(ToHwnd(dialog.Handle()), SW_SHOW);
        Pump();
    }
    void TearDown() override {
        dialog.DestroyWindow();
        Pump();
        SetCurrentBackend(nullptr);
    }
    HWND List() { return ToHwnd(dialog.Item(kList).Handle()); }

    Win32Backend backend;
    MenuDialog dialog;
};

TEST_F(Win32PopupMenuTest, ARightClickOnARowSelectsItAndAsksTheDialogForItsMenu) {
    RECT row{};
    // LVM_GETITEMRECT takes the part to measure in left; LVIR_BOUNDS asks for the whole of row 1,
    // "second".
    row.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(List(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)));
    // Centre of that row in client coordinates, packed as a mouse message's lParam.
    const LPARAM at = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
    // Posted rather than sent, so the list handles the click from the queue during Pump, as a real
    // click would be.
    PostMessageW(List(), WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(List(), WM_RBUTTONUP, 0, at);
    Pump();
    EXPECT_EQ(dialog.contextMenus, std::vector<int>{kList});
    EXPECT_EQ(dialog.Item(kList).Selection(), 1);

    // The menu key, as SendCommand plays it.
    dialog.SendCommand(kList, Notification::ContextMenu);
    EXPECT_EQ(dialog.contextMenus, (std::vector<int>{kList, kList}));
}

TEST_F(Win32PopupMenuTest, ATestCanAnswerTheMenuInsteadOfAUser) {
    std::vector<MenuItem> shown;
    // The responder answers in place of a shown menu; it returns 7, and the test also checks the
    // owner and the items it was given.
    backend.SetPopupMenuResponder([&](WindowHandle owner, std::span<const MenuItem> items) {
        EXPECT_EQ(owner, dialog.Handle());
        shown.assign(items.begin(), items.end());
        return 7;
    });
    const MenuItem items[] = {{7, "&Block", true}};
    EXPECT_EQ(dialog.TrackPopupMenu(items), 7);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "&Block");
}

// The keys reach the menu's own loop from a timer that fires inside it.
struct MenuKeys {
    // static inline, so the timer callback, which gets no pointer to state, can read the keys of
    // the current case.
    static inline std::vector<WPARAM> keys;
    static void CALLBACK Press(HWND, UINT, UINT_PTR id, DWORD) {
        // A thread timer with no window; killed at once, so the keys are posted only once.
        KillTimer(nullptr, id);
        // Finds the open pop-up menu window by its class.
        HWND menu = FindWindowW(L"#32768", nullptr);
        for (WPARAM key : keys) {
            PostMessageW(menu, WM_KEYDOWN, key, 0);
            // 0xC0000000 sets bits 30 and 31 of lParam: the key was down and is now released.
            PostMessageW(menu, WM_KEYUP, key, 0xC0000000);
        }
    }
};

TEST_F(Win32PopupMenuTest, TheRealMenuReturnsTheChoiceOrNothing) {
    const MenuItem items[] = {{11, "&Open", true}, {12, "&Greyed", false}, {13, "&Block", true}};
    const struct {
        std::vector<WPARAM> keys;
        int chosen;
    } cases[] = {
        {{VK_DOWN, VK_RETURN}, 11},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 13},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, 0},  // the greyed item chooses nothing
        {{VK_ESCAPE}, 0},
    };
    for (const auto& c : cases) {
        MenuKeys::keys = c.keys;
        // TrackPopupMenu runs its own loop and returns only when the menu closes, so the keys must
        // come from a timer that fires inside that loop, here after 300 ms.
        SetTimer(nullptr, 0, 300, &MenuKeys::Press);
        EXPECT_EQ(dialog.TrackPopupMenu(items), c.chosen);
        // Clears leftover messages so the next case starts from an empty queue.
        Pump();
    }
}

}  // namespace
}  // namespace zelvin::tk
