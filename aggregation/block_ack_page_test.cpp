// The block-ack page and its dialogs on the in-memory backend, over a driver
// the test plays.
#include "aggregation/block_ack_page.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aggregation/block_ack_dlgs.h"
#include "aggregation/testing/block_ack_driver.h"
#include "core/ba_capability_word.h"
#include "platform/memory/memory_platform.h"
#include "toolkit/exchange.h"
#include "toolkit/memory/memory_backend.h"

using namespace zelvin::tk;

namespace {

using Bytes8 = std::array<unsigned char, 8>;
using Bytes14 = std::array<unsigned char, 14>;
using Page = CBlockAck;
using Dlg = CBlockAckStationDlg;

// Builds a capability record from its bytes in memory order, so each case can be written as an
// eight-byte list.
KX_802_11_BA_CAPABILITY Record(const Bytes8& bytes) {
    KX_802_11_BA_CAPABILITY cap{};
    std::memcpy(&cap, bytes.data(), sizeof cap);
    return cap;
}
// The reverse, for comparing what the page sent with a byte list.
Bytes8 BytesOf(const KX_802_11_BA_CAPABILITY& cap) {
    Bytes8 bytes{};
    std::memcpy(bytes.data(), &cap, sizeof cap);
    return bytes;
}
// The expected requests below hold the six address bytes from offset 1, the TID at offset 7 and,
// for adds, the window size at offset 8; the first byte is 1 only in the recipient teardown.
Bytes14 BytesOf(const KX_802_11_BA_SESSION_REQUEST& request) {
    Bytes14 bytes{};
    std::memcpy(bytes.data(), &request, sizeof request);
    return bytes;
}

// Addresses that differ only in the last byte, listed as 00-1A-2B-3C-4D followed by that byte in
// hex.
MacAddress Station(unsigned char last) { return {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last}; }

KX_802_11_BLOCK_ACK_ENTRY Entry(const MacAddress& station, unsigned char bitmap) {
    KX_802_11_BLOCK_ACK_ENTRY entry{};
    std::memcpy(entry.MacAddress, station.data(), 6);
    entry.TidBitmap = bitmap;
    // Each TID gets its own value, 32 + tid, so a cell shows which TID it came from. For example,
    // bitmap 0x05 sets TIDs 0 and 2, giving 32 and 34 with dashes elsewhere.
    for (int tid = 0; tid < 8; ++tid) entry.TidValue[tid] = static_cast<unsigned char>(32 + tid);
    return entry;
}

// A second page, so the block-ack page can be left and re-entered.
class OtherPage : public PropertyPage {
public:
    // An empty page at index 1, used only to take activation away from the block-ack page.
    OtherPage() : PropertyPage([] {
        DialogLayout layout;
        layout.caption = "Other";
        layout.cx = 100;
        layout.cy = 100;
        return layout;
    }()) {}
};

class BlockAckPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The platform and the in-memory backend must be current before any window is made.
        zelvin::SetCurrentPlatform(&platform_);
        SetCurrentBackend(&backend_);
        texts_.LoadFile(ZELVIN_LANGUAGES_DIR "/APStr0409.ini");
        ASSERT_FALSE(texts_.IDS_ADD_BLOCKACK_BSSID_ERR_MSG.empty()) << "the English language file did not load";
        // Routes the api's calls to the test double, which records each call name and what it was
        // given.
        driver_.Install(api_);
        driver_.storedWord = PackBaCapabilityWord(Record({32, 32, 1, 5, 0, 0, 3, 0}));  // manual set-up
    }
    void TearDown() override {
        // Windows are released while the backend is still current, the sheet before the page.
        sheet_.reset();
        page_.reset();
        SetCurrentBackend(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
    }

    // A sheet with the block-ack page first, so it is made and activated.
    void OpenSheet() {
        // Create makes and activates the first page, so OnInitDialog and OnSetActive have both run
        // when this returns.
        page_ = std::make_unique<Page>(PageContext{api_, texts_, events_, shown_, {}});
        sheet_ = std::make_unique<PropertySheet>("Sheet");
        sheet_->AddPage(*page_);
        sheet_->AddPage(other_);
        ASSERT_TRUE(sheet_->Create(nullptr));
    }
    // One period on the in-memory clock fires the refresh timer once, as the query counts below
    // show.
    void Tick() { backend_.AdvanceClock(Page::kRefreshPeriodMs); }
    Control& Item(int id) { return page_->Item(id); }
    void Click(int id) { Item(id).Click(); }

    // Every cell of every row, with the item text as column 0.
    std::vector<std::vector<std::string>> Rows(int listId) {
        std::vector<std::vector<std::string>> rows;
        Control& list = Item(listId);
        for (int row = 0; row < list.ItemCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < list.ColumnCount(); ++column) cells.push_back(list.SubItemText(row, column));
            rows.push_back(cells);
        }
        return rows;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : backend_.messageBoxes) texts.push_back(box.text);
        return texts;
    }
    // The next dialog the page opens runs `script` as the user.
    void WhenDialogOpens(std::function<void(Dlg&)> script) {
        // The script runs inside DoModal once the dialog exists. Both dialogs derive from Dlg, so
        // the cast gives the script their shared ids and fields.
        backend_.QueueModalScript([script](Dialog& dialog) { script(static_cast<Dlg&>(dialog)); });
    }
    static std::vector<std::string> StationRows(Dlg& dialog) {
        std::vector<std::string> rows;
        Control& list = dialog.Item(Dlg::kIdStations);
        for (int row = 0; row < list.ItemCount(); ++row) rows.push_back(list.ItemText(row));
        return rows;
    }
    // EntryCount is the full size even though at most 32 entries are copied, so a case can claim
    // more stations than the table holds.
    void Associate(const std::vector<MacAddress>& stations) {
        driver_.stations = {};
        driver_.stations.EntryCount = static_cast<std::uint32_t>(stations.size());
        for (std::size_t i = 0; i < stations.size() && i < 32; ++i)
            std::memcpy(driver_.stations.Entry[i].MacAddress, stations[i].data(), 6);
    }

    zelvin::MemoryPlatform platform_;
    MemoryBackend backend_;
    CNvApApi api_;
    CUISTR texts_;
    ScopedTextTableForWindows useTexts_{texts_};
    std::vector<EventLogEntry> events_;
    std::size_t shown_ = 0;
    BlockAckDriver driver_;
    std::unique_ptr<Page> page_;
    OtherPage other_;
    std::unique_ptr<PropertySheet> sheet_;
};

