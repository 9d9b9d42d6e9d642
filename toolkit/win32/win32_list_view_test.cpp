// The list view under Wine while it is rebuilt on a timer: drawn once per
// rebuild, double buffered, and still a working list afterwards (rows,
// texts and the selection a page puts back).
#include "toolkit/win32/win32_headers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/dialog.h"
#include "toolkit/win32/testing/message_pump.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_control.h"

namespace zelvin::tk {
namespace {

using zelvin::tk::wintest::Pump;

// Control id of the one list view; the layout creates it under this id and the fixture looks it up
// by it.
constexpr int kList = 10;

// Sizes are the layout's own units: one list view with kBorder and kShowSelectionAlways fills most
// of a 200 by 120 dialog.
DialogLayout ListLayout() {
    DialogLayout layout;
    layout.caption = "Stations";
    layout.cx = 200;
    layout.cy = 120;
    layout.Add(kList, ControlKind::ListView, "", 5, 5, 190, 110, kBorder | kShowSelectionAlways);
    return layout;
}

// A shown dialog holding one list view with two columns, and nothing that
// changes it on its own.
class Win32ListView : public ::testing::Test {
protected:
    // The backend is made current before the dialog is created, and it is cleared only in TearDown
    // after the dialog is gone; the final Pump lets the first painting finish, so each test starts
    // with nothing pending.
    void SetUp() override {
        SetCurrentBackend(&backend_);
        ASSERT_TRUE(dialog_.CreateModeless(nullptr));
        // SW_SHOWNA shows the dialog without activating it; it must be visible, because the tests
        // rely on a shown list suspending its drawing.
        ShowWindow(ToHwnd(dialog_.Handle()), SW_SHOWNA);
        Control& list = dialog_.Item(kList);
        list.SetExtendedStyle(kLvGridLines | kLvFullRowSelect | kLvInfoTip);
        list.InsertColumn(0, "Station", 120);
        list.InsertColumn(1, "Rate", 60);
        Pump();
    }
    // The window is destroyed and its last messages are pumped while the backend is still current.
    void TearDown() override {
        dialog_.DestroyWindow();
        Pump();
        SetCurrentBackend(nullptr);
    }
    // dynamic_cast to a reference throws std::bad_cast if the item is no Win32Control; the cast is
    // needed for RedrawSuspended, which Control does not declare.
    Win32Control& List() { return dynamic_cast<Win32Control&>(dialog_.Item(kList)); }

