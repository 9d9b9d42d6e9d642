/*
 * Checks the event log's column formatters against an in-memory platform and hand-made texts. The
 * cases cover local times across offsets and calendar edges, the message for each driver event
 * code, the downtime steps, the program's recovery notes, and texts edited so they ask for other
 * arguments.
 */
#include "monitor/event_log_format.h"

#include <gtest/gtest.h>

#include "platform/memory/memory_platform.h"

namespace {

// Splits a 64-bit stamp into the record's low and high 32-bit halves.
KX_802_11_EVENT_LOG EventAt(unsigned long long fileTime) {
    KX_802_11_EVENT_LOG record{};
    record.EventTime.dwLowDateTime = static_cast<std::uint32_t>(fileTime);
    record.EventTime.dwHighDateTime = static_cast<std::uint32_t>(fileTime >> 32);
    return record;
}

// Installs an in-memory platform whose time zone each case chooses.
class EventTimeTest : public ::testing::Test {
protected:
    // The time formatter reads the current platform, so it is installed before each case and
    // cleared after.
    void SetUp() override { zelvin::SetCurrentPlatform(&platform_); }
    void TearDown() override { zelvin::SetCurrentPlatform(nullptr); }
    zelvin::MemoryPlatform platform_;
};

struct TimeCase {
    unsigned long long fileTime;
    int64_t utcOffsetSeconds;
    const char* expected;
};

TEST_F(EventTimeTest, ShowsTheStampInLocalTime) {
    // The same stamp under three offsets, then stamps where the offset crosses a day, a leap day
    // or a year; one second east is enough to reach 2000.
    const TimeCase cases[] = {
        {134170743670000000ull, 0, "2026 / 03 / 04 - 05 : 06 : 07"},            // 2026-03-04 05:06:07 UTC
        {134170743670000000ull, 2 * 3600, "2026 / 03 / 04 - 07 : 06 : 07"},     // east of UTC
        {134170743670000000ull, -6 * 3600, "2026 / 03 / 03 - 23 : 06 : 07"},    // west, back across midnight
        {133537266000000000ull, -3600, "2024 / 02 / 29 - 23 : 30 : 00"},        // into a leap day
        {125911583990000000ull, 1, "2000 / 01 / 01 - 00 : 00 : 00"},            // across a new year
        {0ull, 0, "1601 / 01 / 01 - 00 : 00 : 00"},                             // the epoch itself
    };
    for (const TimeCase& c : cases) {
        platform_.utcOffsetSeconds = c.utcOffsetSeconds;
        EXPECT_EQ(FormatEventTime(EventAt(c.fileTime)), c.expected)
            << "stamp " << c.fileTime << " offset " << c.utcOffsetSeconds;
    }
}

TEST_F(EventTimeTest, AStampPastTheCalendarGivesAnEmptyTime) {
    // All 64 bits set is past what the platform converts, and the formatter reports that as an
    // empty string.
    EXPECT_EQ(FormatEventTime(EventAt(0xFFFFFFFFFFFFFFFFull)), "");
}

TEST(EventMessageTest, CodeDecidesTheMessageColumn) {
    // Codes 0 to 5 index the six texts. Only code 0 goes without the address, and 6 or 0xFFFF give
    // an empty string.
    const EventMessageTexts texts = {"started", "joined", "left", "refused", "timed out", "rekeyed"};
    KX_802_11_EVENT_LOG record{};
    const unsigned char mac[6] = {0x00, 0x1A, 0x2B, 0xC3, 0xD4, 0xEF};
    std::copy(mac, mac + 6, record.MacAddress);

    struct {
        std::uint16_t code;
        const char* expected;
    } const cases[] = {
        {0, "started"},
        {1, " 00-1A-2B-C3-D4-EF joined"},
        {3, " 00-1A-2B-C3-D4-EF refused"},
        {5, " 00-1A-2B-C3-D4-EF rekeyed"},
        {6, ""},
        {0xFFFF, ""},
    };
    for (const auto& c : cases) {
        record.Event = c.code;
        EXPECT_EQ(FormatEventMessage(record, texts), c.expected) << "code " << c.code;
    }
}

// Five reason texts in RecoveryReason order, each with one %s for the downtime, then the three
// downtime formats.
RecoveryTexts EnglishLikeRecoveryTexts() {
    RecoveryTexts texts;
    texts.reasons = {"back after the adapter returned (down %s)", "back after sleep (down %s)",
                     "up once the driver was ready (down %s)", "back after the configuration was lost (down %s)",
                     "back after the radio came on (down %s)"};
    texts.seconds = "%d s";
    texts.minutes = "%d min %d s";
    texts.hours = "%d h %d min";
    return texts;
}

TEST(DowntimeTest, SecondsThenMinutesThenHours) {
    const RecoveryTexts texts = EnglishLikeRecoveryTexts();
    const struct {
        std::uint32_t seconds;
        const char* expected;
    } cases[] = {
        {0, "0 s"},          {14, "14 s"},          {59, "59 s"},          {60, "1 min 0 s"},
        {125, "2 min 5 s"},  {3599, "59 min 59 s"}, {3600, "1 h 0 min"},   {3 * 3600 + 7 * 60 + 59, "3 h 7 min"},
        {0xFFFFFFFFu, "1193046 h 28 min"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDowntime(c.seconds, texts), c.expected) << c.seconds;
}

TEST(ProgramEventMessageTest, EachReasonHasItsOwnTextWithTheTimeDown) {
    const RecoveryTexts texts = EnglishLikeRecoveryTexts();
    const struct {
        RecoveryReason reason;
        std::uint32_t seconds;
        const char* expected;
    } cases[] = {
        {RecoveryReason::AdapterReturned, 14, "back after the adapter returned (down 14 s)"},
        {RecoveryReason::Resumed, 7260, "back after sleep (down 2 h 1 min)"},
        {RecoveryReason::DriverLate, 5, "up once the driver was ready (down 5 s)"},
        {RecoveryReason::ConfigurationLost, 2, "back after the configuration was lost (down 2 s)"},
        {RecoveryReason::RadioOn, 61, "back after the radio came on (down 1 min 1 s)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatProgramEventMessage(ProgramEvent{c.reason, c.seconds}, texts), c.expected);
    }
}

// The texts come from a language file a user may edit: a reason that asks
// for something else than the one text, or a duration that asks for a text,
// is shown as written and never formatted with what was not passed.
TEST(ProgramEventMessageTest, EditedTextsThatAskForOtherArgumentsAreShownAsWritten) {
    RecoveryTexts texts = EnglishLikeRecoveryTexts();
    // The reason asks for %d and %n, and the seconds format asks for %s, so neither matches what
    // is passed. The first case shows the reason as written; in the second, the unformatted
    // seconds text fills the Resumed reason's %s.
    texts.reasons[0] = "back %d %s %n";
    texts.seconds = "%s seconds";
    EXPECT_EQ(FormatProgramEventMessage(ProgramEvent{RecoveryReason::AdapterReturned, 4}, texts), "back %d %s %n");
    EXPECT_EQ(FormatProgramEventMessage(ProgramEvent{RecoveryReason::Resumed, 4}, texts),
              "back after sleep (down %s seconds)");
}

// A note beside driver records: the notes speak by their reason, the driver
// records by their code exactly as before, whatever the notes hold.
TEST(EntryMessageTest, NotesAndDriverRecordsEachKeepTheirOwnMessages) {
    const EventMessageTexts driverTexts = {"started", "joined", "left", "refused", "timed out", "rekeyed"};
    const RecoveryTexts recoveryTexts = EnglishLikeRecoveryTexts();
    KX_802_11_EVENT_LOG record{};
    record.Event = 1;
    record.MacAddress[5] = 0x42;
    EXPECT_EQ(FormatEntryMessage(EventLogEntry(record), driverTexts, recoveryTexts), " 00-00-00-00-00-42 joined");
    // Codes 6 and 0xFFFF stay empty as driver records, and the note takes its text from the
    // recovery texts alone.
    record.Event = 6;
    EXPECT_EQ(FormatEntryMessage(EventLogEntry(record), driverTexts, recoveryTexts), "");
    record.Event = 0xFFFF;
    EXPECT_EQ(FormatEntryMessage(EventLogEntry(record), driverTexts, recoveryTexts), "");
    const EventLogEntry note(1234, ProgramEvent{RecoveryReason::RadioOn, 9});
    EXPECT_EQ(FormatEntryMessage(note, driverTexts, recoveryTexts), "back after the radio came on (down 9 s)");
}

}  // namespace