// --- Creation and activation -------------------------------------------------

TEST_F(BlockAckPageTest, CreationPutsTheStoredCapabilityInForceThenActivationShowsWhatIsInForce) {
    // A stored word the page puts in force byte for byte unchanged.
    driver_.storedWord = PackBaCapabilityWord(Record({7, 9, 1, 5, 1, 1, 1, 0}));
    OpenSheet();
    // Read and Set come from creation and Query from the first activation, in that order.
    EXPECT_EQ(driver_.calls, (std::vector<std::string>{"NVAP_ReadBACap", "NVAP_SetBACap", "NVAP_QueryBACap"}));
    ASSERT_EQ(driver_.capabilitiesSet.size(), 1u);
    EXPECT_EQ(BytesOf(driver_.capabilitiesSet[0]), (Bytes8{7, 9, 1, 5, 1, 1, 1, 0}));

    EXPECT_EQ(Item(Page::kIdMpduAggregation).Check(), 1);
    EXPECT_EQ(Item(Page::kIdManual).Check(), 1);
    EXPECT_EQ(Item(Page::kIdAuto).Check(), 0);
    EXPECT_EQ(Item(Page::kIdDensity).Text(), "5");
    EXPECT_EQ(Item(Page::kIdAmsduEnable).Check(), 1);
    EXPECT_EQ(Item(Page::kIdAmsduMax7935).Check(), 1);
    EXPECT_EQ(Item(Page::kIdDynamicSmps).Check(), 1);
    // The 7935 radio is checked yet hidden; only 3839 is visible.
    EXPECT_TRUE(Item(Page::kIdAmsduMax3839).IsVisible());
    EXPECT_FALSE(Item(Page::kIdAmsduMax7935).IsVisible());
    EXPECT_EQ(backend_.TimersOf(page_->Handle()),
              (std::map<unsigned, unsigned>{{Page::kRefreshTimer, Page::kRefreshPeriodMs}}));

    // Someone else changes what is in force; coming back to the page shows it.
    driver_.inForce = Record({32, 32, 2, 3, 0, 0, 0, 1});
    // Leaving and re-entering runs OnSetActive again, which queries inForce; the stored word is
    // not reread.
    ASSERT_TRUE(sheet_->SetActivePage(1));
    ASSERT_TRUE(sheet_->SetActivePage(0));
    EXPECT_EQ(driver_.Count("NVAP_QueryBACap"), 2);
    EXPECT_EQ(driver_.Count("NVAP_ReadBACap"), 1) << "the stored word is read once, when the page is made";
    EXPECT_EQ(Item(Page::kIdMpduAggregation).Check(), 0);
    EXPECT_EQ(Item(Page::kIdAuto).Check(), 1);
    EXPECT_EQ(Item(Page::kIdDensity).Text(), "3");
    EXPECT_EQ(Item(Page::kIdAmsduEnable).Check(), 0);
    EXPECT_EQ(Item(Page::kIdAmsduMax7935).Check(), 1) << "A-MSDU off leaves the size radio as it was";
    EXPECT_EQ(Item(Page::kIdStaticSmps).Check(), 1);
    // Aggregation being off in what is in force disables the set-up radios.
    EXPECT_FALSE(Item(Page::kIdAuto).IsEnabled());
}