    Win32Backend backend_;
    Dialog dialog_{ListLayout()};
};

// Texts of column 0 and column 1 of one list row.
struct Row {
    std::string station;
    std::string rate;
};

// What a page's refresh does: empty the list, add every row, put the
// selection back on the row the user had chosen.
void Rebuild(Control& list, const std::vector<Row>& rows, int selectRow) {
    list.ClearItems();
    for (const Row& row : rows) {
        // Inserting at ItemCount appends, so rows keep the vector's order; the returned index is
        // the row SetSubItemText fills.
        const int index = list.InsertItem(list.ItemCount(), row.station);
        list.SetSubItemText(index, 1, row.rate);
    }
    // A negative selectRow skips Select, so the list keeps whatever selection ClearItems left.
    if (selectRow >= 0) list.Select(selectRow);
}

void ExpectRows(Control& list, const std::vector<Row>& rows) {
    // ASSERT ends the check here, so the loop never reads rows the list does not have.
    ASSERT_EQ(list.ItemCount(), static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        EXPECT_EQ(list.ItemText(i), rows[static_cast<size_t>(i)].station) << "row " << i;
        EXPECT_EQ(list.SubItemText(i, 1), rows[static_cast<size_t>(i)].rate) << "row " << i;
    }
}

TEST_F(Win32ListView, ARebuildWhileShownIsDrawnOnceTheLoopIsIdleAndKeepsRowsAndSelection) {
    Win32Control& list = List();
    const HWND window = ToHwnd(list.Handle());
    ASSERT_TRUE(IsWindowVisible(window));
    // A first rebuild and Pump, so every case starts from a list that holds rows and is drawing
    // normally.
    Rebuild(list, {{"00-11-22-33-44-01", "1"}, {"00-11-22-33-44-02", "2"}}, 1);
    Pump();
    ASSERT_FALSE(list.RedrawSuspended());

    struct Case {
        const char* what;
        std::vector<Row> rows;
        int selectRow;
    };
    // Same rows, a row inserted ahead of the selected one (index 1 becomes 2), the selection
    // dropped, and an empty list; each is checked before and after Pump.
    const Case cases[] = {
        {"the same stations again", {{"00-11-22-33-44-01", "1"}, {"00-11-22-33-44-02", "2"}}, 1},
        {"a station came before the selected one",
         {{"00-11-22-33-44-00", "0"}, {"00-11-22-33-44-01", "1"}, {"00-11-22-33-44-02", "2"}},
         2},
        {"the selection is given up", {{"00-11-22-33-44-03", "3"}}, kNoItem},
        {"every station left", {}, kNoItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild(list, c.rows, c.selectRow);
        // No message has been pumped yet, so drawing is still held; rows and selection must
        // already read correctly.
        EXPECT_TRUE(list.RedrawSuspended()) << "drawing waits for the end of the rebuild";
        EXPECT_TRUE(list.IsVisible()) << "a list whose drawing waits is still shown";
        ExpectRows(list, c.rows);
        EXPECT_EQ(list.Selection(), c.selectRow);

        Pump();
        EXPECT_FALSE(list.RedrawSuspended()) << "the idle loop draws the list again";
        EXPECT_TRUE(IsWindowVisible(window));
        // GetUpdateRect with a null rectangle returns nonzero while any part of the window still
        // needs painting.
        EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "the rebuilt list has been painted";
        ExpectRows(list, c.rows);
        EXPECT_EQ(list.Selection(), c.selectRow);
    }
}

TEST_F(Win32ListView, AppendingAndTrimmingKeepsTheSelectionOnItsRow) {
    // The event log's refresh: new rows at the end, the oldest dropped.
    Control& list = List();
    for (const char* text : {"first", "second", "third"}) list.InsertItem(list.ItemCount(), text);
    list.Select(1);
    Pump();
    // Appending "fourth" and deleting row 0 shifts the selected "second" from index 1 to index 0.
    list.InsertItem(list.ItemCount(), "fourth");
    ASSERT_TRUE(list.DeleteItem(0));
    Pump();
    ASSERT_EQ(list.ItemCount(), 3);
    EXPECT_EQ(list.ItemText(0), "second");
    EXPECT_EQ(list.ItemText(2), "fourth");
    EXPECT_EQ(list.Selection(), 0) << "the selected row moved up with the trim";
}

// Hidden before the rebuild, so nothing is drawn and no suspension is started.
TEST_F(Win32ListView, AHiddenListIsChangedWithoutSuspendingItsDrawing) {
    Win32Control& list = List();
    list.Show(false);
    Rebuild(list, {{"00-11-22-33-44-01", "1"}}, 0);
    EXPECT_FALSE(list.RedrawSuspended());
    ExpectRows(list, {{"00-11-22-33-44-01", "1"}});
    list.Show(true);
    EXPECT_TRUE(list.IsVisible());
}

TEST_F(Win32ListView, ShowingOrHidingDuringARebuildEndsTheSuspension) {
    Win32Control& list = List();
    Rebuild(list, {{"00-11-22-33-44-01", "1"}}, 0);
    // Rebuilding a shown list starts the suspension, which Show then ends at once, whether it
    // hides or shows.
    ASSERT_TRUE(list.RedrawSuspended());
    list.Show(false);
    EXPECT_FALSE(list.RedrawSuspended());
    EXPECT_FALSE(list.IsVisible());
    list.Show(true);
    EXPECT_TRUE(list.IsVisible());
    Pump();
    ExpectRows(list, {{"00-11-22-33-44-01", "1"}});
}

TEST_F(Win32ListView, EveryListIsDoubleBufferedAndReportsTheStylesItWasGiven) {
    Control& list = List();
    // LVM_GETEXTENDEDLISTVIEWSTYLE reads the styles the control really has; ExtendedStyle reports
    // only those the page set.
    const auto real = static_cast<uint32_t>(SendMessageW(ToHwnd(list.Handle()), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_NE(real & LVS_EX_DOUBLEBUFFER, 0u);
    EXPECT_EQ(list.ExtendedStyle(), static_cast<uint32_t>(kLvGridLines | kLvFullRowSelect | kLvInfoTip));

    // The page's new set replaces what is reported, but the real control keeps
    // LVS_EX_DOUBLEBUFFER.
    list.SetExtendedStyle(kLvGridLines);
    EXPECT_EQ(list.ExtendedStyle(), static_cast<uint32_t>(kLvGridLines));
    const auto after = static_cast<uint32_t>(SendMessageW(ToHwnd(list.Handle()), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_NE(after & LVS_EX_DOUBLEBUFFER, 0u) << "a page's own styles do not switch it off";
}

}  // namespace
}  // namespace zelvin::tk
