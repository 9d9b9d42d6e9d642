/*
 * Checks CHTTable against the 802.11n rate rule: 132 entries, which are 32 MCS values for each
 * width and guard interval plus MCS 32 and 33 at 40 MHz only. Rule rates are the per-stream base
 * times the stream count, raised by 10/9 for the 400 ns guard and rounded to one decimal. The
 * exception is the seven two-stream 20 MHz short-guard values, which are kept with three decimals.
 */
#include "monitor/ht_table.h"

#include <gtest/gtest.h>

namespace {

CHTTable FilledTable() {
    CHTTable table;
    table.InitTable();
    return table;
}

struct RateCase {
    int bandwidth;
    int guardInterval;
    int mcs;
    double rate;
};

void ExpectRates(const CHTTable& table, std::initializer_list<RateCase> cases) {
    for (const RateCase& c : cases) {
        // -1 is never a table rate, so a failed lookup that left it unchanged would fail the
        // equality.
        double rate = -1.0;
        EXPECT_TRUE(table.GetRate(c.bandwidth, c.guardInterval, c.mcs, rate))
            << c.bandwidth << "," << c.guardInterval << "," << c.mcs;
        EXPECT_DOUBLE_EQ(rate, c.rate) << c.bandwidth << "," << c.guardInterval << "," << c.mcs;
    }
}

TEST(HTTable, KeysNameWidthGuardIntervalAndMcs) {
    EXPECT_EQ(CHTTable::Key(0, 0, 0), "20,800,0");
    EXPECT_EQ(CHTTable::Key(1, 1, 15), "40,400,15");
    EXPECT_EQ(CHTTable::Key(7, 2, 32), "40,800,32");  // any non-zero width is 40, any guard but 1 is 800
    EXPECT_EQ(CHTTable::Key(0, 1, -3), "20,400,-3");
}

TEST(HTTable, HoldsEveryWidthGuardIntervalAndMcsOnce) {
    const CHTTable table = FilledTable();
    EXPECT_EQ(table.Size(), 132u);
    for (int bandwidth : {0, 1}) {
        for (int guardInterval : {0, 1}) {
            // 40 MHz adds MCS 32 and 33, hence 34; 2 x 32 + 2 x 34 = 132.
            const int mcsCount = bandwidth == 0 ? 32 : 34;
            for (int mcs = 0; mcs < mcsCount; ++mcs) {
                double rate = 0.0;
                EXPECT_TRUE(table.GetRate(bandwidth, guardInterval, mcs, rate)) << CHTTable::Key(bandwidth, guardInterval, mcs);
                EXPECT_GT(rate, 0.0) << CHTTable::Key(bandwidth, guardInterval, mcs);
            }
        }
    }
}

TEST(HTTable, RatesFollowTheHtRuleWithOneDecimal) {
    const CHTTable table = FilledTable();
    // {0,1,31} is 65 x 4 = 260, times 10/9 is 288.89, listed as 288.9; {0,1,21} is MCS 5 with
    // three streams, 52 x 3 = 156, or 173.3 with the short guard.
    ExpectRates(table, {
        {0, 0, 0, 6.5}, {0, 0, 7, 65.0}, {0, 0, 31, 260.0}, {0, 1, 31, 288.9}, {1, 0, 7, 135.0},
        {1, 0, 31, 540.0}, {1, 1, 31, 600.0}, {0, 1, 22, 195.0}, {1, 1, 15, 300.0}, {0, 1, 14, 130.0},
        // 20 MHz, 400 ns, one stream
        {0, 1, 0, 7.2}, {0, 1, 1, 14.4}, {0, 1, 2, 21.7}, {0, 1, 3, 28.9},
        {0, 1, 4, 43.3}, {0, 1, 5, 57.8}, {0, 1, 6, 65.0}, {0, 1, 7, 72.2},
        // 40 MHz, 400 ns, one stream
        {1, 1, 0, 15.0}, {1, 1, 1, 30.0}, {1, 1, 2, 45.0}, {1, 1, 3, 60.0},
        {1, 1, 4, 90.0}, {1, 1, 5, 120.0}, {1, 1, 6, 135.0}, {1, 1, 7, 150.0},
        // 40 MHz, 800 ns, one stream
        {1, 0, 0, 13.5}, {1, 0, 3, 54.0}, {1, 0, 6, 121.5},
        // two to four streams
        {0, 0, 8, 13.0}, {0, 0, 17, 39.0}, {1, 0, 23, 405.0}, {0, 1, 20, 130.0}, {0, 1, 21, 173.3}, {0, 1, 23, 216.7},
    });
}

TEST(HTTable, TwentyMegahertzShortGuardKeepsThreeDecimalsForTwoStreams) {
    const CHTTable table = FilledTable();
    // These come from the listed values, which InitTable places before the rule's values and
    // emplace does not overwrite; MCS 14 is not listed and keeps the rule's 130.0.
    ExpectRates(table, {
        {0, 1, 8, 14.444}, {0, 1, 9, 28.889}, {0, 1, 10, 43.333}, {0, 1, 11, 57.778},
        {0, 1, 12, 86.667}, {0, 1, 13, 115.556}, {0, 1, 15, 144.444},
    });
}

TEST(HTTable, McsThirtyTwoAndThirtyThreeExistOnlyAtFortyMegahertz) {
    const CHTTable table = FilledTable();
    // Width 5 counts as 40 MHz, so it reaches the 40 MHz MCS 32 entry.
    ExpectRates(table, {{1, 0, 32, 6.0}, {1, 1, 32, 6.7}, {1, 0, 33, 39.0}, {1, 1, 33, 43.3}, {5, 0, 32, 6.0}});
}

TEST(HTTable, GuardIntervalOtherThanOneCountsAsLong) {
    const CHTTable table = FilledTable();
    ExpectRates(table, {{0, 2, 7, 65.0}, {0, -1, 7, 65.0}, {1, 2, 33, 39.0}});
}

TEST(HTTable, MissesReturnFalseAndLeaveTheRateAlone) {
    const CHTTable table = FilledTable();
    // MCS 32 at 20 MHz is refused before the lookup; MCS 33 at 20 MHz, MCS 34, MCS 127 and
    // negative values have no key at all.
    const RateCase misses[] = {
        {0, 0, 32, 0}, {0, 1, 32, 0}, {0, 0, 33, 0}, {0, 1, 33, 0}, {0, 2, 32, 0},
        {1, 0, 34, 0}, {1, 1, 127, 0}, {0, 0, -1, 0}, {1, 1, -32, 0},
    };
    for (const RateCase& c : misses) {
        double rate = 123.25;
        EXPECT_FALSE(table.GetRate(c.bandwidth, c.guardInterval, c.mcs, rate)) << c.bandwidth << "," << c.guardInterval << "," << c.mcs;
        EXPECT_EQ(rate, 123.25);
    }
}

TEST(HTTable, EmptyUntilFilledAndASecondFillChangesNothing) {
    CHTTable table;
    double rate = 1.5;
    EXPECT_FALSE(table.GetRate(0, 0, 0, rate));
    EXPECT_EQ(rate, 1.5);
    table.InitTable();
    // The second fill finds every key present and inserts nothing.
    table.InitTable();
    EXPECT_EQ(table.Size(), 132u);
    ExpectRates(table, {{0, 1, 8, 14.444}, {0, 0, 0, 6.5}});
}

}  // namespace