TEST_F(BlockAckPageTest, AStoredWordWithAmsduOffPutsTheSmallSizeInForce) {
    // A-MSDU is off, so the size byte 1 is sent as 0, and power-save 2 is sent as 3. Every other
    // byte passes through.
    driver_.storedWord = PackBaCapabilityWord(Record({32, 32, 1, 2, 0, 1, 2, 1}));
    OpenSheet();
    ASSERT_EQ(driver_.capabilitiesSet.size(), 1u);
    EXPECT_EQ(BytesOf(driver_.capabilitiesSet[0]), (Bytes8{32, 32, 1, 2, 0, 0, 3, 1}))
        << "size radio untouched (small), power-save 2 shown and sent as SM enable";
}

TEST_F(BlockAckPageTest, SessionListsHaveTheirColumnsAndNoHorizontalBar) {
    OpenSheet();
    for (int id : {Page::kIdOriginatorList, Page::kIdRecipientList}) {
        Control& list = Item(id);
        const int width = list.WindowRect().Width();
        ASSERT_GT(width, 0);
        // One address column, then one per TID 0 to 7.
        ASSERT_EQ(list.ColumnCount(), 9);
        EXPECT_EQ(list.ColumnTitle(0), "MAC Address");
        // Integer percentages of the list width: 33 for the address, 12 for TID=0 and 8 for each
        // of TIDs 1 to 7, 101 in all.
        EXPECT_EQ(list.ColumnWidth(0), width * 33 / 100);
        EXPECT_EQ(list.ColumnTitle(1), "TID=0");
        EXPECT_EQ(list.ColumnWidth(1), width * 12 / 100);
        for (int column = 2; column < 9; ++column) {
            EXPECT_EQ(list.ColumnTitle(column), std::to_string(column - 1));
            EXPECT_EQ(list.ColumnWidth(column), width * 8 / 100);
        }
        EXPECT_EQ(list.ExtendedStyle(), static_cast<uint32_t>(kLvGridLines | kLvFullRowSelect | kLvInfoTip));
        EXPECT_FALSE(list.HasHorizontalScrollBar()) << "the columns are wider than the list together";
    }
    EXPECT_EQ(Item(Page::kIdOriginatorGroup).Text(), "Originator");
    EXPECT_EQ(Item(Page::kIdApply).Text(), "Apply");
    EXPECT_EQ(Item(Page::kIdAmsduGroup).Text(), "A-MSDU");
}

