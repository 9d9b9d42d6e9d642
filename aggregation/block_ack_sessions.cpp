/*
 * Turns the driver's block-ack table into display rows, and builds the column layouts and session
 * requests that the page and its dialogs use. SessionRows hands each entry with a nonzero TID
 * bitmap to RowOf. Fraction works out every column width. AddSessionRequest starts from
 * TeardownRequest's zeroed originator record and adds the window size.
 */
#include "aggregation/block_ack_sessions.h"

#include <algorithm>
#include <cstring>

#include "monitor/station_table.h"

MacAddress ToMacAddress(const unsigned char (&bytes)[6]) {
    MacAddress mac{};
    std::memcpy(mac.data(), bytes, mac.size());
    return mac;
}

bool IsZeroAddress(const MacAddress& mac) {
    return std::all_of(mac.begin(), mac.end(), [](unsigned char b) { return b == 0; });
}

namespace {

// Bit n of TidBitmap picks cell 1+n: bitmap 0x05 sets bits 0 and 2, so only the TID 0 and TID 2
// cells show values.
BlockAckRow RowOf(const KX_802_11_BLOCK_ACK_ENTRY& entry) {
    BlockAckRow row;
    row.station = ToMacAddress(entry.MacAddress);
    row.cells[0] = FormatMacAddress(row.station.data());
    for (int tid = 0; tid < kTidCount; ++tid) {
        const bool session = (entry.TidBitmap >> tid) & 1u;
        row.cells[1 + tid] = session ? std::to_string(entry.TidValue[tid]) : "-";
    }
    return row;
}

// A share of a width in hundredths, truncated to whole pixels. Whole numbers
// keep the result exact: 400 x 0.12 in floating point comes out as 47 or 48
// depending on the processor's intermediate precision.
int Fraction(int outerWidth, int hundredths) {
    // The product is formed in long long so a wide list cannot overflow int; 517 x 33 / 100 gives
    // 170.
    return static_cast<int>(static_cast<long long>(outerWidth) * hundredths / 100);
}

}  // namespace

std::vector<BlockAckRow> SessionRows(const KX_802_11_BLOCK_ACK_ENTRY (&entries)[kBlockAckEntries],
                                     unsigned entryCount) {
    std::vector<BlockAckRow> rows;
    // A zero count returns nothing without reading any entry.
    if (entryCount == 0) return rows;
    // The walk covers exactly kBlockAckEntries entries, so a count above the number of non-empty
    // entries stops at the array's end.
    for (const KX_802_11_BLOCK_ACK_ENTRY& entry : entries) {
        if (entry.TidBitmap == 0) continue;
        rows.push_back(RowOf(entry));
        // This is checked after the push, so a count of 1 yields the first non-empty entry and
        // stops.
        if (rows.size() == entryCount) break;
    }
    return rows;
}

std::vector<ListColumn> SessionColumns(int outerWidth, const std::string& addressTitle) {
    std::vector<ListColumn> columns;
    columns.push_back({addressTitle, Fraction(outerWidth, 33)});
    columns.push_back({"TID=0", Fraction(outerWidth, 12)});
    for (int tid = 1; tid < kTidCount; ++tid) columns.push_back({std::to_string(tid), Fraction(outerWidth, 8)});
    return columns;
}

ListColumn StationColumn(int outerWidth) { return {"BSSID", Fraction(outerWidth, 90)}; }

std::vector<MacAddress> DeletableStations(const std::vector<MacAddress>& sessionList) {
    std::vector<MacAddress> stations;
    std::copy_if(sessionList.begin(), sessionList.end(), std::back_inserter(stations),
                 [](const MacAddress& mac) { return !IsZeroAddress(mac); });
    return stations;
}

KX_802_11_BA_SESSION_REQUEST AddSessionRequest(const MacAddress& station, int tid, unsigned windowSize) {
    KX_802_11_BA_SESSION_REQUEST request = TeardownRequest(BlockAckDirection::Originator, station, tid);
    // A window of 300 is sent as 44, and 0x1FF as 0xFF.
    request.BaWinSize = static_cast<unsigned char>(windowSize & 0xFFu);
    request.AddValue = 0;
    return request;
}

KX_802_11_BA_SESSION_REQUEST TeardownRequest(BlockAckDirection direction, const MacAddress& station, int tid) {
    KX_802_11_BA_SESSION_REQUEST request{};
    request.IsRecipient = direction == BlockAckDirection::Recipient ? 1 : 0;
    std::memcpy(request.MacAddress, station.data(), station.size());
    request.Tid = static_cast<unsigned char>(tid);
    return request;
}
