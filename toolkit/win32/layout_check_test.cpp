// The layout checker on real dialogs under Wine: each planted fault is
// reported, and what the rules allow (framed controls, flush labels, combo
// lists, hidden controls) is not.
#include "toolkit/win32/win32_headers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win32_text.h"
#include "toolkit/dialog.h"
#include "toolkit/property_sheet.h"
#include "toolkit/win32/layout_check.h"
#include "toolkit/win32/win32_backend.h"

namespace zelvin::tk {
namespace {

enum : int { kFirst = 1, kSecond, kThird, kFourth, kFifth, kSixth };

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

DialogLayout Frame(int cx = 200, int cy = 120) {
    DialogLayout layout;
    layout.caption = "Layout";
    layout.cx = cx;
    layout.cy = cy;
    return layout;
}

class LayoutCheck : public ::testing::Test {
protected:
    LayoutCheck() { SetCurrentBackend(&backend_); }
    ~LayoutCheck() override {
        Pump();
        SetCurrentBackend(nullptr);
    }

    // Opens the layout as a modeless dialog, lets `adjust` move things on
    // the real window, and returns what the checker finds.
    template <typename Adjust>
    std::vector<std::string> ProblemsOf(DialogLayout layout, Adjust adjust) {
        Dialog dialog(std::move(layout));
        EXPECT_TRUE(dialog.CreateModeless(nullptr));
        Pump();
        adjust(dialog);
        std::vector<std::string> problems = CheckLayout(dialog.Handle());
        dialog.DestroyWindow();
        return problems;
    }
    std::vector<std::string> ProblemsOf(DialogLayout layout) {
        return ProblemsOf(std::move(layout), [](Dialog&) {});
    }

