/*
 * Tests the event store's 100-entry rule through the process-wide store: which serials survive an
 * append, in what order, and how the shown count falls with them. Records carry their serial in
 * the low half of the time stamp, so StoredSerials reads the kept order back directly. The table
 * tests check that EventCount is clamped to the ten records a table holds, and the note tests
 * check that program notes share the cap with driver records.
 */
#include "monitor/event_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Each record carries its serial number in its time stamp so a test can see
// which ones the store kept and in what order.
KX_802_11_EVENT_LOG Event(std::uint32_t serial) {
    KX_802_11_EVENT_LOG record{};
    record.EventTime.dwLowDateTime = serial;
    record.Event = static_cast<std::uint16_t>(serial % 6);
    return record;
}

std::vector<KX_802_11_EVENT_LOG> Events(std::uint32_t firstSerial, std::size_t count) {
    std::vector<KX_802_11_EVENT_LOG> records;
    for (std::size_t i = 0; i < count; ++i) records.push_back(Event(firstSerial + static_cast<std::uint32_t>(i)));
    return records;
}

std::vector<std::uint32_t> StoredSerials() {
    std::vector<std::uint32_t> serials;
    for (const EventLogEntry& entry : G_EventLogArray) serials.push_back(entry.record.EventTime.dwLowDateTime);
    return serials;
}

std::vector<std::uint32_t> Range(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> serials;
    // Both ends are included, so Range(1005, 1104) holds 100 serials.
    for (std::uint32_t s = first; s <= last; ++s) serials.push_back(s);
    return serials;
}

class EventStoreTest : public ::testing::Test {
protected:
    // The store is global, so each test starts and ends with it empty.
    void SetUp() override { ClearEventStore(); }
    void TearDown() override { ClearEventStore(); }

    // Holds `count` records with serials 0..count-1, `shown` of them listed.
    void Hold(std::size_t count, std::size_t shown) {
        auto records = Events(0, count);
        AppendEventRecords(records.data(), records.size());
        // Set after the append, so a test can state any shown count up to count.
        G_nEventLogShown = shown;
    }
};

struct StoreRuleCase {
    const char* name;
    std::size_t held, shown, added;
    std::size_t expectedShown;
    std::uint32_t expectedFirstSerial;  // serial of the oldest record kept
};

class EventStoreRuleTest : public EventStoreTest, public ::testing::WithParamInterface<StoreRuleCase> {};

TEST_P(EventStoreRuleTest, DropsJustTheExcessOldestAndLowersTheShownCount) {
    const StoreRuleCase& c = GetParam();
    Hold(c.held, c.shown);
    auto fresh = Events(1000, c.added);
    AppendEventRecords(fresh.data(), fresh.size());

    std::vector<std::uint32_t> expected;
    // Old serials survive from expectedFirstSerial up to held-1, and none survive when
    // expectedFirstSerial is not below held; the new serials from 1000 follow in order.
    if (c.expectedFirstSerial < c.held) expected = Range(c.expectedFirstSerial, static_cast<std::uint32_t>(c.held - 1));
    for (auto s : Range(1000, static_cast<std::uint32_t>(1000 + c.added - 1))) expected.push_back(s);
    EXPECT_EQ(StoredSerials(), expected);
    EXPECT_EQ(G_nEventLogShown, c.expectedShown);
}

