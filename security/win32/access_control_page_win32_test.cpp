// The access control page on real windows under Wine, over the simulated
// adapter's library loaded by full path: a person builds a reject list with
// the keyboard and the mouse, edits an entry in place and presses APPLY; the
// policy and the list are then in the library's store and in the record the
// running driver was given. Pictures of the page go into the build's
// screenshot folder.
#include "toolkit/win32/win32_headers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "platform/win32/win32_text.h"
#include "security/access_control_page.h"
#include "security/access_control_records.h"
#include "toolkit/win32/layout_check.h"
#include "toolkit/win32/screenshot.h"
#include "toolkit/win32/testing/message_pump.h"
#include "toolkit/win32/win32_backend.h"
#include "ui/uistr.h"

using namespace zelvin::tk;
using P = CAccessControlPage;

namespace {

using zelvin::tk::wintest::Pump;
using zelvin::tk::wintest::PumpFor;
using zelvin::tk::wintest::PumpUntil;

// The executable's folder with its trailing backslash. GetModuleFileNameW returns the path length,
// and the resize trims to it. The library and the language files are found beside the test binary.
std::wstring OwnFolder() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// --- Input as a person gives it: the system's input queue -------------------

void SendKey(WORD vk, bool up) {
    // Queues one keyboard event in the system input queue, so focus, key filters and mnemonics
    // handle it as they would real typing.
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

void PressKey(WORD vk) {
    SendKey(vk, false);
    SendKey(vk, true);
    // Lets the windows handle the key before the next one is queued.
    PumpFor(30);
}

// The modifier goes down, the key is pressed and released, then the modifier comes up. Shift with
// 'A' types an upper-case A, and Alt with 'A' triggers that mnemonic.
void PressWith(WORD modifier, WORD vk) {
    SendKey(modifier, false);
    SendKey(vk, false);
    SendKey(vk, true);
    SendKey(modifier, true);
    PumpFor(30);
}

// Digits and letters by their keys; upper-case letters with Shift held.
void TypeKeys(const std::string& text) {
    // Virtual-key codes for letters equal their upper-case ASCII values. Lower-case letters are
    // therefore sent as that key without Shift, and digits as their own codes.
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') {
            PressWith(VK_SHIFT, static_cast<WORD>(c));
        } else if (c >= 'a' && c <= 'z') {
            PressKey(static_cast<WORD>(c - 'a' + 'A'));
        } else {
            PressKey(static_cast<WORD>(c));
        }
    }
}

void MouseAt(POINT screen, DWORD buttons) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute input is scaled to 0..65535. Dividing by width minus one maps the last pixel column
    // to exactly 65535.
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | buttons;
    SendInput(1, &input, sizeof input);
}

// The pointer moves first so that the press and release land on the point.
void ClickAt(POINT screen) {
    MouseAt(screen, 0);
    MouseAt(screen, MOUSEEVENTF_LEFTDOWN);
    MouseAt(screen, MOUSEEVENTF_LEFTUP);
    PumpFor(60);
}

// Two press and release pairs with no pumping between them. They must fall within the double-click
// time that SetUp raises.
void DoubleClickAt(POINT screen) {
    MouseAt(screen, 0);
    MouseAt(screen, MOUSEEVENTF_LEFTDOWN);
    MouseAt(screen, MOUSEEVENTF_LEFTUP);
    MouseAt(screen, MOUSEEVENTF_LEFTDOWN);
    MouseAt(screen, MOUSEEVENTF_LEFTUP);
    PumpFor(100);
}

POINT CenterOf(Control& control) {
    const Rect r = control.WindowRect();
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A point inside the list's entry, a little in from its left edge.
POINT EntryPoint(Control& list, int index) {
    // LB_GETITEMRECT gives client coordinates, which ClientToScreen converts. Twenty pixels in
    // from the left keeps the point off the entry's edge.
    const HWND hwnd = ToHwnd(list.Handle());
    RECT entry{};
    SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&entry));
    POINT point{entry.left + 20, (entry.top + entry.bottom) / 2};
    ClientToScreen(hwnd, &point);
    return point;
}

// --- What the running driver was given ----------------------------------------

nvap::NVAP_Set80211ACL_fn g_librarySetAcl = nullptr;
std::vector<KX_802_11_ACCESS_CONTROL> g_givenRecords;
std::vector<int> g_setAclResults;

