/*
 * Drives CMacTablePage through the monitor page fixture's simulated driver, timers and toolkit
 * backend. Each Tick advances one refresh period, so the page queries the driver and rebuilds its
 * rows; the tests read these back cell by cell and compare them with the trace lines the page
 * writes. The tests cover the column setup, the 802.11n and older table kinds, failed or unknown
 * queries, stations arriving and leaving, and the timer running only while the page is active. The
 * blocking tests add a blocker that records each address and removes accepted ones from the
 * driver's table, to check the button, the list's menu, refusals and how the selection follows its
 * station.
 */
#include "monitor/mac_table_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "monitor/testing/monitor_page_fixture.h"

using namespace zelvin::tk;

namespace {

// These are rate words as the tests build them: the mode from bit 14 up, 40 MHz width in bit 7,
// the 400 ns guard in bit 8, and a mode-specific index in the low bits.
constexpr std::uint16_t kCck = 0u << 14;
constexpr std::uint16_t kOfdm = 1u << 14;
constexpr std::uint16_t kHt = 2u << 14;
constexpr std::uint16_t kBw40 = 1u << 7;
constexpr std::uint16_t kGi400 = 1u << 8;

using Row = std::vector<std::string>;

class MacTablePageTest : public MonitorPageTest<CMacTablePage> {
protected:
    Control& List() { return Item(CMacTablePage::kIdMacList); }
    // One period, so the refresh timer comes due once.
    void Tick() { Advance(CMacTablePage::kRefreshPeriodMs); }
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (int row = 0; row < List().ItemCount(); ++row) {
            Row cells;
            for (int column = 0; column < 4; ++column) cells.push_back(List().SubItemText(row, column));
            rows.push_back(cells);
        }
        return rows;
    }
    // Three stations: the example rows of an 802.11n table.
    void AddThreeStations() {
        // The arguments after the address are the association ID, a power-save value whose
        // non-zero values read Yes, and the rate word.
        driver_.AddStation({0x00, 0xA0, 0xC9, 0xFF, 0x12, 0x34}, 1, 0, kHt | kBw40 | kGi400 | 7);
        driver_.AddStation({0x02, 0x00, 0x00, 0x00, 0x00, 0x02}, 2, 1, kCck | 3);
        driver_.AddStation({0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0xFF}, 255, 7, kOfdm | 7);
    }
};

TEST_F(MacTablePageTest, ColumnsTakeTheirShareOfTheListWidth) {
    OpenSheet();
    const int width = List().WindowRect().Width();
    ASSERT_GT(width, 6);
    ASSERT_EQ(List().ColumnCount(), 4);
    const std::array<int, 4> widths = StationColumnWidths(width);
    const char* titles[] = {"MAC Address", "AID", "Power Saving", "TX Rate (Mbps)"};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(List().ColumnTitle(column), titles[column]);
        EXPECT_EQ(List().ColumnWidth(column), widths[static_cast<std::size_t>(column)]);
    }
    // The first column is the list width divided by 6 in integers, times 2.2, truncated.
    EXPECT_EQ(List().ColumnWidth(0), static_cast<int>(width / 6 * 2.2));
    EXPECT_EQ(List().ExtendedStyle(), static_cast<uint32_t>(kLvGridLines | kLvFullRowSelect | kLvInfoTip));
    EXPECT_EQ(List().ItemCount(), 0) << "empty until the first tick";
    EXPECT_EQ(platform_.debugLines.front(), "[Zelvin] CMacTablePage::InitListCtrl\n");
}

TEST_F(MacTablePageTest, EachStationShowsAddressAidPowerSaveAndRate) {
    AddThreeStations();
    OpenSheet();
    // The 802.11n row reads MCS 7 at 40 MHz and 400 ns from the rate table as 150.00; the CCK and
    // OFDM rows show their rates without an MCS.
    Tick();
    EXPECT_EQ(Rows(), (std::vector<Row>{
                          {"00-A0-C9-FF-12-34", "1", "No", "N: MCS = 7, BW = 40, GI = 400, Rate = 150.00"},
                          {"02-00-00-00-00-02", "2", "Yes", "B: Rate = 11.00"},
                          {"DE-AD-BE-EF-00-FF", "255", "Yes", "Rate = 54.00"},
                      }));
}