// Ninety5Plus12ShownThirty traces as 95 + 12 = 107, which is 7 over, so serials 0-6 go and 30
// shown becomes 23; with 3 shown the count falls to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventStoreRuleTest,
    ::testing::Values(
        StoreRuleCase{"RoomForAll", 5, 5, 3, 5, 0},
        StoreRuleCase{"FillsExactlyTo100", 90, 40, 10, 40, 0},
        StoreRuleCase{"Ninety5Plus12ShownThirty", 95, 30, 12, 23, 7},
        StoreRuleCase{"Ninety5Plus12ShownThree", 95, 3, 12, 0, 7},
        StoreRuleCase{"FullStoreAllShownPlus3", 100, 100, 3, 97, 3},
        StoreRuleCase{"NothingNew", 42, 17, 0, 17, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventStoreTest, MoreThanAHundredAtOnceKeepsTheNewestHundred) {
    Hold(20, 20);
    // The 105 new records first lose their oldest 5 (1000-1004); the 100 left then push out all 20
    // held, and the 20 shown drop to 0.
    auto fresh = Events(1000, 105);
    AppendEventRecords(fresh.data(), fresh.size());
    EXPECT_EQ(StoredSerials(), Range(1005, 1104));
    EXPECT_EQ(G_nEventLogShown, 0u);
}

TEST_F(EventStoreTest, TableAppendsItsRecordsInTableOrder) {
    KX_802_11_EVENT_TABLE table{};
    table.EventCount = 3;
    for (std::uint32_t i = 0; i < 3; ++i) table.Log[i] = Event(500 + i);
    Hold(2, 1);
    AppendEventTable(table);
    EXPECT_EQ(StoredSerials(), (std::vector<std::uint32_t>{0, 1, 500, 501, 502}));
    EXPECT_EQ(G_nEventLogShown, 1u);
}

// The driver's count is never trusted past the ten records the table holds;
// under AddressSanitizer a read past the table would fail this test.
TEST_F(EventStoreTest, TableCountAboveTenTakesOnlyTheTenRecordsItHolds) {
    // Counts just over the limit, far over it and at the top of the 32-bit range all come out as
    // the same ten records.
    for (std::uint32_t reported : {11u, 200u, 0xFFFFFFFFu}) {
        ClearEventStore();
        auto table = std::make_unique<KX_802_11_EVENT_TABLE>();
        table->EventCount = reported;
        for (std::uint32_t i = 0; i < 10; ++i) table->Log[i] = Event(i);
        AppendEventTable(*table);
        EXPECT_EQ(StoredSerials(), Range(0, 9)) << "EventCount " << reported;
    }
}

TEST_F(EventStoreTest, EmptyTableChangesNothing) {
    Hold(7, 4);
    // A value-initialised table has EventCount 0, so the append returns before touching the store.
    KX_802_11_EVENT_TABLE table{};
    AppendEventTable(table);
    EXPECT_EQ(StoredSerials(), Range(0, 6));
    EXPECT_EQ(G_nEventLogShown, 4u);
}

TEST_F(EventStoreTest, ClearEmptiesTheStoreAndResetsTheShownCount) {
    Hold(30, 25);
    ClearEventStore();
    EXPECT_TRUE(G_EventLogArray.empty());
    EXPECT_EQ(G_nEventLogShown, 0u);
}

// The program's notes take places in the store like driver records: they
// count towards the 100, are dropped oldest first with them, and keep their
// kind, so a driver record never turns into a note or back.
TEST_F(EventStoreTest, ProgramNotesCountTowardsTheHundredBesideDriverRecords) {
    // 98 held, plus the note, plus 2 records is 101, so serial 0 goes, shown falls from 98 to 97,
    // and the note sits at index 97.
    Hold(98, 98);
    const ProgramEvent note{RecoveryReason::Resumed, 14};
    AppendProgramEvent(2000, note);
    auto fresh = Events(1000, 2);
    AppendEventRecords(fresh.data(), fresh.size());
    ASSERT_EQ(G_EventLogArray.size(), 100u);
    EXPECT_EQ(G_nEventLogShown, 97u) << "one old record made room";
    EXPECT_EQ(StoredSerials().front(), 1u);
    EXPECT_EQ(G_EventLogArray[97].record.EventTime.dwLowDateTime, 2000u);
    EXPECT_EQ(G_EventLogArray[97].program, note);
    EXPECT_FALSE(G_EventLogArray[98].program.has_value());
    EXPECT_FALSE(G_EventLogArray[99].program.has_value());

    // 97 more driver records push out everything older than the note, then the note.
    auto more = Events(3000, 97);
    // Entries 1-97 sit before the note, so the 97 removed are exactly those, and 97 shown falls to
    // 0.
    AppendEventRecords(more.data(), more.size());
    EXPECT_EQ(G_EventLogArray.front().program, note);
    EXPECT_EQ(G_nEventLogShown, 0u);
    auto last = Events(4000, 1);
    AppendEventRecords(last.data(), last.size());
    for (const EventLogEntry& entry : G_EventLogArray) EXPECT_FALSE(entry.program.has_value());
}

TEST_F(EventStoreTest, ANoteKeepsItsTimeAndLeavesTheDriverFieldsZero) {
    const std::uint64_t fileTime = 0x0123456789ABCDEFull;
    AppendProgramEvent(fileTime, ProgramEvent{RecoveryReason::RadioOn, 3});
    ASSERT_EQ(G_EventLogArray.size(), 1u);
    const EventLogEntry& entry = G_EventLogArray.front();
    // The note's time is split over the two halves and read back whole by EventFileTime.
    EXPECT_EQ(EventFileTime(entry.record), fileTime);
    EXPECT_EQ(entry.record.Event, 0u);
    for (unsigned char byte : entry.record.MacAddress) EXPECT_EQ(byte, 0u);
}

TEST(EventFileTimeTest, JoinsTheTwoHalves) {
    KX_802_11_EVENT_LOG record{};
    record.EventTime.dwLowDateTime = 0x89ABCDEFu;
    record.EventTime.dwHighDateTime = 0x01234567u;
    EXPECT_EQ(EventFileTime(record), 0x0123456789ABCDEFull);
}

}  // namespace