// Sits in the api slot in place of the library's Set80211ACL. It copies each record before passing
// it on, and keeps the library's result.
int NVAP_CALL RecordSetAcl(const KX_802_11_ACCESS_CONTROL* acl) {
    g_givenRecords.push_back(*acl);
    const int result = g_librarySetAcl(acl);
    g_setAclResults.push_back(result);
    return result;
}

// Two lower-case digits per byte, high nibble first. "2" is byte 0x32, so it becomes "32".
std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string ReadWhole(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool SaveScreenshot(HWND window, const std::string& name) {
    // Forces a full repaint of the frame and every child, and pumps so the painting is done before
    // capture. A zero width means nothing was captured.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    PumpFor(300);
    Pixels pixels = CaptureWindow(window);
    if (pixels.width == 0) return false;
    std::filesystem::create_directories(ZELVIN_SCREENSHOT_DIR);
    return WritePng(pixels, zelvin::ToWide(std::string(ZELVIN_SCREENSHOT_DIR) + "/" + name));
}

class AccessControlPageWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        // A loaded machine may take longer than the usual half second
        // between the two clicks of a double-click it is sent.
        doubleClickTime_ = GetDoubleClickTime();
        // Restored from doubleClickTime_ in TearDown.
        SetDoubleClickTime(2000);
        // Every message box is recorded and answered OK, so no modal box holds up the test.
        backend_.SetMessageBoxResponder([this](WindowHandle, std::string_view text, std::string_view, unsigned) {
            messages_.emplace_back(text);
            return static_cast<int>(IDOK);
        });
        SetCurrentBackend(&backend_);

        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        // One folder per process ID, so concurrent test processes keep separate stores.
        storeFolder_ = std::wstring(temp) + L"zelvin-acl-" + std::to_wstring(GetCurrentProcessId());
        SetEnvironmentVariableW(L"NVAPAPI_SIM_STORE_DIR", storeFolder_.c_str());
        SetEnvironmentVariableW(L"NVAPAPI_SIM_SCENARIO", nullptr);
        // Removing the store file gives every test the library's initial state.
        DeleteFileW(StoreFile().c_str());  // factory state for every test

        ASSERT_TRUE(api_.LoadDll(zelvin::ToUtf8(OwnFolder() + L"NvAPAPI.dll").c_str()));
        // The library's own entry point is saved before RecordSetAcl replaces it, so records still
        // reach the library.
        g_librarySetAcl = api_.NVAP_Set80211ACL;
        api_.NVAP_Set80211ACL = &RecordSetAcl;
        g_givenRecords.clear();
        g_setAclResults.clear();
        BringUpAccessPoint();

        LoadTexts(L"APStr0409.ini");
    }
    void TearDown() override {
        CloseSheet();
        SetCurrentBackend(nullptr);
        SetDoubleClickTime(doubleClickTime_);
    }
    UINT doubleClickTime_ = 0;

    std::wstring StoreFile() const { return storeFolder_ + L"\\NvAPAPI-sim-store.txt"; }

    // As the program's start-up does: the library started, the adapter
    // selected and in access-point mode.
    void BringUpAccessPoint() {
        api_.NVAP_Initial("Norvane", nullptr);
        // Room for four adapters. The first one found is selected.
        std::vector<unsigned char> room(AvailableDevListBytes(4), 0);
        auto* list = reinterpret_cast<AVAILABLE_DEV_LIST*>(room.data());
        api_.NVAP_GetAvailableAdapters(list, 4);
        ASSERT_GE(list->nCount, 1u);
        AVAILABLE_DEV adapter = *AvailableDevAt(list, 0);
        api_.NVAP_AdapterSelect(&adapter, 0, nullptr);
        api_.m_SelectedAdapter = adapter;
        api_.NVAP_SetOPMode(1);
        api_.NVAP_InitAPSettings();
        int state = 0;
        api_.NVAP_QueryInitialState(&state);
    }

    void LoadTexts(const wchar_t* file) {
        texts_ = CUISTR{};
        texts_.LoadFile(zelvin::ToUtf8(OwnFolder() + L"Languages\\" + file));
        // A non-empty caption shows the language file was read.
        ASSERT_FALSE(texts_.IDS_ACPOLICY.empty());
        UseTextTableForWindows(texts_);
    }

    void OpenSheet() {
        // Any earlier sheet is closed first. A second OpenSheet therefore builds a new page that
        // reads the store afresh.
        CloseSheet();
        page_ = std::make_unique<P>(context_);
        sheet_ = std::make_unique<PropertySheet>(texts_.IDS_NORVANE_CONFIG_TITLE);
        sheet_->AddPage(*page_);
        ASSERT_TRUE(sheet_->Create(nullptr));
        HWND window = ToHwnd(sheet_->Handle());
        SetWindowPos(window, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        // Brings the sheet to the foreground, so the queued input reaches it.
        SetForegroundWindow(window);
        PumpFor(200);
    }
    void CloseSheet() {
        // The window is destroyed if it still exists, and pumping finishes its destruction. The
        // sheet, which was given the page, is released before the page.
        if (sheet_ && sheet_->IsWindowAlive()) sheet_->DestroyWindow();
        Pump();
        sheet_.reset();
        page_.reset();
    }

    Control& Item(int id) { return page_->Item(id); }

    Win32Backend backend_;
    CNvApApi api_;
    CUISTR texts_;
    std::vector<EventLogEntry> events_;
    std::size_t eventsShown_ = 0;
    // Declared after api_, texts_, events_ and eventsShown_, so those members are built before the
    // context that refers to them.
    PageContext context_{api_, texts_, events_, eventsShown_, {}};
    std::unique_ptr<P> page_;
    std::unique_ptr<PropertySheet> sheet_;
    std::vector<std::string> messages_;
    std::wstring storeFolder_;
};

