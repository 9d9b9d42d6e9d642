/*
 * Drives the event log page through a real property sheet on an in-memory backend and platform,
 * with the page's context pointing at the global event store and its shown counter. Helpers append
 * numbered records whose address bytes carry their serial. Tick advances the backend clock one
 * refresh period so the page's timer fires. The tests check the columns, the row texts for each
 * code and note, catch-up on a new sheet, the 100-row cap while the store drops records, CLEAR,
 * and that refreshing pauses while another page is active.
 */
#include "monitor/event_log_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "monitor/event_store.h"
#include "platform/memory/memory_platform.h"
#include "toolkit/memory/memory_backend.h"
#include "ui/uistr.h"

using namespace zelvin::tk;

namespace {

constexpr unsigned long long kBaseStamp = 134170743670000000ull;  // 2026-03-04 05:06:07 UTC
// Stamps count 100-ns intervals, so ten million make one second.
constexpr unsigned long long kOneSecond = 10000000ull;

// Event `serial`: one second after the base stamp per serial, code 1, and the
// serial in the last two address bytes, so each row tells which record it is.
KX_802_11_EVENT_LOG Event(unsigned serial, std::uint16_t code = 1) {
    KX_802_11_EVENT_LOG record{};
    // E.g. serial 3 is stamped three seconds after the base.
    const unsigned long long stamp = kBaseStamp + serial * kOneSecond;
    record.EventTime.dwLowDateTime = static_cast<std::uint32_t>(stamp);
    record.EventTime.dwHighDateTime = static_cast<std::uint32_t>(stamp >> 32);
    record.MacAddress[0] = 0x02;
    // Only the low 16 bits of the serial reach the address, as the two hex bytes JoinedMessage
    // prints.
    record.MacAddress[4] = static_cast<unsigned char>(serial >> 8);
    record.MacAddress[5] = static_cast<unsigned char>(serial);
    record.Event = code;
    return record;
}

void Store(unsigned firstSerial, unsigned count) {
    std::vector<KX_802_11_EVENT_LOG> records;
    for (unsigned i = 0; i < count; ++i) records.push_back(Event(firstSerial + i));
    // All the records go to the store in one call, so any room the store makes is made before the
    // next tick.
    AppendEventRecords(records.data(), records.size());
}

std::string JoinedMessage(unsigned serial) {
    char text[64];
    // The text a code-1 record of that serial gives with this fixture's joined text.
    std::snprintf(text, sizeof text, " 02-00-00-00-%02X-%02X joined", (serial >> 8) & 0xFF, serial & 0xFF);
    return text;
}

// A second page, so the event log page can be left and re-entered.
class OtherPage : public PropertyPage {
public:
    OtherPage() : PropertyPage([] {
        DialogLayout layout;
        layout.caption = "Other";
        layout.cx = 100;
        layout.cy = 100;
        return layout;
    }()) {}
};

class EventLogPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        zelvin::SetCurrentPlatform(&platform_);
        SetCurrentBackend(&backend_);
        // One hour east, so every listed time reads one hour after its UTC stamp.
        platform_.utcOffsetSeconds = 3600;
        texts_.IDS_TAB_EVENTLOG = "Event Log";
        texts_.IDS_EVENTTIME = "Time";
        texts_.IDS_EVENTMSG = "Message";
        texts_.IDS_CLEAR = "Clear";
        texts_.IDS_EVENTMSG0 = "AP started";
        texts_.IDS_EVENTMSG1 = "joined";
        texts_.IDS_EVENTMSG2 = "left";
        texts_.IDS_EVENTMSG3 = "changed";
        texts_.IDS_EVENTMSG4 = "refused";
        texts_.IDS_EVENTMSG5 = "timed out";
        // Only two reason texts are set, and the tests store notes of just those two reasons.
        texts_.IDS_RECOVERY_ADAPTER_RETURNED = "back after the adapter returned (down %s)";
        texts_.IDS_RECOVERY_RESUMED = "back after sleep (down %s)";
        texts_.IDS_DOWNTIME_SECONDS = "%d s";
        texts_.IDS_DOWNTIME_MINUTES = "%d min %d s";
        texts_.IDS_DOWNTIME_HOURS = "%d h %d min";
        // The store is global, so each test starts and ends with it empty.
        ClearEventStore();
    }
    void TearDown() override {
        // The sheet is reset before the page it was handed.
        sheet_.reset();
        page_.reset();
        ClearEventStore();
        SetCurrentBackend(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
    }

    // Opens a sheet with the event log page first, as a new configuration
    // sheet does: the page lists the store from its start.
    void OpenSheet() {
        // Reset as a new sheet would do it, so whatever an earlier sheet listed is listed again.
        G_nEventLogShown = 0;
        page_ = std::make_unique<CEventLogPage>(PageContext{api_, texts_, G_EventLogArray, G_nEventLogShown, {}});
        sheet_ = std::make_unique<PropertySheet>("Sheet");
        sheet_->AddPage(*page_);
        sheet_->AddPage(other_);
        ASSERT_TRUE(sheet_->Create(nullptr));
    }

    // One period of backend time fires the page's refresh timer once while the page is active.
    void Tick() { backend_.AdvanceClock(CEventLogPage::kRefreshPeriodMs); }
    Control& List() { return page_->Item(CEventLogPage::kIdEventList); }

    std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (int row = 0; row < List().ItemCount(); ++row) messages.push_back(List().SubItemText(row, 1));
        return messages;
    }
    std::vector<std::string> JoinedMessages(unsigned first, unsigned last) {
        std::vector<std::string> messages;
        for (unsigned s = first; s <= last; ++s) messages.push_back(JoinedMessage(s));
        return messages;
    }

    zelvin::MemoryPlatform platform_;
    MemoryBackend backend_;
    CNvApApi api_;
    CUISTR texts_;
    ScopedTextTableForWindows useTexts_{texts_};
    std::unique_ptr<CEventLogPage> page_;
    OtherPage other_;
    std::unique_ptr<PropertySheet> sheet_;
};

