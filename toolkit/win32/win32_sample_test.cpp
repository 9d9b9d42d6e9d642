// The sample sheet on real controls under Wine, with the shared assertions,
// and what only real windows can show: the screenshot and the platform's
// own behaviour of the custom hooks.
#include "toolkit/win32/win32_headers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/win32/win32_text.h"
#include "toolkit/testing/sample_checks.h"
#include "toolkit/win32/screenshot.h"
#include "toolkit/win32/testing/message_pump.h"
#include "toolkit/win32/win32_backend.h"

namespace zelvin::tk::sample {
namespace {

using zelvin::tk::wintest::Pump;

// The driver the shared sample checks use: message boxes are answered with IDOK and their texts
// recorded instead of shown.
class Win32Driver {
public:
    Win32Driver() {
        backend.SetMessageBoxResponder([this](WindowHandle, std::string_view text, std::string_view, unsigned) {
            prompts.emplace_back(text);
            return static_cast<int>(IDOK);
        });
        SetCurrentBackend(&backend);
    }
    // Pending messages are handled while the backend is still current.
    ~Win32Driver() {
        Pump();
        SetCurrentBackend(nullptr);
    }
    // Real time passes while the messages are pumped, so real timers fire.
    void AdvanceTime(unsigned ms) {
        // Unsigned subtraction of GetTickCount values stays correct across a wrap of the counter.
        DWORD start = GetTickCount();
        // do-while pumps at least once even for 0 ms; AdvanceTime(300) pumps about every 5 ms
        // until 300 ms have passed, then once more.
        do {
            Pump();
            Sleep(5);
        } while (GetTickCount() - start < ms);
        Pump();
    }
    std::vector<std::string> Prompts() const { return prompts; }
    void QueueModal(std::function<void(Dialog&)> script) { backend.QueueModalScript(std::move(script)); }