TEST_F(AccessControlPageWin32Test, APersonBuildsARejectListEditsAnEntryAndApplies) {
    OpenSheet();
    Control& list = Item(P::kIdList);
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_FALSE(Item(P::kIdAddress).IsEnabled());

    // The policy list: open it with the mouse, go to its last entry, take it.
    ClickAt(CenterOf(Item(P::kIdPolicy)));
    // End picks the last entry of the opened policy list and Return takes it. The address field
    // enables only then, which PumpUntil waits for. The last entry is the reject-all text.
    PressKey(VK_END);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return Item(P::kIdAddress).IsEnabled(); })) << "the reject policy was not taken";
    EXPECT_EQ(Item(P::kIdPolicy).Text(), texts_.IDS_REJECTALL);

    // An address typed into the field, a stray key refused on the way, ADD
    // clicked.
    ClickAt(CenterOf(Item(P::kIdAddress)));
    TypeKeys("0A1B2C");
    // 'G' is no hexadecimal digit, so the field's key filter refuses it and the text stays at 12
    // digits.
    PressKey('G');
    TypeKeys("3D4E5F");
    EXPECT_EQ(Item(P::kIdAddress).Text(), "0A1B2C3D4E5F");
    ClickAt(CenterOf(Item(P::kIdAdd)));
    ASSERT_TRUE(PumpUntil([&] { return list.ItemCount() == 1; }));

    // A second one, added with the button's mnemonic.
    ClickAt(CenterOf(Item(P::kIdAddress)));
    // Ctrl+A, End and Shift+Home leave the whole field selected, so the typed digits replace the
    // first address.
    PressWith(VK_CONTROL, 'A');
    PressKey(VK_END);
    PressWith(VK_SHIFT, VK_HOME);
    TypeKeys("00E04C680001");
    PressWith(VK_MENU, 'A');
    ASSERT_TRUE(PumpUntil([&] { return list.ItemCount() == 2; })) << "Alt+A did not add the address";
    // Entries appear in the order they were added, dashed, with the letter case as typed.
    EXPECT_EQ(list.ItemText(0), "0A-1B-2C-3D-4E-5F");
    EXPECT_EQ(list.ItemText(1), "00-E0-4C-68-00-01");
    EXPECT_TRUE(SaveScreenshot(ToHwnd(sheet_->Handle()), "access_control_page.png"));
    const std::vector<std::string> problems = CheckLayout(sheet_->Handle());
    EXPECT_TRUE(problems.empty()) << JoinProblems(problems);

    // The first entry edited in place: double-click, new digits, MODIFY.
    DoubleClickAt(EntryPoint(list, 0));
    ASSERT_TRUE(PumpUntil([&] { return page_->IsInPlaceEditOpen(); })) << "the double-click did not open the editor";
    EXPECT_TRUE(Item(P::kIdInPlaceEdit).HasFocus());
    EXPECT_EQ(Item(P::kIdInPlaceEdit).Text(), "0A1B2C3D4E5F");
    // APPLY stays disabled while the editor is open.
    EXPECT_FALSE(Item(P::kIdApply).IsEnabled());
    EXPECT_TRUE(SaveScreenshot(ToHwnd(sheet_->Handle()), "access_control_page_in_place_edit.png"));

    // The editor lies over the entry, 90 pixels wide, with its buttons beside it.
    {
        RECT entry{};
        SendMessageW(ToHwnd(list.Handle()), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&entry));
        POINT corner{entry.left, entry.top};
        ClientToScreen(ToHwnd(list.Handle()), &corner);
        const Rect edit = Item(P::kIdInPlaceEdit).WindowRect();
        const Rect modify = Item(P::kIdModify).WindowRect();
        const Rect cancel = Item(P::kIdCancelEdit).WindowRect();
        // The editor is one pixel shorter than the entry. MODIFY and CANCEL are 55 pixels wide
        // each, one pixel apart: 91 to 146 and 147 to 202 from the entry's left edge.
        const int height = entry.bottom - entry.top - 1;
        EXPECT_EQ(edit, (Rect{corner.x, corner.y, corner.x + 90, corner.y + height}));
        EXPECT_EQ(modify, (Rect{corner.x + 91, corner.y, corner.x + 146, corner.y + height}));
        EXPECT_EQ(cancel, (Rect{corner.x + 147, corner.y, corner.x + 202, corner.y + height}));
    }

    PressKey(VK_HOME);
    PressWith(VK_SHIFT, VK_END);
    // Typed in lower case, which the list keeps, as the next check shows.
    TypeKeys("0a1b2c3d4e60");
    ClickAt(CenterOf(Item(P::kIdModify)));
    ASSERT_TRUE(PumpUntil([&] { return !page_->IsInPlaceEditOpen(); })) << "MODIFY did not close the editor";
    EXPECT_EQ(list.ItemText(0), "0a-1b-2c-3d-4e-60");
    EXPECT_FALSE(Item(P::kIdInPlaceEdit).IsVisible());
    EXPECT_TRUE(Item(P::kIdApply).IsEnabled());

    ClickAt(CenterOf(Item(P::kIdApply)));
    ASSERT_TRUE(PumpUntil([] { return !g_givenRecords.empty(); })) << "APPLY reached no driver";
    // The streamed front() is evaluated only when the check fails, which is when a message exists.
    EXPECT_TRUE(messages_.empty()) << messages_.front();

    // The running driver took the record with both addresses.
    ASSERT_EQ(g_givenRecords.size(), 1u);
    EXPECT_EQ(g_setAclResults[0], 1);
    const KX_802_11_ACCESS_CONTROL& given = g_givenRecords[0];
    // Policy 2 is the reject policy taken from the list above.
    EXPECT_EQ(given.Policy, 2u);
    ASSERT_EQ(given.EntryCount, 2u);
    // Each entry is compared over 8 bytes: the six address bytes, then two zero bytes.
    const unsigned char first[8] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x60, 0, 0};
    const unsigned char second[8] = {0x00, 0xE0, 0x4C, 0x68, 0x00, 0x01, 0, 0};
    EXPECT_EQ(std::memcmp(&given.Entry[0], first, 8), 0);
    EXPECT_EQ(std::memcmp(&given.Entry[1], second, 8), 0);

    // The library's store holds the policy and the list as written.
    const std::string store = ReadWhole(StoreFile());
    // The store file holds values as lower-case hex text, which Hex reproduces.
    EXPECT_NE(store.find("policy=" + Hex("2") + "\n"), std::string::npos) << store;
    // 26 bytes: the edited entry as typed and the second entry, each followed by its zero byte.
    EXPECT_NE(store.find(Hex(std::string("0a1b2c3d4e60\0" "00E04C680001\0", 26))), std::string::npos) << store;

    // What card initialisation pushes from that store is the same record.
    char policy[kAccessTextBytes] = {};
    char stored[kAccessTextBytes] = {};
    api_.NVAP_ReadAccessPolicy(policy);
    api_.NVAP_ReadAccessList(stored);
    // The policy text is parsed as a leading decimal number, and the record is rebuilt from the
    // stored list. It must equal, byte for byte, what APPLY gave the driver.
    const KX_802_11_ACCESS_CONTROL pushed =
        AccessControlFromStore(ParseLeadingDecimal(policy, sizeof policy), stored, sizeof stored);
    EXPECT_EQ(std::memcmp(&pushed, &given, sizeof pushed), 0);

    // A new sheet reads them back.
    OpenSheet();
    EXPECT_EQ(Item(P::kIdPolicy).Text(), texts_.IDS_REJECTALL);
    ASSERT_EQ(Item(P::kIdList).ItemCount(), 2);
    EXPECT_EQ(Item(P::kIdList).ItemText(0), "0a-1b-2c-3d-4e-60");
    EXPECT_EQ(Item(P::kIdList).ItemText(1), "00-E0-4C-68-00-01");
}