// --- Enabling rules on the controls ------------------------------------------

TEST_F(BlockAckPageTest, ClicksApplyTheEnablingRules) {
    OpenSheet();
    struct State {
        bool setUp, density, buttons, sizes;
        bool operator==(const State&) const = default;
    };
    // Each field is true only when every control it covers is enabled.
    auto state = [&] {
        return State{Item(Page::kIdManual).IsEnabled() && Item(Page::kIdAuto).IsEnabled(),
                     Item(Page::kIdDensity).IsEnabled(),
                     Item(Page::kIdOriginatorAdd).IsEnabled() && Item(Page::kIdOriginatorDelete).IsEnabled() &&
                         Item(Page::kIdRecipientDelete).IsEnabled(),
                     Item(Page::kIdAmsduMax3839).IsEnabled() && Item(Page::kIdAmsduMax7935).IsEnabled()};
    };
    auto anyButton = [&] {
        return Item(Page::kIdOriginatorAdd).IsEnabled() || Item(Page::kIdOriginatorDelete).IsEnabled() ||
               Item(Page::kIdRecipientDelete).IsEnabled();
    };
    EXPECT_EQ(state(), (State{true, true, true, false})) << "aggregation on, manual, A-MSDU off";
    const struct {
        int click;
        State after;
    } steps[] = {
        {Page::kIdMpduAggregation, {false, false, false, false}},  // off
        {Page::kIdAmsduEnable, {false, false, false, true}},
        {Page::kIdMpduAggregation, {true, true, true, true}},     // on, still manual
        {Page::kIdAuto, {true, true, false, true}},
        {Page::kIdAmsduEnable, {true, true, false, false}},
        {Page::kIdManual, {true, true, true, false}},
    };
    // Aggregation gates set-up, density and the session buttons. Auto set-up turns the buttons off
    // even with aggregation on, and A-MSDU alone decides the size radios.
    for (const auto& step : steps) {
        Click(step.click);
        EXPECT_EQ(state(), step.after) << "after clicking " << step.click;
        // The state's && would hide a single enabled button, so a disabled row is also checked
        // button by button.
        if (!step.after.buttons) {
            EXPECT_FALSE(anyButton()) << "after clicking " << step.click;
        }
    }
}

// --- APPLY ------------------------------------------------------------------

TEST_F(BlockAckPageTest, ApplyPutsTheControlsInForceAndStoresTheWord) {
    driver_.storedWord = PackBaCapabilityWord(Record({11, 22, 1, 5, 0, 0, 3, 1}));
    OpenSheet();
    // Cleared after creation so only Apply's calls are counted.
    driver_.calls.clear();
    driver_.capabilitiesSet.clear();

    Click(Page::kIdMpduAggregation);  // off
    Click(Page::kIdAmsduEnable);      // on
    // The hidden 7935 radio can still be clicked, so the large size is sent.
    Click(Page::kIdAmsduMax7935);
    Click(Page::kIdDynamicSmps);
    // 300 goes through two truncations. The record sent keeps 300 mod 256 = 44, and the stored
    // word keeps the low three bits, 4.
    Item(Page::kIdDensity).SetText("300");
    Click(Page::kIdApply);

    EXPECT_EQ(driver_.calls, (std::vector<std::string>{"NVAP_SetBACap", "NVAP_WriteBACap"}));
    ASSERT_EQ(driver_.capabilitiesSet.size(), 1u);
    EXPECT_EQ(BytesOf(driver_.capabilitiesSet[0]), (Bytes8{11, 22, 2, 44, 1, 1, 1, 1}))
        << "carried bytes as read, policy 2, density's low 8 bits";
    ASSERT_EQ(driver_.wordsWritten.size(), 1u);
    EXPECT_EQ(driver_.wordsWritten[0], PackBaCapabilityWord(Record({11, 22, 2, 4, 1, 1, 1, 1})))
        << "the stored word keeps the density's low 3 bits";
    // With aggregation now off, the rules run again after Apply and disable Add.
    EXPECT_FALSE(Item(Page::kIdOriginatorAdd).IsEnabled());
}