TEST_F(MacTablePageTest, ARefreshTracesTheQueryAndEveryStation) {
    driver_.AddStation({0x00, 0xA0, 0xC9, 0xFF, 0x12, 0x34}, 1, 0, kHt | kBw40 | kGi400 | 7);
    driver_.AddStation({0x02, 0x00, 0x00, 0x00, 0x00, 0x02}, 2, 1, kCck | 3);
    driver_.AddStation({0x02, 0x00, 0x00, 0x00, 0x00, 0x03}, 3, 0, kOfdm | 0);
    OpenSheet();
    const std::size_t before = platform_.debugLines.size();
    Tick();
    // One line for the query's result and one for the table kind, then three per station: address,
    // mode name and rate text.
    EXPECT_EQ(TraceFrom(before), (std::vector<std::string>{
        "[Zelvin] CMacTablePage::OnTimer: NVAP_QueryMacTable return = 1\n",
        "[Zelvin] CMacTablePage::OnTimer: bIs11nMACTableType = TRUE\n",
        "[Zelvin] CMacTablePage::OnTimer: KX_802_11_MAC_TABLE --> strMacAddr = 00-A0-C9-FF-12-34\n",
        "[Zelvin] CMacTablePage::OnTimer: macTable.Entry[0].TxRate.field.MODE = HT...\n",
        "[Zelvin] CMacTablePage::OnTimer: strRate = N: MCS = 7, BW = 40, GI = 400, Rate = 150.00\n",
        "[Zelvin] CMacTablePage::OnTimer: KX_802_11_MAC_TABLE --> strMacAddr = 02-00-00-00-00-02\n",
        "[Zelvin] CMacTablePage::OnTimer: macTable.Entry[1].TxRate.field.MODE = MODE_CCK\n",
        "[Zelvin] CMacTablePage::OnTimer: strRate = B: Rate = 11.00\n",
        "[Zelvin] CMacTablePage::OnTimer: KX_802_11_MAC_TABLE --> strMacAddr = 02-00-00-00-00-03\n",
        "[Zelvin] CMacTablePage::OnTimer: macTable.Entry[2].TxRate.field.MODE = MODE_OFDM\n",
        "[Zelvin] CMacTablePage::OnTimer: strRate = Rate = 6.00\n",
    }));
}

TEST_F(MacTablePageTest, AdaptersWithout11nFillThreeColumns) {
    AddThreeStations();
    // Models 2 and 3 use the older table, so the fourth column keeps its title but stays empty,
    // and the 802.11n query is never made.
    for (int model : {2, 3}) {
        driver_.model = model;
        OpenSheet();
        const std::size_t before = platform_.debugLines.size();
        Tick();
        EXPECT_EQ(Rows(), (std::vector<Row>{
                              {"00-A0-C9-FF-12-34", "1", "No", ""},
                              {"02-00-00-00-00-02", "2", "Yes", ""},
                              {"DE-AD-BE-EF-00-FF", "255", "Yes", ""},
                          })) << model;
        EXPECT_EQ(List().ColumnTitle(3), "TX Rate (Mbps)");
        const std::vector<std::string> trace = TraceFrom(before);
        ASSERT_GE(trace.size(), 3u);
        EXPECT_EQ(trace[0], "[Zelvin] CMacTablePage::OnTimer: NVAP_QueryMacTableNOT_11N return = 1\n");
        EXPECT_EQ(trace[1], "[Zelvin] CMacTablePage::OnTimer: bIs11nMACTableType = FALSE\n");
        EXPECT_EQ(trace[2],
                  "[Zelvin] CMacTablePage::OnTimer: KX_802_11_MAC_TABLE_NOT_11N --> strMacAddr = 00-A0-C9-FF-12-34\n");
        EXPECT_EQ(std::count(driver_.calls.begin(), driver_.calls.end(), "NVAP_QueryMacTable"), 0);
    }
}