TEST_F(AccessControlPageWin32Test, TheEditorClosesWhenCancelledAndTheOwnAddressIsRefused) {
    OpenSheet();
    ClickAt(CenterOf(Item(P::kIdPolicy)));
    // Down from the first entry selects the next one, the allow-all text.
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return Item(P::kIdAddress).IsEnabled(); }));
    EXPECT_EQ(Item(P::kIdPolicy).Text(), texts_.IDS_ALLOWALL);

    unsigned char own[6] = {};
    api_.NVAP_GetMacAddrs(own);
    char ownText[13];
    // The adapter's own address as 12 upper-case digits, typed as a person would.
    std::snprintf(ownText, sizeof ownText, "%02X%02X%02X%02X%02X%02X", own[0], own[1], own[2], own[3], own[4], own[5]);
    ClickAt(CenterOf(Item(P::kIdAddress)));
    TypeKeys(ownText);
    ClickAt(CenterOf(Item(P::kIdAdd)));
    ASSERT_TRUE(PumpUntil([&] { return !messages_.empty(); }));
    // Exactly one message, the own-address text, and nothing added.
    EXPECT_EQ(messages_, (std::vector<std::string>{texts_.IDS_NOTOWNADDR}));
    EXPECT_EQ(Item(P::kIdList).ItemCount(), 0);

    ClickAt(CenterOf(Item(P::kIdAddress)));
    PressKey(VK_HOME);
    PressWith(VK_SHIFT, VK_END);
    // The first byte 02 has bit 0 clear, so it is no group address and can be added.
    TypeKeys("020000000001");
    ASSERT_TRUE(PumpUntil([&] { return Item(P::kIdAddress).Text() == "020000000001"; }))
        << "typed over the refused address: " << Item(P::kIdAddress).Text();
    ClickAt(CenterOf(Item(P::kIdAdd)));
    ASSERT_TRUE(PumpUntil([&] { return Item(P::kIdList).ItemCount() == 1; }))
        << "messages: " << ::testing::PrintToString(messages_);

    DoubleClickAt(EntryPoint(Item(P::kIdList), 0));
    ASSERT_TRUE(PumpUntil([&] { return page_->IsInPlaceEditOpen(); }));
    // The editor already holds 12 characters, so further digits are refused.
    TypeKeys("12");  // the field is full: nothing more is taken
    EXPECT_EQ(Item(P::kIdInPlaceEdit).Text(), "020000000001");
    ClickAt(CenterOf(Item(P::kIdCancelEdit)));
    ASSERT_TRUE(PumpUntil([&] { return !page_->IsInPlaceEditOpen(); }));
    // CANCEL hides the editor's buttons, enables the policy list again and leaves the entry
    // unchanged.
    EXPECT_FALSE(Item(P::kIdModify).IsVisible());
    EXPECT_TRUE(Item(P::kIdPolicy).IsEnabled());
    EXPECT_EQ(Item(P::kIdList).ItemText(0), "02-00-00-00-00-01");
    EXPECT_TRUE(g_givenRecords.empty()) << "nothing reaches the driver before APPLY";
}

TEST_F(AccessControlPageWin32Test, TraditionalChinesePicture) {
    LoadTexts(L"APStr0404.ini");
    api_.NVAP_WriteAccessPolicy(1);
    const char list[] = "00E04C680001\0" "0A1B2C3D4E5F\0";
    // Written straight into the library's store before the sheet opens. 27 bytes are two 13-byte
    // strings plus the final zero byte.
    api_.NVAP_WriteAccessList(list, 27);
    OpenSheet();
    EXPECT_EQ(Item(P::kIdList).ItemCount(), 2);
    EXPECT_TRUE(SaveScreenshot(ToHwnd(sheet_->Handle()), "access_control_page_0404.png"));
    const std::vector<std::string> problems = CheckLayout(sheet_->Handle());
    EXPECT_TRUE(problems.empty()) << JoinProblems(problems);

    // Opens the editor on the second entry, for the in-place-edit picture in this language.
    DoubleClickAt(EntryPoint(Item(P::kIdList), 1));
    ASSERT_TRUE(PumpUntil([&] { return page_->IsInPlaceEditOpen(); }));
    EXPECT_TRUE(SaveScreenshot(ToHwnd(sheet_->Handle()), "access_control_page_in_place_edit_0404.png"));
}

}  // namespace