TEST_F(BlockAckPageTest, ApplySendsSmEnableAsThreeAndANonNumberDensityAsZero) {
    // A density that is not a number is sent as 0, and SM enable is sent as 3 in the power-save
    // byte.
    driver_.storedWord = PackBaCapabilityWord(Record({32, 32, 1, 5, 0, 0, 0, 0}));  // static SMPS
    OpenSheet();
    driver_.capabilitiesSet.clear();
    Click(Page::kIdSmEnable);
    Item(Page::kIdDensity).SetText("dense");
    Click(Page::kIdApply);
    ASSERT_EQ(driver_.capabilitiesSet.size(), 1u);
    EXPECT_EQ(BytesOf(driver_.capabilitiesSet[0]), (Bytes8{32, 32, 1, 0, 0, 0, 3, 0}));
}

// --- The table refresh ---------------------------------------------------------

TEST_F(BlockAckPageTest, RefreshShowsTheSessionsOfBothDirections) {
    // Entry 0 has an empty bitmap and is skipped, so with a count of 2 the rows are entries 1 and
    // 2, and entry 3 is not listed. Bitmap 0x80 shows only TID 7, value 39.
    driver_.table.Originator[0] = Entry(Station(0x01), 0x00);
    driver_.table.Originator[1] = Entry(Station(0x02), 0x05);
    driver_.table.Originator[2] = Entry(Station(0x03), 0x80);
    driver_.table.Originator[3] = Entry(Station(0x04), 0x01);
    driver_.table.OriginatorCount = 2;
    driver_.table.Recipient[0] = Entry(Station(0x09), 0x02);
    driver_.table.RecipientCount = 1;
    OpenSheet();
    // Creation does not query the table; the lists fill at the first tick.
    EXPECT_EQ(Item(Page::kIdOriginatorList).ItemCount(), 0) << "nothing before the first tick";
    Tick();
    using Table = std::vector<std::vector<std::string>>;
    EXPECT_EQ(Rows(Page::kIdOriginatorList),
              (Table{{"00-1A-2B-3C-4D-02", "32", "-", "34", "-", "-", "-", "-", "-"},
                     {"00-1A-2B-3C-4D-03", "-", "-", "-", "-", "-", "-", "-", "39"}}));
    EXPECT_EQ(Rows(Page::kIdRecipientList), (Table{{"00-1A-2B-3C-4D-09", "-", "33", "-", "-", "-", "-", "-", "-"}}));
    EXPECT_EQ(page_->SessionList(BlockAckDirection::Originator),
              (std::vector<MacAddress>{Station(0x02), Station(0x03)}));
    EXPECT_EQ(page_->SessionList(BlockAckDirection::Recipient), (std::vector<MacAddress>{Station(0x09)}));

    // A failed query keeps the lists; a good one with no sessions empties them.
    driver_.tableResult = 0;
    Tick();
    EXPECT_EQ(Item(Page::kIdOriginatorList).ItemCount(), 2);
    EXPECT_EQ(page_->SessionList(BlockAckDirection::Originator).size(), 2u);
    driver_.tableResult = 1;
    driver_.table.OriginatorCount = 0;
    driver_.table.RecipientCount = 0;
    Tick();
    EXPECT_EQ(Item(Page::kIdOriginatorList).ItemCount(), 0);
    EXPECT_EQ(Item(Page::kIdRecipientList).ItemCount(), 0);
    EXPECT_TRUE(page_->SessionList(BlockAckDirection::Originator).empty());
}