TEST_F(MacTablePageTest, UnknownModelsAndFailedQueriesKeepTheRows) {
    AddThreeStations();
    OpenSheet();
    Tick();
    const std::vector<Row> shown = Rows();
    ASSERT_EQ(shown.size(), 3u);
    // With the tables emptied, any query the page accepted would now clear the rows, so rows still
    // equal to shown prove each case was rejected.
    driver_.macTable = {};
    driver_.macTableNot11n = {};
    const struct {
        int modelResult;
        int model;
        int tableResult;
        const char* queried;
    } cases[] = {
        {0, 4, 1, nullptr},                          // the model query fails
        {1, 1, 1, nullptr},                          // below the known models
        {1, 9, 1, nullptr},                          // above them
        {1, 4, 0, "NVAP_QueryMacTable"},             // the table query fails
        {1, 5, 0x100, "NVAP_QueryMacTable"},         // only the low byte is the success flag
        {1, 2, 0, "NVAP_QueryMacTableNOT_11N"},
    };
    // Each case shows which driver calls are made: a failed or unknown model stops after the model
    // query, and a failed table query traces its result but keeps the rows; 0x100 fails because
    // its low byte is 0.
    for (const auto& c : cases) {
        driver_.modelResult = c.modelResult;
        driver_.model = c.model;
        driver_.macTableResult = c.tableResult;
        driver_.calls.clear();
        const std::size_t before = platform_.debugLines.size();
        Tick();
        EXPECT_EQ(Rows(), shown) << c.model << "/" << c.tableResult;
        std::vector<std::string> expectedCalls{"NVAP_GetCurrentDeviceModel"};
        if (c.queried) expectedCalls.push_back(c.queried);
        EXPECT_EQ(driver_.calls, expectedCalls) << c.model;
        // Only the query's result is traced.
        EXPECT_EQ(TraceFrom(before).size(), c.queried ? 1u : 0u) << c.model;
    }
    // A good query with no stations empties the list.
    driver_.modelResult = 1;
    driver_.model = 4;
    driver_.macTableResult = 1;
    // With the model and table queries answering, the emptied table now clears the list.
    Tick();
    EXPECT_TRUE(Rows().empty());
}

TEST_F(MacTablePageTest, ACountBeyondTheRecordShowsItsThirtyTwoStations) {
    for (unsigned i = 0; i < 32; ++i) driver_.AddStation({0x02, 0, 0, 0, 0, static_cast<unsigned char>(i)}, 1, 0, kCck);
    // The reported count far exceeds what the record holds, yet only its 32 entries become rows;
    // the last, index 31, ends in 1F.
    driver_.macTable.EntryCount = 5000;
    OpenSheet();
    Tick();
    ASSERT_EQ(List().ItemCount(), 32);
    EXPECT_EQ(List().ItemText(31), "02-00-00-00-00-1F");
}

TEST_F(MacTablePageTest, StationsComeAndGoBetweenTicks) {
    driver_.AddStation({0x02, 0, 0, 0, 0, 1}, 1, 0, kHt | 0);
    OpenSheet();
    Tick();
    ASSERT_EQ(List().ItemCount(), 1);
    // MCS 8 at 20 MHz and 400 ns shows the listed 14.444 as 14.44.
    driver_.AddStation({0x02, 0, 0, 0, 0, 2}, 2, 0, kHt | kGi400 | 8);
    Tick();
    EXPECT_EQ(Rows(), (std::vector<Row>{{"02-00-00-00-00-01", "1", "No", "N: MCS = 0, BW = 20, GI = 800, Rate = 6.50"},
                                        {"02-00-00-00-00-02", "2", "No", "N: MCS = 8, BW = 20, GI = 400, Rate = 14.44"}}));
    // Copying the second entry over the first and lowering the count makes the first station
    // leave.
    driver_.macTable.Entry[0] = driver_.macTable.Entry[1];
    driver_.macTable.EntryCount = 1;
    Tick();
    EXPECT_EQ(Rows(), (std::vector<Row>{{"02-00-00-00-00-02", "2", "No", "N: MCS = 8, BW = 20, GI = 400, Rate = 14.44"}}));
}

TEST_F(MacTablePageTest, AsksTheDriverOnlyWhileActive) {
    driver_.AddStation({0x02, 0, 0, 0, 0, 1}, 1, 0, kCck);
    const std::size_t before = platform_.debugLines.size();
    OpenSheet();
    // Opening activates the first page, which starts one timer at the refresh period.
    EXPECT_EQ(Timers(), (std::map<unsigned, unsigned>{{CMacTablePage::kRefreshTimer, CMacTablePage::kRefreshPeriodMs}}));
    EXPECT_TRUE(driver_.calls.empty()) << "no call before the first tick";
    // Page 1 is the fixture's other page; switching to it kills the timer, so ten periods pass
    // with no driver call.
    ASSERT_TRUE(sheet_->SetActivePage(1));
    EXPECT_TRUE(Timers().empty());
    Advance(10 * CMacTablePage::kRefreshPeriodMs);
    EXPECT_TRUE(driver_.calls.empty());
    EXPECT_EQ(List().ItemCount(), 0);
    ASSERT_TRUE(sheet_->SetActivePage(0));
    Tick();
    EXPECT_EQ(List().ItemCount(), 1);
    const std::vector<std::string> trace = TraceFrom(before);
    // OnSetActive ran twice, at opening and on return, and OnKillActive ran once.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "[Zelvin] CMacTablePage::OnSetActive()-->SetTimer\n"), 2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "[Zelvin] CMacTablePage::OnKillActive()-->KillTimer\n"), 1);
}