    Win32Backend backend;
    std::vector<std::string> prompts;
};

class Win32Sample : public ::testing::Test {
protected:
    Win32Driver driver;
};

// Each test runs one shared check against real windows through this driver.
TEST_F(Win32Sample, MembersShownAndTaken) { CheckMembersShownAndTaken(driver); }
TEST_F(Win32Sample, Prompts) { CheckPrompts(driver); }
TEST_F(Win32Sample, DeactivationRefused) { CheckDeactivationRefused(driver); }
TEST_F(Win32Sample, ItemNumbers) { CheckItemNumbers(driver); }
TEST_F(Win32Sample, ListControls) { CheckListControls(driver); }
TEST_F(Win32Sample, Timers) { CheckTimers(driver); }
TEST_F(Win32Sample, SheetGainsAndLosesPage) { CheckSheetGainsAndLosesPage(driver); }
TEST_F(Win32Sample, SheetButtons) { CheckSheetButtons(driver); }
TEST_F(Win32Sample, ModalDialog) { CheckModalDialog(driver); }

// Looks at the Apply button as the platform made the sheet, before the
// toolkit's own initialisation hides the buttons.
class ApplyWatchingSheet : public PropertySheet {
public:
    // The page is added in the constructor, before Create makes the sheet.
    ApplyWatchingSheet() : PropertySheet("Apply") { AddPage(page_); }
    bool applyShownByPlatform = true;

protected:
    // Reads the Apply button's style before the base initialisation runs.
    bool OnInitDialog() override {
        HWND apply = GetDlgItem(ToHwnd(Handle()), kSheetApply);
        // A missing button counts as not shown, as does one without WS_VISIBLE.
        applyShownByPlatform = apply != nullptr && (GetWindowLongPtrW(apply, GWL_STYLE) & WS_VISIBLE) != 0;
        return PropertySheet::OnInitDialog();
    }

private:
    SamplePage page_;
};

// The header asks for no Apply button at all, rather than only hiding it later.
TEST_F(Win32Sample, ThePlatformMakesTheSheetWithoutAnApplyButton) {
    ApplyWatchingSheet sheet;
    ASSERT_TRUE(sheet.Create(nullptr));
    EXPECT_FALSE(sheet.applyShownByPlatform);
    EXPECT_FALSE(sheet.Button(kSheetApply).IsVisible());
    sheet.DestroyWindow();
}

TEST_F(Win32Sample, TheApplicationRunsWithCommonControlsSix) {
    // The manifest makes the loader take the version 6 assembly from the
    // side-by-side store instead of the system folder's version 5.
    OpenSheet open;
    // comctl32 is already loaded once the sheet is open; its file path shows which assembly the
    // loader took.
    HMODULE library = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(library, nullptr);
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(library, path, MAX_PATH), 0u);
    std::string loaded = ToUtf8(path);
    // Lowercased, so the search ignores the case the loader used in the path.
    std::transform(loaded.begin(), loaded.end(), loaded.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_NE(loaded.find("microsoft.windows.common-controls_6595b64144ccf1df_6."), std::string::npos) << loaded;
}

TEST_F(Win32Sample, TabMovesTheFocusThroughPreTranslate) {
    OpenSheet open;
    BringToForeground(open.sheet.Handle());
    open.item(kName).SetFocus();
    ASSERT_TRUE(open.item(kName).HasFocus());
    MSG tab{};
    tab.hwnd = ToHwnd(open.item(kName).Handle());
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    // The Tab key goes straight to PreTranslate, as the message loop would pass it, without being
    // posted.
    EXPECT_TRUE(Win32Backend::PreTranslate(tab));
    EXPECT_TRUE(open.item(kCount).HasFocus()) << "the label between is no tab stop";
}

TEST_F(Win32Sample, PasswordEditsMaskWithAStar) {
    DialogLayout layout;
    layout.caption = "Password";
    layout.cx = 100;
    layout.cy = 40;
    layout.Add(1, ControlKind::Edit, "", 5, 5, 80, 12, kPassword);
    Dialog dialog(layout);
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    EXPECT_EQ(dialog.Item(1).PasswordChar(), U'*');
    // A mask of 0 turns masking off, and PasswordChar then reads back 0.
    dialog.Item(1).SetPasswordChar(0);
    EXPECT_EQ(dialog.Item(1).PasswordChar(), 0u);
    dialog.DestroyWindow();
}

TEST_F(Win32Sample, TypedCharactersMeetTheFilterPastedTextDoesNot) {
    OpenSheet open;
    Control& name = open.item(kName);
    name.SetText("");
    name.SetCharFilter([](char32_t ch) { return ch != U'x'; });
    // 'x' is refused by the filter; the accented letter passes and comes back as UTF-8.
    for (char32_t ch : {U'a', U'x', U'b', U'\u00e9'}) name.TypeChar(ch);
    EXPECT_EQ(name.Text(), "ab\u00e9");
    // 0x08 is backspace; it passes the filter and deletes the last character.
    name.TypeChar(0x08);
    EXPECT_EQ(name.Text(), "ab");
    name.SelectAll();
    // Replacing the selection does not consult the filter, so "xx" is kept.
    name.ReplaceSelection("xx");
    EXPECT_EQ(name.Text(), "xx");
}

TEST_F(Win32Sample, AListViewCanRefuseItsHorizontalScrollBar) {
    OpenSheet open;
    Control& stations = open.item(kStations);
    // Column 0 twice the control's width makes the platform show a horizontal scroll bar.
    stations.SetColumnWidth(0, stations.WindowRect().Width() * 2);
    stations.InsertItem(0, "row");
    Pump();
    EXPECT_TRUE(stations.HasHorizontalScrollBar()) << "the platform scrolls wide columns";
    stations.SetNoHorizontalScroll(true);
    // Once refused, even a column three times the control's width brings no bar back.
    stations.SetColumnWidth(1, stations.WindowRect().Width() * 3);
    Pump();
    EXPECT_FALSE(stations.HasHorizontalScrollBar());
}

TEST_F(Win32Sample, DropDownRunsTheHookAndTheListIsNeverNarrowerThanTheControl) {
    OpenSheet open;
    Control& choice = open.item(kChoice);
    int hookRuns = 0;
    choice.SetDropDownHook([&] {
        ++hookRuns;
        // The hook asks for a 1 pixel list; the check below shows it is read back as the control's
        // own width.
        choice.SetDroppedWidth(1);
    });
    // Showing the list runs the hook once; hiding it does not run it again.
    choice.ShowDropDown(true);
    choice.ShowDropDown(false);
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(choice.DroppedWidth(), choice.WindowRect().Width());
    // A width above the control's is kept as given.
    choice.SetDroppedWidth(600);
    EXPECT_EQ(choice.DroppedWidth(), 600);
}

TEST_F(Win32Sample, ScreenshotOfTheSampleSheet) {
    OpenSheet open;
    ExtraPage extra;
    open.sheet.AddPage(extra);
    open.item(kStations).InsertItem(0, "00-11-22-33-44-55");
    open.item(kStations).SetSubItemText(0, 1, "N: Rate = 300.00");
    open.item(kName).SetFocus();
    HWND sheet = ToHwnd(open.sheet.Handle());
    // Moves the sheet to 40,40 at the top of the z-order and shows it, keeping its size.
    SetWindowPos(sheet, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    BringToForeground(open.sheet.Handle());
    // Invalidates the frame and every child and repaints them before returning.
    RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // Lets timers and any remaining paints run before the capture.
    driver.AdvanceTime(300);

    Pixels pixels = CaptureWindow(sheet);
    ASSERT_GT(pixels.width, 200);
    ASSERT_GT(pixels.height, 200);
    // The lowest and highest channel bytes of the capture; a spread above 100 rules out a single
    // flat colour.
    auto [low, high] = std::minmax_element(pixels.rgb.begin(), pixels.rgb.end());
    EXPECT_GT(*high - *low, 100) << "the capture shows more than one flat colour";

    // The directory is created first, so WritePng has a place to write the file.
    std::filesystem::create_directories(ZELVIN_SCREENSHOT_DIR);
    std::wstring path = ToWide(std::string(ZELVIN_SCREENSHOT_DIR) + "/sample_sheet.png");
    EXPECT_TRUE(WritePng(pixels, path));
}

}  // namespace
}  // namespace zelvin::tk::sample