// Ticks while page 1 is active fire the timer but skip the query; after DestroyWindow the timer is
// gone.
TEST_F(BlockAckPageTest, RefreshRunsOnlyWhileThePageIsShowing) {
    OpenSheet();
    Tick();
    EXPECT_EQ(driver_.Count("NVAP_QueryBATable"), 1);
    ASSERT_TRUE(sheet_->SetActivePage(1));
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(driver_.Count("NVAP_QueryBATable"), 1) << "ticks while another page shows do nothing";
    ASSERT_TRUE(sheet_->SetActivePage(0));
    Tick();
    EXPECT_EQ(driver_.Count("NVAP_QueryBATable"), 2);
    sheet_->DestroyWindow();
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(driver_.Count("NVAP_QueryBATable"), 2) << "the timer goes with the window";
}

// --- Session buttons and their dialogs -----------------------------------------

TEST_F(BlockAckPageTest, AddOpensWithTidZeroWindow32AndTheFirstStation) {
    // The expected request puts TID 0 at offset 7 and window 32 at offset 8, after the station's
    // six bytes.
    Associate({Station(0x11), Station(0x12)});
    OpenSheet();
    bool ran = false;
    WhenDialogOpens([&](Dlg& dialog) {
        ran = true;
        EXPECT_EQ(dialog.Caption(), texts_.IDS_TAB_ADD_BLOCK_ACK);
        Control& tid = dialog.Item(Dlg::kIdTid);
        ASSERT_EQ(tid.ItemCount(), 8);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(tid.ItemText(i), std::to_string(i));
        EXPECT_EQ(tid.Selection(), 0);
        EXPECT_EQ(dialog.Item(Dlg::kIdWindowSize).Text(), "32");
        Control& stations = dialog.Item(Dlg::kIdStations);
        EXPECT_EQ(StationRows(dialog), (std::vector<std::string>{"00-1A-2B-3C-4D-11", "00-1A-2B-3C-4D-12"}));
        EXPECT_EQ(stations.Selection(), 0);
        ASSERT_EQ(stations.ColumnCount(), 1);
        EXPECT_EQ(stations.ColumnTitle(0), "BSSID");
        EXPECT_EQ(stations.ColumnWidth(0), stations.WindowRect().Width() * 90 / 100);
        dialog.Item(kIdOk).Click();
    });
    Click(Page::kIdOriginatorAdd);
    EXPECT_TRUE(ran);
    ASSERT_EQ(driver_.requests.size(), 1u);
    EXPECT_EQ(BytesOf(driver_.requests[0]), (Bytes14{0, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x11, 0, 32, 0, 0, 0, 0, 0}));
    // The 17 text characters are followed by 111 zero bytes.
    ASSERT_EQ(driver_.convertBuffers.size(), 1u);
    EXPECT_EQ(driver_.convertBuffers[0], std::string("00-1A-2B-3C-4D-11") + std::string(128 - 17, '\0'))
        << "the row's text in a zero-filled 128-byte buffer";
}

// Window 300 is sent as its low byte, 44. The SelChange mirrors a user's pick in the TID list.
TEST_F(BlockAckPageTest, AddSendsTheChosenStationTidAndTheWindowSizesLowBits) {
    Associate({Station(0x11), Station(0x12), Station(0x13)});
    OpenSheet();
    WhenDialogOpens([](Dlg& dialog) {
        dialog.Item(Dlg::kIdTid).Select(6);
        dialog.SendCommand(Dlg::kIdTid, Notification::SelChange);
        dialog.Item(Dlg::kIdWindowSize).SetText("300");
        dialog.Item(Dlg::kIdStations).Select(2);
        dialog.Item(kIdOk).Click();
    });
    Click(Page::kIdOriginatorAdd);
    ASSERT_EQ(driver_.requests.size(), 1u);
    EXPECT_EQ(BytesOf(driver_.requests[0]), (Bytes14{0, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x13, 6, 44, 0, 0, 0, 0, 0}));
    EXPECT_EQ(driver_.Count("NVAP_QueryBATable"), 0) << "the lists wait for the next tick";
}