// --- Blocking a station ----------------------------------------------------------

TEST(BlockCommandTest, ShownWhereTheSheetCanBlockAndUsableWithASelection) {
    // shown needs only a blocker; enabled needs a blocker and a row other than kNoItem.
    const struct {
        bool canBlock;
        int selected;
        BlockCommandState want;
    } cases[] = {
        {false, kNoItem, {false, false}},
        {false, 0, {false, false}},
        {true, kNoItem, {true, false}},
        {true, 0, {true, true}},
        {true, 5, {true, true}},
    };
    for (const auto& c : cases) {
        const BlockCommandState got = BlockCommandFor(c.canBlock, c.selected);
        EXPECT_EQ(got.shown, c.want.shown) << c.canBlock << " " << c.selected;
        EXPECT_EQ(got.enabled, c.want.enabled) << c.canBlock << " " << c.selected;
    }
}

// The page over a sheet that blocks: the blocker records the stations it is
// given and answers with `refusal`; a station it blocks leaves the driver's
// table, as the simulated adapter lets it go.
class BlockFromStationListTest : public MacTablePageTest {
protected:
    void OpenBlockingSheet() {
        PageContext context = Context();
        // Records every address asked for, removes it from the driver only when refusal is empty,
        // and returns refusal as the page's answer.
        context.blockStation = [this](const std::array<unsigned char, 6>& station) {
            blocked.push_back(station);
            if (refusal.empty()) Disassociate(station);
            return refusal;
        };
        page_ = std::make_unique<CMacTablePage>(context);
        sheet_ = std::make_unique<PropertySheet>("Sheet");
        sheet_->AddPage(*page_);
        sheet_->AddPage(other_);
        ASSERT_TRUE(sheet_->Create(nullptr));
    }
    // Compacts the driver's entries, keeping the others in order and lowering EntryCount by one
    // for each match.
    void Disassociate(const std::array<unsigned char, 6>& station) {
        KX_802_11_MAC_TABLE& table = driver_.macTable;
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < table.EntryCount; ++i) {
            if (std::equal(station.begin(), station.end(), table.Entry[i].MacAddress)) continue;
            table.Entry[kept++] = table.Entry[i];
        }
        table.EntryCount = kept;
    }
    void SelectRow(int row) {
        List().Select(row);
        // The page updates the block command on the ItemChanged notification, so selecting alone
        // would leave the button as it was.
        page_->SendCommand(CMacTablePage::kIdMacList, Notification::ItemChanged);
    }
    std::vector<std::string> Addresses() {
        std::vector<std::string> addresses;
        for (const Row& row : Rows()) addresses.push_back(row[0]);
        return addresses;
    }
    Control& BlockButton() { return Item(CMacTablePage::kIdBlock); }

    std::vector<std::array<unsigned char, 6>> blocked;
    std::string refusal;
};

TEST_F(MacTablePageTest, WithoutASheetThatBlocksThereIsNoBlocking) {
    AddThreeStations();
    OpenSheet();
    Tick();
    List().Select(1);
    // With no blocker, the menu is never shown and the button stays hidden.
    page_->SendCommand(CMacTablePage::kIdMacList, Notification::ContextMenu);
    EXPECT_FALSE(Item(CMacTablePage::kIdBlock).IsVisible());
    EXPECT_TRUE(backend_.popupMenus.empty());
    page_->BlockSelectedStation();  // and nothing to call
    EXPECT_EQ(List().ItemCount(), 3);
}

TEST_F(BlockFromStationListTest, TheButtonBlocksTheSelectedStationAndItsRowGoes) {
    AddThreeStations();
    OpenBlockingSheet();
    EXPECT_TRUE(BlockButton().IsVisible());
    EXPECT_EQ(BlockButton().Text(), "&Block This Device");
    EXPECT_FALSE(BlockButton().IsEnabled()) << "nothing selected";
    Tick();
    SelectRow(1);
    EXPECT_TRUE(BlockButton().IsEnabled());

    // The click blocks station 2, which leaves the driver's table; the immediate refresh finds no
    // row for the remembered address, so nothing is selected and the button is disabled.
    BlockButton().Click();
    EXPECT_EQ(blocked, (std::vector<std::array<unsigned char, 6>>{{0x02, 0x00, 0x00, 0x00, 0x00, 0x02}}));
    EXPECT_EQ(Addresses(), (std::vector<std::string>{"00-A0-C9-FF-12-34", "DE-AD-BE-EF-00-FF"}))
        << "gone without waiting for the next tick";
    EXPECT_EQ(List().Selection(), kNoItem);
    EXPECT_FALSE(BlockButton().IsEnabled());
    EXPECT_TRUE(backend_.messageBoxes.empty());
}