TEST_F(EventLogPageTest, InitialisesTwoColumnsFromTheListWidthAndCaptionsClear) {
    OpenSheet();
    const int tenth = List().WindowRect().Width() / 10;
    ASSERT_GT(tenth, 0);
    ASSERT_EQ(List().ColumnCount(), 2);
    EXPECT_EQ(List().ColumnTitle(0), "Time");
    EXPECT_EQ(List().ColumnTitle(1), "Message");
    EXPECT_EQ(List().ColumnWidth(0), static_cast<int>(tenth * 4.0));
    EXPECT_EQ(List().ColumnWidth(1), static_cast<int>(tenth * 5.9));
    EXPECT_EQ(List().ExtendedStyle(), static_cast<uint32_t>(kLvGridLines | kLvFullRowSelect | kLvInfoTip));
    EXPECT_EQ(page_->Item(CEventLogPage::kIdClear).Text(), "Clear");
}

TEST_F(EventLogPageTest, RowsShowTheLocalTimeAndTheMessageOfEachCode) {
    OpenSheet();
    // Code 9 has no text but still gets a row, with an empty message.
    KX_802_11_EVENT_LOG records[] = {Event(0, 0), Event(1, 1), Event(2, 5), Event(3, 9)};
    AppendEventRecords(records, 4);
    Tick();
    ASSERT_EQ(List().ItemCount(), 4);
    // One hour east of UTC.
    EXPECT_EQ(List().ItemText(0), "2026 / 03 / 04 - 06 : 06 : 07");
    EXPECT_EQ(List().ItemText(3), "2026 / 03 / 04 - 06 : 06 : 10");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"AP started", " 02-00-00-00-00-01 joined",
                                                    " 02-00-00-00-00-02 timed out", ""}));
    EXPECT_EQ(G_nEventLogShown, 4u);
}