TEST_F(BlockAckPageTest, AddRefusesAWindowSizeThatIsNotAPositiveInteger) {
    Associate({Station(0x11)});
    OpenSheet();
    // Letters, a sign, a trailing letter, nothing, and a value too large for unsigned are each
    // refused. The box shows kPromptUnsigned and focus returns to the field.
    for (const char* text : {"abc", "-5", "12x", "", "99999999999"}) {
        backend_.messageBoxes.clear();
        WhenDialogOpens([&](Dlg& dialog) {
            dialog.Item(Dlg::kIdWindowSize).SetText(text);
            dialog.Item(kIdOk).Click();
            EXPECT_TRUE(dialog.IsWindowAlive()) << "'" << text << "' must not close the dialog";
            EXPECT_TRUE(dialog.Item(Dlg::kIdWindowSize).HasFocus());
            dialog.Item(kIdCancel).Click();
        });
        Click(Page::kIdOriginatorAdd);
        EXPECT_EQ(Messages(), (std::vector<std::string>{std::string(kPromptUnsigned)})) << "'" << text << "'";
    }
    EXPECT_TRUE(driver_.requests.empty());
    // No conversion call shows OnOK stopped at UpdateData, before reading the station.
    EXPECT_EQ(driver_.Count("NVAP_ConvertMACStrToByte"), 0);
}

TEST_F(BlockAckPageTest, AddWithoutStationsOnlyComplainsAndCancelSendsNothing) {
    const struct {
        const char* what;
        std::uint32_t count;
        int result;
    } cases[] = {
        {"no station associated", 0, 1},
        {"station table query failed", 1, 0},
        {"failure in the low byte", 1, 0x100},
    };
    // Three routes to an empty station list: no entries, a failed query, and a result whose low
    // byte is 0 though the whole is not.
    for (const auto& c : cases) {
        Associate({Station(0x11)});
        driver_.stations.EntryCount = c.count;
        driver_.stationsResult = c.result;
        OpenSheet();
        backend_.messageBoxes.clear();
        WhenDialogOpens([&](Dlg& dialog) {
            EXPECT_TRUE(StationRows(dialog).empty()) << c.what;
            dialog.Item(kIdOk).Click();
            // Two presses give two boxes, so the dialog stays usable after each refusal.
            dialog.Item(kIdOk).Click();
            EXPECT_TRUE(dialog.IsWindowAlive()) << c.what;
            dialog.Item(kIdCancel).Click();
        });
        Click(Page::kIdOriginatorAdd);
        ASSERT_EQ(backend_.messageBoxes.size(), 2u) << c.what;
        EXPECT_EQ(backend_.messageBoxes[0].text, texts_.IDS_ADD_BLOCKACK_BSSID_ERR_MSG);
        EXPECT_EQ(backend_.messageBoxes[0].caption, texts_.IDS_APCONFIGMSG);
        EXPECT_EQ(backend_.messageBoxes[0].style, unsigned{kMbOk | kMbIconExclamation});
        EXPECT_TRUE(driver_.requests.empty()) << c.what;
        // Reset so the next case builds a fresh page and sheet over the changed driver.
        sheet_.reset();
        page_.reset();
    }
}

TEST_F(BlockAckPageTest, AddWithNoRowSelectedComplains) {
    Associate({Station(0x11)});
    OpenSheet();
    WhenDialogOpens([](Dlg& dialog) {
        // kNoItem clears the selection while rows remain, covering the second half of OnOK's
        // check.
        dialog.Item(Dlg::kIdStations).Select(kNoItem);
        dialog.Item(kIdOk).Click();
        EXPECT_TRUE(dialog.IsWindowAlive());
    });
    Click(Page::kIdOriginatorAdd);
    EXPECT_EQ(Messages(), (std::vector<std::string>{texts_.IDS_ADD_BLOCKACK_BSSID_ERR_MSG}));
    EXPECT_TRUE(driver_.requests.empty());
}

