/*
 * Tests the row functions on hand-built status records. Counters are written by byte offset into a
 * zero-initialized record, so each test controls every field that a row can read. Distinct values,
 * plus different values in the fields next to the counters, catch a row that reads the wrong
 * field. Further cases cover the counter widths, sign handling, the operating-system generation
 * switch and the reset texts.
 */
#include "monitor/statistic_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/settings.h"

namespace {

// Counters are placed by byte offset, as the driver writes them.
void Put64(AP_WLAN_STATUS& status, std::size_t offset, std::uint64_t value) {
    // memcpy writes at any offset without regard to the field's type or alignment; offset plus the
    // value's size must stay inside the record.
    std::memcpy(reinterpret_cast<unsigned char*>(&status) + offset, &value, sizeof value);
}
void Put32(AP_WLAN_STATUS& status, std::size_t offset, std::uint32_t value) {
    std::memcpy(reinterpret_cast<unsigned char*>(&status) + offset, &value, sizeof value);
}

ProgramSettings Rts(bool success, bool failure) {
    ProgramSettings settings;
    settings.rtsSuccessCount = success;
    settings.rtsFailureCount = failure;
    return settings;
}

// Every counter distinct, so a row reading the wrong field shows it.
AP_WLAN_STATUS DistinctCounters() {
    // Zero-initialized, so any field not set here reads 0.
    AP_WLAN_STATUS status{};
    Put64(status, 224, 1001);
    Put64(status, 240, 1002);
    Put64(status, 248, 1003);
    Put64(status, 264, 1004);
    Put64(status, 272, 1005);
    Put64(status, 288, 1006);
    Put64(status, 312, 1007);
    Put64(status, 416, 1008);
    Put32(status, 424, 1009);
    Put32(status, 428, 1010);
    // Neighbours the page must not read.
    Put64(status, 232, 9991);
    Put64(status, 256, 9992);
    Put64(status, 280, 9993);
    Put64(status, 296, 9994);
    Put64(status, 304, 9995);
    return status;
}

// Generations 10 and 11 read the 64-bit received counter (1008), and 9 and 0 read the 32-bit one
// (1009). The four setting combinations cover each RTS row on and off.
TEST(StatisticRows, EachRowReadsItsCounter) {
    const struct {
        int winOS;
        ProgramSettings settings;
        StatisticTexts texts;
    } cases[] = {
        {10, Rts(true, true), {"1001", "1002", "1003", "1004", "1005", "1008", "1007", "1010", "1006"}},
        {11, Rts(false, false), {"1001", "1002", "1003", "", "", "1008", "1007", "1010", "1006"}},
        {9, Rts(true, false), {"1001", "1002", "1003", "1004", "", "1009", "1007", "1010", "1006"}},
        {0, Rts(false, true), {"1001", "1002", "1003", "", "1005", "1009", "1007", "1010", "1006"}},
    };
    for (const auto& c : cases) EXPECT_EQ(StatisticValueTexts(DistinctCounters(), c.winOS, c.settings), c.texts) << c.winOS;
}

TEST(StatisticRows, CounterWidthsAndSigns) {
    AP_WLAN_STATUS status{};
    // The 64-bit counters print signed, so this all-ones value gives "-1".
    Put64(status, 224, 0xFFFFFFFFFFFFFFFFull);  // top bit set: shown signed
    Put64(status, 240, 0x8000000000000000ull);
    Put64(status, 248, 4294967296ull);          // past 32 bits
    Put64(status, 264, 0x7FFFFFFFFFFFFFFFull);
    Put64(status, 416, 4294967296ull);          // only the low 32 bits are shown
    Put32(status, 424, 4294967295u);            // unsigned
    Put32(status, 428, 2147483648u);
    Put64(status, 312, 4294967295ull);
    // Generation 10 with only the RTS success row on.
    const StatisticTexts onNewSystems = StatisticValueTexts(status, 10, Rts(true, false));
    EXPECT_EQ(onNewSystems[kRowTxOk], "-1");
    EXPECT_EQ(onNewSystems[kRowTxFailed], "-9223372036854775808");
    EXPECT_EQ(onNewSystems[kRowTxRetried], "4294967296");
    EXPECT_EQ(onNewSystems[kRowRtsSuccess], "9223372036854775807");
    // The 64-bit received count is 2^32, whose low 32 bits are 0.
    EXPECT_EQ(onNewSystems[kRowRxOk], "0");
    // A 32-bit counter with its top bit set still prints unsigned.
    EXPECT_EQ(onNewSystems[kRowRxDropped], "2147483648");
    EXPECT_EQ(onNewSystems[kRowRxCrcError], "4294967295");
    // Below generation 10 the 32-bit received counter is read, so its maximum prints in full.
    EXPECT_EQ(StatisticValueTexts(status, 9, Rts(false, false))[kRowRxOk], "4294967295");

    Put64(status, 416, 0x1234567890ull);
    EXPECT_EQ(StatisticValueTexts(status, 10, Rts(false, false))[kRowRxOk], "878082192");  // 0x34567890
}

// With every row on and a zeroed record, StatisticValueTexts yields "0" for all nine rows, just as
// a reset does.
TEST(StatisticRows, AZeroedRecordShowsZeroInEveryPresentRow) {
    const StatisticTexts texts = StatisticValueTexts(AP_WLAN_STATUS{}, 10, Rts(true, true));
    for (const std::string& text : texts) EXPECT_EQ(text, "0");
}

TEST(StatisticRows, ResetShowsZeroInThePresentRowsOnly) {
    const struct {
        ProgramSettings settings;
        StatisticTexts texts;
    } cases[] = {
        {Rts(false, false), {"0", "0", "0", "", "", "0", "0", "0", "0"}},
        {Rts(true, false), {"0", "0", "0", "0", "", "0", "0", "0", "0"}},
        {Rts(false, true), {"0", "0", "0", "", "0", "0", "0", "0", "0"}},
        {Rts(true, true), {"0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    };
    // The presence checks tie StatisticRowPresent to the same settings that decide the reset
    // texts.
    for (const auto& c : cases) {
        EXPECT_EQ(StatisticResetTexts(c.settings), c.texts);
        EXPECT_EQ(StatisticRowPresent(kRowRtsSuccess, c.settings), c.settings.rtsSuccessCount);
        EXPECT_EQ(StatisticRowPresent(kRowRtsFailure, c.settings), c.settings.rtsFailureCount);
        EXPECT_TRUE(StatisticRowPresent(kRowRxDuplicate, c.settings));
    }
}

}  // namespace
