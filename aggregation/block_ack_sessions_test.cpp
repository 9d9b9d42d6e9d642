/*
 * Checks the session helpers against hand-built driver entries: which entries become rows and what
 * their cells read, column widths as truncated fractions, the stations a delete dialog offers, and
 * the exact bytes of each request record.
 */
#include "aggregation/block_ack_sessions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using Cells = std::array<std::string, 9>;

// Builds an entry whose address differs only in its last byte. TidValue[n] is 10n + 1 so each cell
// is predictable (TID 2 reads 21, TID 7 reads 71), and TidSlot holds a value that no cell may
// show.
KX_802_11_BLOCK_ACK_ENTRY Entry(unsigned char last, unsigned char bitmap) {
    KX_802_11_BLOCK_ACK_ENTRY entry{};
    const unsigned char mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last};
    std::memcpy(entry.MacAddress, mac, 6);
    entry.TidBitmap = bitmap;
    for (int tid = 0; tid < 8; ++tid) {
        entry.TidValue[tid] = static_cast<unsigned char>(10 * tid + 1);
        entry.TidSlot[tid].Value = 0xBEEF;  // never shown
    }
    return entry;
}

// Drops the stations so whole rows of text compare in one expectation.
std::vector<Cells> CellsOf(const std::vector<BlockAckRow>& rows) {
    std::vector<Cells> cells;
    for (const BlockAckRow& row : rows) cells.push_back(row.cells);
    return cells;
}

// Entry 0 has an empty bitmap and is skipped, entry 1 (0x05) fills TIDs 0 and 2, and entry 2
// (0x80) fills TID 7. The count of 2 is then reached, so entry 3 never becomes a row.
TEST(SessionRows, SkipEmptyBitmapsAndStopAtTheCount) {
    KX_802_11_BLOCK_ACK_TABLE table{};
    table.Originator[0] = Entry(0x01, 0x00);
    table.Originator[1] = Entry(0x02, 0x05);
    table.Originator[2] = Entry(0x03, 0x80);
    table.Originator[3] = Entry(0x04, 0xFF);  // beyond the count

    const std::vector<BlockAckRow> rows = SessionRows(table.Originator, 2);
    const std::vector<Cells> expected = {
        {"00-1A-2B-3C-4D-02", "1", "-", "21", "-", "-", "-", "-", "-"},
        {"00-1A-2B-3C-4D-03", "-", "-", "-", "-", "-", "-", "-", "71"},
    };
    EXPECT_EQ(CellsOf(rows), expected);
    // Asserted before indexing, so a short result fails here instead of reading past the vector.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].station, (MacAddress{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x02}));
    EXPECT_EQ(rows[1].station, (MacAddress{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x03}));
}

TEST(SessionRows, CountsThatDoNotMatchTheEntries) {
    KX_802_11_BLOCK_ACK_TABLE table{};
    // Only entries 5 and 31 are non-empty, so entry 31 is the last one the walk can reach.
    table.Recipient[5] = Entry(0x05, 0x01);
    table.Recipient[31] = Entry(0x1F, 0x02);
    const struct {
        unsigned count;
        std::vector<unsigned char> lastBytes;
    } cases[] = {
        {0, {}},              // an empty table, whatever the entries hold
        {1, {0x05}},          // stops at the count
        {2, {0x05, 0x1F}},    // the last entry is reached
        {255, {0x05, 0x1F}},  // a count above 32 never reads past the entries
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> lastBytes;
        for (const BlockAckRow& row : SessionRows(table.Recipient, c.count)) lastBytes.push_back(row.station[5]);
        EXPECT_EQ(lastBytes, c.lastBytes) << "count " << c.count;
    }
}

// Bitmap 0x03 shows TIDs 0 and 1. The values 0 and 255 are the two ends of a byte's range, and the
// address byte 0xFF prints as upper-case FF.
TEST(SessionRows, ValuesAreUnsignedDecimal) {
    KX_802_11_BLOCK_ACK_ENTRY entries[32]{};
    entries[0] = Entry(0xFF, 0x03);
    entries[0].TidValue[0] = 0;
    entries[0].TidValue[1] = 255;
    const std::vector<BlockAckRow> rows = SessionRows(entries, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[0], "00-1A-2B-3C-4D-FF");
    EXPECT_EQ(rows[0].cells[1], "0");
    EXPECT_EQ(rows[0].cells[2], "255");
}

// 400 x 33 / 100 = 132 and 400 x 8 / 100 = 32; at width 10 the 0.08 share truncates to 0.
TEST(SessionColumns, TitlesAndWidthsAsFractionsOfTheList) {
    const struct {
        int width;
        std::vector<int> widths;
    } cases[] = {
        {400, {132, 48, 32, 32, 32, 32, 32, 32, 32}},
        {517, {170, 62, 41, 41, 41, 41, 41, 41, 41}},
        {10, {3, 1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<int> widths;
        for (const ListColumn& column : SessionColumns(c.width, "MAC Address")) widths.push_back(column.width);
        EXPECT_EQ(widths, c.widths) << "list width " << c.width;
    }
    std::vector<std::string> titles;
    for (const ListColumn& column : SessionColumns(400, "MAC Address")) titles.push_back(column.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"MAC Address", "TID=0", "1", "2", "3", "4", "5", "6", "7"}));

    EXPECT_EQ(StationColumn(300).title, "BSSID");
    EXPECT_EQ(StationColumn(300).width, 270);
    // 251 x 90 = 22590, truncated to 225.
    EXPECT_EQ(StationColumn(251).width, 225);
}

TEST(DialogStations, DeletableStationsSkipAllZeroAddresses) {
    const MacAddress a{0x02, 0, 0, 0, 0, 0x01};
    const MacAddress zero{};
    const MacAddress b{0, 0, 0, 0, 0, 0x01};
    // Zero addresses are dropped wherever they sit and the rest keep their order; b, with one
    // nonzero byte, stays.
    EXPECT_EQ(DeletableStations({zero, a, zero, b}), (std::vector<MacAddress>{a, b}));
    EXPECT_TRUE(DeletableStations({zero}).empty());
}

// Copies the record's raw bytes so the layout is checked byte by byte: recipient flag, six address
// bytes, TID, window size, then zeros.
std::array<unsigned char, 14> BytesOf(const KX_802_11_BA_SESSION_REQUEST& request) {
    std::array<unsigned char, 14> bytes{};
    std::memcpy(bytes.data(), &request, sizeof request);
    return bytes;
}

TEST(SessionRequests, EachButtonsBytes) {
    const MacAddress station{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    const struct {
        const char* what;
        KX_802_11_BA_SESSION_REQUEST request;
        std::array<unsigned char, 14> bytes;
    } cases[] = {
        {"originator ADD", AddSessionRequest(station, 5, 32),
         {0, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 5, 32, 0, 0, 0, 0, 0}},
        {"ADD with window 300 sends 44", AddSessionRequest(station, 7, 300),
         {0, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 7, 44, 0, 0, 0, 0, 0}},
        {"ADD with window 0x1FF", AddSessionRequest(station, 0, 0x1FF),
         {0, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0, 0xFF, 0, 0, 0, 0, 0}},
        {"originator DELETE", TeardownRequest(BlockAckDirection::Originator, station, 3),
         {0, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 3, 0, 0, 0, 0, 0, 0}},
        {"recipient DELETE", TeardownRequest(BlockAckDirection::Recipient, station, 6),
         {1, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 6, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(BytesOf(c.request), c.bytes) << c.what;
}

}  // namespace