    Win32Backend backend_;
};

// Pixels a caption takes on one line in the control's own font.
int TextWidth(Dialog& dialog, int id) {
    HWND control = ToHwnd(dialog.Item(id).Handle());
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    std::wstring text = ToWide(dialog.Item(id).Text());
    RECT rect{};
    DrawTextW(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return rect.right;
}

void Resize(Dialog& dialog, int id, int width, int height) {
    SetWindowPos(ToHwnd(dialog.Item(id).Handle()), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const std::string& problem : problems) {
        if (problem.find(part) != std::string::npos) return true;
    }
    return false;
}

// A dialog the rules accept: labels flush against their fields, a group box
// framing its check boxes and radio buttons, a combo whose list (in the
// template's height) reaches over the edit below it, a default button, and
// hidden controls that would break every rule if they were shown.
DialogLayout CleanLayout() {
    DialogLayout layout = Frame(220, 150);
    layout.Add(-1, ControlKind::Static, "Network name:", 7, 9, 60, 8);
    layout.Add(kFirst, ControlKind::Edit, "", 67, 7, 100, 12);
    layout.Add(-1, ControlKind::Static, "Channel:", 7, 25, 60, 8);
    layout.Add(kSecond, ControlKind::DropDownList, "", 67, 23, 100, 80);
    layout.Add(kThird, ControlKind::Edit, "", 67, 40, 100, 12);
    layout.Add(-1, ControlKind::GroupBox, "Options", 7, 58, 160, 50);
    layout.Add(kFourth, ControlKind::CheckBox, "Hide the network name", 14, 70, 140, 10);
    layout.Add(kFifth, ControlKind::RadioButton, "Long preamble", 14, 82, 70, 10, kGroup);
    layout.Add(kSixth, ControlKind::RadioButton, "Short preamble", 86, 82, 70, 10);
    layout.Add(kIdOk, ControlKind::Button, "OK", 80, 128, 50, 14, kDefaultButton);
    layout.AddHidden(-1, ControlKind::Static, "A hidden label far too long for its room", 300, 7, 10, 8);
    layout.AddHidden(-1, ControlKind::Edit, "", 67, 7, 100, 12);
    return layout;
}

TEST_F(LayoutCheck, ACleanDialogPasses) {
    std::vector<std::string> problems = ProblemsOf(CleanLayout());
    EXPECT_TRUE(problems.empty()) << JoinProblems(problems);
}

TEST_F(LayoutCheck, EachPlantedFaultIsReported) {
    struct Case {
        const char* fault;
        DialogLayout layout;
        std::vector<std::string> expected;  // parts of the problem lines
    };
    auto with = [](auto build) {
        DialogLayout layout = Frame();
        build(layout);
        return layout;
    };
    const Case cases[] = {
        {"a label too narrow for its caption",
         with([](DialogLayout& l) { l.Add(kFirst, ControlKind::Static, "Location Information :", 7, 7, 30, 8); }),
         {"label 1 \"Location Information :\" needs"}},
        {"a one-line label whose caption wraps onto a second line",
         with([](DialogLayout& l) { l.Add(kFirst, ControlKind::Static, "Transmit power level", 7, 7, 50, 8); }),
         {"label 1 \"Transmit power level\" needs", "(wrapped to 2 lines)"}},
        {"two edits on top of each other",
         with([](DialogLayout& l) {
             l.Add(kFirst, ControlKind::Edit, "", 7, 7, 80, 12);
             l.Add(kSecond, ControlKind::Edit, "", 60, 12, 80, 12);
         }),
         {"edit 1 \"\" at", "overlaps edit 2"}},
        {"a label reaching into the edit it names",
         with([](DialogLayout& l) {
             l.Add(kFirst, ControlKind::Static, "SSID", 7, 9, 60, 8);
             l.Add(kSecond, ControlKind::Edit, "", 50, 7, 80, 12);
         }),
         {"label 1 \"SSID\"", "overlaps edit 2"}},
        {"a button beyond the right edge",
         with([](DialogLayout& l) { l.Add(kFirst, ControlKind::Button, "Apply", 170, 7, 50, 14); }),
         {"button 1 \"Apply\"", "reaches outside the client area"}},
        {"an edit below the bottom edge",
         with([](DialogLayout& l) { l.Add(kFirst, ControlKind::Edit, "", 7, 115, 50, 12); }),
         {"edit 1", "reaches outside the client area"}},
        {"a check box straddling a group box's frame",
         with([](DialogLayout& l) {
             l.Add(-1, ControlKind::GroupBox, "Radio", 7, 7, 100, 40);
             l.Add(kFirst, ControlKind::CheckBox, "Burst", 80, 20, 60, 10);
         }),
         {"group box -1 \"Radio\"", "overlaps check box 1 \"Burst\""}},
        {"a check box on a group box's caption",
         with([](DialogLayout& l) {
             l.Add(-1, ControlKind::GroupBox, "Radio settings", 7, 7, 150, 40);
             l.Add(kFirst, ControlKind::CheckBox, "Burst", 12, 8, 60, 10);
         }),
         {"check box 1 \"Burst\"", "covers the caption of group box -1 \"Radio settings\""}},
        {"a group box whose caption is wider than its frame",
         with([](DialogLayout& l) { l.Add(-1, ControlKind::GroupBox, "Wireless protection mode", 7, 7, 40, 40); }),
         {"group box -1 \"Wireless protection mode\" needs"}},
        {"an in-place editor over a list that does not leave it room",
         with([](DialogLayout& l) {
             l.Add(kFirst, ControlKind::Edit, "", 10, 10, 60, 12);
             l.Add(kSecond, ControlKind::ListBox, "", 7, 7, 150, 60);
         }),
         {"edit 1", "overlaps list box 2"}},
        {"a radio button too narrow for its caption",
         with([](DialogLayout& l) {
             l.Add(kFirst, ControlKind::RadioButton, "Automatic", 7, 7, 30, 10, kGroup);
         }),
         {"radio button 1 \"Automatic\" needs"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems = ProblemsOf(c.layout);
        for (const std::string& part : c.expected) {
            EXPECT_TRUE(Mentions(problems, part)) << c.fault << ": no problem mentions [" << part << "]\n"
                                                  << JoinProblems(problems);
        }
        // Every line names the dialog, so a sheet's report says which page.
        for (const std::string& problem : problems) EXPECT_EQ(problem.rfind("\"Layout\": ", 0), 0u) << problem;
    }
}

// An in-place editor lies over the entry of a list on purpose; the list says
// so by clipping its siblings. The editor must still lie within the list.
TEST_F(LayoutCheck, AnEditorOverAListThatClipsItsSiblingsPasses) {
    DialogLayout layout = Frame();
    layout.Add(kFirst, ControlKind::Edit, "", 10, 10, 60, 12);
    layout.Add(kSecond, ControlKind::ListBox, "", 7, 7, 150, 60, kClipSiblings);
    std::vector<std::string> problems = ProblemsOf(layout);
    EXPECT_TRUE(problems.empty()) << JoinProblems(problems);

    layout.controls[0].x = 140;
    problems = ProblemsOf(layout);
    EXPECT_TRUE(Mentions(problems, "overlaps list box 2")) << JoinProblems(problems);
}

// At the exact width of its caption a label passes and one pixel less fails;
// a check box needs its box as well, a push button its frame.
TEST_F(LayoutCheck, CaptionsAreMeasuredToThePixelInTheControlsFont) {
    DialogLayout layout = Frame();
    layout.Add(kFirst, ControlKind::Static, "Beacon interval", 7, 7, 150, 8);
    layout.Add(kSecond, ControlKind::CheckBox, "Beacon interval", 7, 20, 150, 10);
    layout.Add(kThird, ControlKind::Button, "Beacon interval", 7, 40, 150, 14);
    struct Case {
        int id;
        int extraWidth;
        bool fits;
    };
    const Case cases[] = {
        {kFirst, 0, true},   {kFirst, -1, false},
        {kSecond, 0, false}, {kSecond, GetSystemMetrics(SM_CXMENUCHECK) + 8, true},
        {kThird, 0, false},  {kThird, 12, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems = ProblemsOf(layout, [&](Dialog& dialog) {
            HWND control = ToHwnd(dialog.Item(c.id).Handle());
            RECT rect{};
            GetWindowRect(control, &rect);
            Resize(dialog, c.id, TextWidth(dialog, c.id) + c.extraWidth, rect.bottom - rect.top);
        });
        EXPECT_EQ(problems.empty(), c.fits) << "control " << c.id << " widened by " << c.extraWidth << "\n"
                                            << JoinProblems(problems);
    }
}

TEST_F(LayoutCheck, AWrappingLabelFitsWhenItIsTallEnoughForItsLines) {
    DialogLayout layout = Frame();
    layout.Add(kFirst, ControlKind::Static, "Stations farther than this are dropped", 7, 7, 70, 8);
    std::vector<std::string> oneLine = ProblemsOf(layout);
    EXPECT_TRUE(Mentions(oneLine, "label 1")) << JoinProblems(oneLine);

    layout.controls[0].cy = 40;
    std::vector<std::string> tall = ProblemsOf(layout);
    EXPECT_TRUE(tall.empty()) << JoinProblems(tall);
}

// The same label fits in the small dialog font and no longer in a large one.
TEST_F(LayoutCheck, TheDialogsRealFontDecides) {
    DialogLayout layout = Frame();
    layout.Add(kFirst, ControlKind::Static, "Fragment threshold", 7, 7, 100, 10);
    std::vector<std::string> small = ProblemsOf(layout);
    EXPECT_TRUE(small.empty()) << JoinProblems(small);

    // Dialog units grow with the font, so the label is pinned in pixels.
    layout.fontPointSize = 20;
    std::vector<std::string> large = ProblemsOf(layout, [](Dialog& dialog) { Resize(dialog, kFirst, 160, 16); });
    EXPECT_TRUE(Mentions(large, "label 1 \"Fragment threshold\" needs")) << JoinProblems(large);
}

TEST_F(LayoutCheck, AControlMovedAtRunTimeIsCheckedWhereItIs) {
    std::vector<std::string> problems = ProblemsOf(CleanLayout(), [](Dialog& dialog) {
        SetWindowPos(ToHwnd(dialog.Item(kThird).Handle()), nullptr, 2000, 10, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    EXPECT_TRUE(Mentions(problems, "edit 3 \"\" at (2000,10)")) << JoinProblems(problems);

    // Shown at run time, the hidden label breaks the rules like any other.
    problems = ProblemsOf(CleanLayout(), [](Dialog& dialog) {
        dialog.Item(kFirst).Show(false);
        HWND hidden = FindWindowExW(ToHwnd(dialog.Handle()), nullptr, L"Static",
                                    L"A hidden label far too long for its room");
        ShowWindow(hidden, SW_SHOWNA);
    });
    EXPECT_TRUE(Mentions(problems, "label -1 \"A hidden label far too long for its room\" at")) << JoinProblems(problems);
    EXPECT_TRUE(Mentions(problems, "\"A hidden label far too long for its room\" needs")) << JoinProblems(problems);
}

// A sheet's pages are checked inside the sheet, each against its own area;
// the page sits on the tab control, which frames it.
class FaultyPage : public PropertyPage {
public:
    explicit FaultyPage(bool faulty) : PropertyPage(Layout(faulty)) {}

private:
    static DialogLayout Layout(bool faulty) {
        DialogLayout layout = Frame(180, 100);
        layout.caption = faulty ? "Faulty" : "Tidy";
        layout.Add(kFirst, ControlKind::Static, "Name:", 7, 9, 40, 8);
        layout.Add(kSecond, ControlKind::Edit, "", 50, 7, 100, 12);
        if (faulty) layout.Add(kThird, ControlKind::Button, "Reset", 150, 90, 50, 14);
        return layout;
    }
};

TEST_F(LayoutCheck, ASheetsActivePageIsCheckedAndNamedInTheReport) {
    FaultyPage tidy(false), faulty(true);
    PropertySheet sheet("Sheet");
    sheet.AddPage(tidy);
    sheet.AddPage(faulty);
    ASSERT_TRUE(sheet.Create(nullptr));
    Pump();
    std::vector<std::string> problems = CheckLayout(sheet.Handle());
    EXPECT_TRUE(problems.empty()) << "the faulty page is hidden\n" << JoinProblems(problems);

    ASSERT_TRUE(sheet.SetActivePage(1));
    Pump();
    problems = CheckLayout(sheet.Handle());
    EXPECT_TRUE(Mentions(problems, "\"Sheet\" > \"Faulty\": button 3 \"Reset\"")) << JoinProblems(problems);
    EXPECT_TRUE(Mentions(problems, "reaches outside the client area")) << JoinProblems(problems);
    sheet.DestroyWindow();
}

TEST_F(LayoutCheck, AWindowThatIsGoneIsAProblemNotACrash) {
    std::vector<std::string> problems = CheckLayout(nullptr);
    EXPECT_EQ(problems, std::vector<std::string>{"no window to check"});
}

}  // namespace
}  // namespace zelvin::tk
