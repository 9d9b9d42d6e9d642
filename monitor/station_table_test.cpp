/*
 * Checks the station-table helpers against fixed expectations: the model-to-record mapping, the
 * bit fields of the transmit word, the rate text of each mode, station copying and its 32-entry
 * bound, column widths, and the order of driver calls. The rate-text cases need a CHTTable filled
 * by InitTable, while a default-built one shows HT rates as 0. StationQueryTest installs
 * FakeMonitorDriver into its CNvApApi in SetUp. Each case then steers the fake's model and results
 * through its fields and reads back the names of the calls it received.
 */
#include "monitor/station_table.h"

#include <gtest/gtest.h>

#include "monitor/ht_table.h"
#include "monitor/testing/fake_monitor_driver.h"

namespace {

// Mode values placed at bits 14-15; kHtAlso is mode 3, which must read as HT just like mode 2.
constexpr std::uint16_t kCck = 0u << 14;
constexpr std::uint16_t kOfdm = 1u << 14;
constexpr std::uint16_t kHt = 2u << 14;
constexpr std::uint16_t kHtAlso = 3u << 14;
constexpr std::uint16_t kBw40 = 1u << 7;
constexpr std::uint16_t kGi400 = 1u << 8;
// STBC bits, which the rate text must not show.
constexpr std::uint16_t kStbc = 3u << 9;
// Bits 11-13, set together so one word shows all three are ignored.
constexpr std::uint16_t kUnusedBits = 7u << 11;

TEST(StationTable, ModelCodeChoosesTheRecord) {
    const struct {
        int model;
        StationRecord record;
    } cases[] = {
        {-1, StationRecord::None}, {0, StationRecord::None},  {1, StationRecord::None},
        {2, StationRecord::NotHt}, {3, StationRecord::NotHt}, {4, StationRecord::Ht},
        {6, StationRecord::Ht},    {8, StationRecord::Ht},    {9, StationRecord::None},
    };
    // Each range is probed at both ends: 1 and 9 fall just outside, and -1 covers negative codes.
    for (const auto& c : cases) EXPECT_EQ(StationRecordForModel(c.model), c.record) << c.model;
}

TEST(StationTable, DecodesTheTransmitSettingWord) {
    const struct {
        std::uint16_t word;
        TxRateFields fields;
    } cases[] = {
        {0x0000, {0, 0, 0, 0, 0}},
        {0x007F, {127, 0, 0, 0, 0}},
        {0x0080, {0, 1, 0, 0, 0}},
        {0x0100, {0, 0, 1, 0, 0}},
        {0x0600, {0, 0, 0, 3, 0}},
        {0x3800, {0, 0, 0, 0, 0}},  // bits 11-13 carry nothing
        {0x4000, {0, 0, 0, 0, 1}},
        {0xC000, {0, 0, 0, 0, 3}},
        {0xFFFF, {127, 1, 1, 3, 3}},
        {0x8187, {7, 1, 1, 0, 2}},
    };
    // 0x8187 splits as mcs 7 from bits 0-6, bw and gi set from bits 7 and 8, and mode 2 from the
    // top two bits; 0xFFFF shows each field capped at its own width.
    for (const auto& c : cases) {
        const TxRateFields f = DecodeTxRate(c.word);
        EXPECT_EQ(f.mcs, c.fields.mcs) << std::hex << c.word;
        EXPECT_EQ(f.bw, c.fields.bw) << std::hex << c.word;
        EXPECT_EQ(f.gi, c.fields.gi) << std::hex << c.word;
        EXPECT_EQ(f.stbc, c.fields.stbc) << std::hex << c.word;
        EXPECT_EQ(f.mode, c.fields.mode) << std::hex << c.word;
    }
}

// CCK cases cover both index ranges and the unmapped 4 and 12. OFDM cases go past its eight rates
// with 8 and 127. HT cases include mode 3 and a word with STBC and unused bits set, which changes
// only nothing but noise in the text.
TEST(StationTable, RateTextOfEachMode) {
    CHTTable table;
    table.InitTable();
    const struct {
        std::uint16_t word;
        TxMode mode;
        const char* text;
    } cases[] = {
        {kHt | kBw40 | kGi400 | 7, TxMode::Ht, "N: MCS = 7, BW = 40, GI = 400, Rate = 150.00"},
        {kCck | 3, TxMode::Cck, "B: Rate = 11.00"},
        {kOfdm | 7, TxMode::Ofdm, "Rate = 54.00"},
        {kCck | 0, TxMode::Cck, "B: Rate = 1.00"},
        {kCck | 2, TxMode::Cck, "B: Rate = 5.50"},
        {kCck | 8, TxMode::Cck, "B: Rate = 1.00"},
        {kCck | 9, TxMode::Cck, "B: Rate = 2.00"},
        {kCck | 10, TxMode::Cck, "B: Rate = 5.50"},
        {kCck | 11, TxMode::Cck, "B: Rate = 11.00"},
        {kCck | 4, TxMode::Cck, "B: Rate = 0.00"},
        {kCck | 12, TxMode::Cck, "B: Rate = 0.00"},
        {kCck | kBw40 | kGi400 | 1, TxMode::Cck, "B: Rate = 2.00"},  // width and guard mean nothing here
        {kOfdm | 0, TxMode::Ofdm, "Rate = 6.00"},
        {kOfdm | 3, TxMode::Ofdm, "Rate = 18.00"},
        {kOfdm | 8, TxMode::Ofdm, "Rate = 0.00"},
        {kOfdm | 127, TxMode::Ofdm, "Rate = 0.00"},
        {kHt | 0, TxMode::Ht, "N: MCS = 0, BW = 20, GI = 800, Rate = 6.50"},
        {kHt | 32, TxMode::Ht, "N: MCS = 32, BW = 20, GI = 800, Rate = 0.00"},
        {kHt | kBw40 | 33, TxMode::Ht, "N: MCS = 33, BW = 40, GI = 800, Rate = 39.00"},
        {kHt | kGi400 | 8, TxMode::Ht, "N: MCS = 8, BW = 20, GI = 400, Rate = 14.44"},
        {kHt | kGi400 | 13, TxMode::Ht, "N: MCS = 13, BW = 20, GI = 400, Rate = 115.56"},
        {kHt | kBw40 | 127, TxMode::Ht, "N: MCS = 127, BW = 40, GI = 800, Rate = 0.00"},
        {kHtAlso | kBw40 | kGi400 | 7, TxMode::Ht, "N: MCS = 7, BW = 40, GI = 400, Rate = 150.00"},
        {kHt | kStbc | kUnusedBits | kBw40 | 15, TxMode::Ht, "N: MCS = 15, BW = 40, GI = 800, Rate = 270.00"},
    };
    for (const auto& c : cases) {
        const TxRateText rate = DescribeTxRate(c.word, table);
        EXPECT_EQ(rate.text, c.text) << std::hex << c.word;
        EXPECT_EQ(rate.mode, c.mode) << std::hex << c.word;
    }
}

// The table is not filled, so GetRate fails and the rate falls to 0 while the MCS, width and guard
// text still show.
TEST(StationTable, HtRateIsZeroWhileTheTableIsEmpty) {
    const CHTTable empty;
    EXPECT_EQ(DescribeTxRate(kHt | 7, empty).text, "N: MCS = 7, BW = 20, GI = 800, Rate = 0.00");
}

// Fills all 32 slots whatever count says, so the bound tests can tell if a slot past count is
// read. Slot i has last MAC byte i, AssocId i+1, PowerSave i % 3 and an HT word with MCS i.
KX_802_11_MAC_TABLE TableWith(std::uint32_t count) {
    KX_802_11_MAC_TABLE table{};
    table.EntryCount = count;
    for (unsigned i = 0; i < 32; ++i) {
        KX_802_11_MAC_ENTRY& e = table.Entry[i];
        const unsigned char address[6] = {0x00, 0xA0, 0xC9, 0xFF, 0x12, static_cast<unsigned char>(i)};
        std::copy(std::begin(address), std::end(address), e.MacAddress);
        e.AssocId = static_cast<unsigned char>(i + 1);
        e.PowerSave = static_cast<unsigned char>(i % 3);
        e.TxRate = static_cast<std::uint16_t>(kHt | i);
    }
    return table;
}

TEST(StationTable, EntriesOfThe11nRecord) {
    // Only three of the 32 filled slots come back.
    const std::vector<StationEntry> stations = StationEntries(TableWith(3));
    ASSERT_EQ(stations.size(), 3u);
    EXPECT_EQ(FormatMacAddress(stations[2].mac.data()), "00-A0-C9-FF-12-02");
    EXPECT_EQ(stations[2].assocId, 3u);
    EXPECT_FALSE(stations[0].powerSave);
    EXPECT_TRUE(stations[1].powerSave);
    EXPECT_TRUE(stations[2].powerSave);  // 2 counts as power save as well as 1
    ASSERT_TRUE(stations[1].txRate.has_value());
    // The 802.11n record's word is copied unchanged.
    EXPECT_EQ(*stations[1].txRate, kHt | 1);
}

TEST(StationTable, EntriesOfTheRecordWithout11n) {
    KX_802_11_MAC_TABLE_NOT_11N table{};
    table.EntryCount = 2;
    // Fields go in the order MAC, AssocId, PowerSave; slot 0 stays zeroed.
    table.Entry[1] = {{0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x7F}, 200, 255};
    const std::vector<StationEntry> stations = StationEntries(table);
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(FormatMacAddress(stations[1].mac.data()), "DE-AD-BE-EF-00-7F");
    EXPECT_EQ(stations[1].assocId, 200u);
    EXPECT_TRUE(stations[1].powerSave);
    // The record without 802.11n gives no transmit word.
    EXPECT_FALSE(stations[1].txRate.has_value());
    EXPECT_EQ(FormatMacAddress(stations[0].mac.data()), "00-00-00-00-00-00");
}

TEST(StationTable, CountsBeyondTheRecordStopAtItsLastSlot) {
    // 0xFFFFFFFF is the largest count the field holds; both record types must stop at 32.
    for (std::uint32_t count : {0u, 1u, 31u, 32u, 33u, 1000u, 0xFFFFFFFFu}) {
        const std::vector<StationEntry> stations = StationEntries(TableWith(count));
        EXPECT_EQ(stations.size(), std::min<std::size_t>(count, 32)) << count;
        KX_802_11_MAC_TABLE_NOT_11N plain{};
        plain.EntryCount = count;
        EXPECT_EQ(StationEntries(plain).size(), std::min<std::size_t>(count, 32)) << count;
    }
    const std::vector<StationEntry> full = StationEntries(TableWith(40));
    // With count 40 the last station is slot 31, whose final MAC byte prints as 1F.
    EXPECT_EQ(FormatMacAddress(full.back().mac.data()), "00-A0-C9-FF-12-1F");
}

TEST(StationTable, ColumnWidthsFollowTheListWidth) {
    const struct {
        int width;
        std::array<int, 4> columns;
    } cases[] = {
        {0, {0, 0, 0, 0}},
        {5, {0, 0, 0, 0}},
        {6, {2, 0, 0, 6}},
        {400, {145, 52, 52, 429}},   // 66 x f
        {526, {191, 69, 69, 565}},   // 87 x f
        {600, {220, 80, 80, 650}},   // products that land on whole numbers stay whole
    };
    for (const auto& c : cases) EXPECT_EQ(StationColumnWidths(c.width), c.columns) << c.width;
}

class StationQueryTest : public ::testing::Test {
protected:
    // Install ties the fake to api before each test; the fixture owns both, so they live as long
    // as the test.
    void SetUp() override { driver.Install(api); }
    FakeMonitorDriver driver;
    CNvApApi api;
};

TEST_F(StationQueryTest, ModelCodeChoosesTheQuery) {
    // One station is added whose copy shows whether the chosen query carried txRate.
    driver.AddStation({1, 2, 3, 4, 5, 6}, 1, 0, kOfdm | 7);
    const struct {
        int modelResult;
        int model;
        StationRecord record;
        const char* query;
    } cases[] = {
        {1, 2, StationRecord::NotHt, "NVAP_QueryMacTableNOT_11N"},
        {1, 3, StationRecord::NotHt, "NVAP_QueryMacTableNOT_11N"},
        {1, 4, StationRecord::Ht, "NVAP_QueryMacTable"},
        {1, 8, StationRecord::Ht, "NVAP_QueryMacTable"},
        {1, 1, StationRecord::None, nullptr},
        {1, 9, StationRecord::None, nullptr},
        {0, 4, StationRecord::None, nullptr},  // the model query failed
    };
    for (const auto& c : cases) {
        // Calls are cleared for each case so each expectation sees only that case's sequence.
        driver.calls.clear();
        driver.modelResult = c.modelResult;
        driver.model = c.model;
        const StationTableQuery query = QueryStationTable(api);
        EXPECT_EQ(query.record, c.record) << c.model;
        if (c.query) {
            // The model is asked first, then only the query that matches the record.
            EXPECT_EQ(driver.calls, (std::vector<std::string>{"NVAP_GetCurrentDeviceModel", c.query})) << c.model;
            EXPECT_EQ(query.successByte, 1);
            ASSERT_EQ(query.stations.size(), 1u);
            // Only the Ht record fills txRate.
            EXPECT_EQ(query.stations[0].txRate.has_value(), c.record == StationRecord::Ht);
        } else {
            // Without a known model only the model query is made and no stations return. This
            // includes the case where that query fails with model 4 set.
            EXPECT_EQ(driver.calls, std::vector<std::string>{"NVAP_GetCurrentDeviceModel"}) << c.model;
            EXPECT_TRUE(query.stations.empty());
        }
    }
}

TEST_F(StationQueryTest, OnlyTheLowByteOfTheResultCounts) {
    driver.AddStation({1, 2, 3, 4, 5, 6}, 1, 0, 0);
    const struct {
        int result;
        int successByte;
    } cases[] = {{1, 1}, {0x100, 0}, {0x1FF, 0xFF}, {-256, 0}, {0, 0}};
    // 0x100 and -256 both have a zero low byte, so they count as failure and copy no station;
    // 0x1FF counts, with byte 0xFF.
    for (const auto& c : cases) {
        driver.macTableResult = c.result;
        const StationTableQuery query = QueryStationTable(api);
        EXPECT_EQ(query.successByte, c.successByte) << c.result;
        // Stations appear exactly when the low byte is nonzero.
        EXPECT_EQ(query.stations.size(), c.successByte ? 1u : 0u) << c.result;
    }
}

}  // namespace