TEST_F(BlockAckPageTest, AddListsAtMost32StationsWhateverTheCount) {
    std::vector<MacAddress> many;
    for (int i = 0; i < 32; ++i) many.push_back(Station(static_cast<unsigned char>(i)));
    Associate(many);
    // The count claims 40, but only 32 entries are listed.
    driver_.stations.EntryCount = 40;
    OpenSheet();
    std::size_t rows = 0;
    WhenDialogOpens([&](Dlg& dialog) { rows = StationRows(dialog).size(); });
    Click(Page::kIdOriginatorAdd);
    EXPECT_EQ(rows, 32u);
    EXPECT_TRUE(driver_.requests.empty()) << "the dialog was left without OK";
}

TEST_F(BlockAckPageTest, DeleteOffersTheStationsOfTheLastRefreshAndSendsATeardown) {
    driver_.table.Originator[0] = Entry(Station(0x21), 0x01);
    driver_.table.Originator[1] = Entry(MacAddress{}, 0x01);  // an all-zero address is never offered
    driver_.table.Originator[2] = Entry(Station(0x22), 0x10);
    driver_.table.OriginatorCount = 3;
    driver_.table.Recipient[0] = Entry(Station(0x31), 0x01);
    driver_.table.RecipientCount = 1;
    OpenSheet();
    Tick();
    // Sessions end in the driver, but the page has not refreshed since.
    driver_.table = {};

    const struct {
        const char* what;
        int button;
        std::vector<std::string> offered;
        int pickRow, pickTid;
        Bytes14 request;
    } cases[] = {
        {"originator", Page::kIdOriginatorDelete, {"00-1A-2B-3C-4D-21", "00-1A-2B-3C-4D-22"}, 1, 4,
         {0, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x22, 4, 0, 0, 0, 0, 0, 0}},
        {"recipient", Page::kIdRecipientDelete, {"00-1A-2B-3C-4D-31"}, 0, 0,
         {1, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x31, 0, 0, 0, 0, 0, 0, 0}},
    };
    // The offered rows come from the page's copy of its last refresh. The request carries the TID
    // at offset 7 and no window size, with first byte 1 only for the recipient.
    for (const auto& c : cases) {
        driver_.requests.clear();
        WhenDialogOpens([&](Dlg& dialog) {
            EXPECT_EQ(dialog.Caption(), texts_.IDS_TAB_DELETE_BLOCK_ACK) << c.what;
            EXPECT_FALSE(dialog.HasItem(Dlg::kIdWindowSize)) << c.what;
            EXPECT_EQ(StationRows(dialog), c.offered) << c.what;
            EXPECT_EQ(dialog.Item(Dlg::kIdStations).Selection(), 0) << c.what;
            dialog.Item(Dlg::kIdStations).Select(c.pickRow);
            dialog.Item(Dlg::kIdTid).Select(c.pickTid);
            dialog.Item(kIdOk).Click();
        });
        Click(c.button);
        ASSERT_EQ(driver_.requests.size(), 1u) << c.what;
        EXPECT_EQ(BytesOf(driver_.requests[0]), c.request) << c.what;
    }
}

// After a tick over an empty driver table both session lists are empty, so either Delete dialog
// can only complain or be cancelled.
TEST_F(BlockAckPageTest, DeleteWithNoSessionsCanOnlyBeCancelled) {
    OpenSheet();
    Tick();
    for (int button : {Page::kIdOriginatorDelete, Page::kIdRecipientDelete}) {
        backend_.messageBoxes.clear();
        WhenDialogOpens([](Dlg& dialog) {
            EXPECT_TRUE(StationRows(dialog).empty());
            dialog.Item(kIdOk).Click();
            EXPECT_TRUE(dialog.IsWindowAlive());
            dialog.Item(kIdCancel).Click();
        });
        Click(button);
        EXPECT_EQ(Messages(), (std::vector<std::string>{texts_.IDS_ADD_BLOCKACK_BSSID_ERR_MSG})) << button;
    }
    EXPECT_TRUE(driver_.requests.empty());
}

}  // namespace