// The program's notes sit between the driver's rows in store order, with
// their own time and text; the driver's rows read as they always did.
TEST_F(EventLogPageTest, ProgramNotesShowTheirTimeAndReasonBetweenDriverRows) {
    OpenSheet();
    Store(0, 2);
    AppendProgramEvent(kBaseStamp + 10 * kOneSecond, ProgramEvent{RecoveryReason::AdapterReturned, 14});
    KX_802_11_EVENT_LOG unknown = Event(11, 6);
    AppendEventRecords(&unknown, 1);
    AppendProgramEvent(kBaseStamp + 20 * kOneSecond, ProgramEvent{RecoveryReason::Resumed, 3725});
    Tick();
    EXPECT_EQ(Messages(), (std::vector<std::string>{JoinedMessage(0), JoinedMessage(1),
                                                    "back after the adapter returned (down 14 s)", "",
                                                    "back after sleep (down 1 h 2 min)"}));
    // Note times come from their own stamps, +10 s and +20 s, under the one-hour offset.
    EXPECT_EQ(List().ItemText(2), "2026 / 03 / 04 - 06 : 06 : 17");
    EXPECT_EQ(List().ItemText(4), "2026 / 03 / 04 - 06 : 06 : 27");
}

TEST_F(EventLogPageTest, NewSheetListsTheWholeStoreAtItsFirstTick) {
    Store(0, 12);
    // OpenSheet resets this to zero, so all twelve records are listed again at the first tick.
    G_nEventLogShown = 12;  // listed by an earlier sheet
    OpenSheet();
    EXPECT_EQ(List().ItemCount(), 0);  // nothing before the first tick
    Tick();
    EXPECT_EQ(Messages(), JoinedMessages(0, 11));
}

TEST_F(EventLogPageTest, Of105CollectedEventsTheNewest100RowsStayOldestOnTop) {
    OpenSheet();
    Store(0, 50);
    Tick();
    Store(50, 55);  // the store drops 5 listed records to make room
    // 45 is the 50 listed minus the 5 dropped. The tick then appends the 55 entries after them and
    // trims the list to serials 5 to 104.
    EXPECT_EQ(G_nEventLogShown, 45u);
    Tick();
    EXPECT_EQ(Messages(), JoinedMessages(5, 104));
}

TEST_F(EventLogPageTest, FullStorePlusThreeAppendsExactlyTheThreeNewRows) {
    OpenSheet();
    Store(0, 100);
    Tick();
    ASSERT_EQ(List().ItemCount(), 100);
    Store(100, 3);
    // The store made room by dropping three listed records, so 97 of its 100 entries were already
    // shown.
    EXPECT_EQ(G_nEventLogShown, 97u);
    Tick();
    EXPECT_EQ(Messages(), JoinedMessages(3, 102));
    EXPECT_EQ(G_nEventLogShown, 100u);
}

TEST_F(EventLogPageTest, ClearEmptiesListAndStoreThenShowsOnlyNewEvents) {
    OpenSheet();
    Store(0, 8);
    Tick();
    // The click reaches the clear handler through the page's command handling.
    page_->Item(CEventLogPage::kIdClear).Click();
    EXPECT_EQ(List().ItemCount(), 0);
    EXPECT_TRUE(G_EventLogArray.empty());
    EXPECT_EQ(G_nEventLogShown, 0u);
    Store(20, 2);
    Tick();
    EXPECT_EQ(Messages(), JoinedMessages(20, 21));
}

TEST_F(EventLogPageTest, RefreshesOnlyWhileActiveAndCatchesUpAfterReturning) {
    OpenSheet();
    EXPECT_EQ(backend_.TimersOf(page_->Handle()),
              (std::map<unsigned, unsigned>{{CEventLogPage::kRefreshTimer, CEventLogPage::kRefreshPeriodMs}}));
    ASSERT_TRUE(sheet_->SetActivePage(1));
    EXPECT_TRUE(backend_.TimersOf(page_->Handle()).empty());
    Store(0, 3);
    // While the other page is active the store fills but the list stays empty; returning re-arms
    // the timer, and the next tick catches up.
    Tick();
    EXPECT_EQ(List().ItemCount(), 0);
    ASSERT_TRUE(sheet_->SetActivePage(0));
    Tick();
    EXPECT_EQ(Messages(), JoinedMessages(0, 2));
}

TEST_F(EventLogPageTest, AnEmptyTickChangesNothing) {
    OpenSheet();
    Store(0, 2);
    Tick();
    // The second tick finds the counter equal to the store size and leaves the rows and the
    // counter as they were.
    Tick();
    EXPECT_EQ(Messages(), JoinedMessages(0, 1));
    EXPECT_EQ(G_nEventLogShown, 2u);
}

}  // namespace