TEST_F(BlockFromStationListTest, TheListsMenuBlocksTheStationUnderIt) {
    AddThreeStations();
    OpenBlockingSheet();
    Tick();
    const struct {
        const char* name;
        int selected;
        std::deque<int> choices;
        bool menuShown;
        std::size_t blockedAfter;
    } cases[] = {
        {"no station under the pointer", kNoItem, {CMacTablePage::kMenuBlock}, false, 0},
        {"menu dismissed", 0, {}, true, 0},
        {"Block This Device chosen", 0, {CMacTablePage::kMenuBlock}, true, 1},
    };
    // The cases run in order on one list: the first shows no menu, the second closes the menu
    // without a choice, and only the third blocks row 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend_.popupMenus.clear();
        backend_.popupMenuChoices = c.choices;
        SelectRow(c.selected);
        page_->SendCommand(CMacTablePage::kIdMacList, Notification::ContextMenu);
        ASSERT_EQ(backend_.popupMenus.size(), c.menuShown ? 1u : 0u);
        if (c.menuShown) {
            ASSERT_EQ(backend_.popupMenus[0].items.size(), 1u);
            EXPECT_EQ(backend_.popupMenus[0].items[0].text, "&Block This Device");
            EXPECT_EQ(backend_.popupMenus[0].owner, page_->Handle());
        }
        EXPECT_EQ(blocked.size(), c.blockedAfter);
    }
    // Row 0's station left in the third case, which leaves these two.
    EXPECT_EQ(Addresses(), (std::vector<std::string>{"02-00-00-00-00-02", "DE-AD-BE-EF-00-FF"}));
}

TEST_F(BlockFromStationListTest, ARefusedAddressGetsItsMessageAndStaysListed) {
    AddThreeStations();
    OpenBlockingSheet();
    Tick();
    refusal = texts_.IDS_NOTOWNADDR;
    SelectRow(2);
    // A refusal returns before the refresh, so the three rows and the selection stay.
    BlockButton().Click();
    ASSERT_EQ(backend_.messageBoxes.size(), 1u);
    EXPECT_EQ(backend_.messageBoxes[0].text, texts_.IDS_NOTOWNADDR);
    EXPECT_EQ(backend_.messageBoxes[0].caption, texts_.IDS_APCONFIGMSG);
    EXPECT_EQ(backend_.messageBoxes[0].style, unsigned{kMbOk | kMbIconExclamation});
    EXPECT_EQ(List().ItemCount(), 3);
    EXPECT_EQ(List().Selection(), 2);
}

// The list is made anew at every tick; the selected station stays selected
// wherever its row moves, and the selection goes with the station.
TEST_F(BlockFromStationListTest, TheSelectionFollowsItsStationAcrossRefreshes) {
    driver_.AddStation({0x02, 0, 0, 0, 0, 1}, 1, 0, kHt);
    driver_.AddStation({0x02, 0, 0, 0, 0, 2}, 2, 0, kHt);
    OpenBlockingSheet();
    Tick();
    SelectRow(1);
    Tick();
    // After a tick with nothing changed, row 1 is still selected.
    EXPECT_EQ(List().Selection(), 1);
    Disassociate({0x02, 0, 0, 0, 0, 1});
    driver_.AddStation({0x02, 0, 0, 0, 0, 3}, 3, 0, kHt);
    Tick();
    EXPECT_EQ(Addresses(), (std::vector<std::string>{"02-00-00-00-00-02", "02-00-00-00-00-03"}));
    // Station 2 moved to row 0 when station 1 left, and the selection moved with it.
    EXPECT_EQ(List().Selection(), 0);
    EXPECT_TRUE(BlockButton().IsEnabled());
    Disassociate({0x02, 0, 0, 0, 0, 2});
    Tick();
    // Once the selected station is gone, no row is selected and the button is disabled.
    EXPECT_EQ(List().Selection(), kNoItem);
    EXPECT_FALSE(BlockButton().IsEnabled());
}

}  // namespace
