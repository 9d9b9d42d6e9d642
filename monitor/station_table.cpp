/*
 * Turns the driver's associated-station records into StationEntry lists and the transmit setting
 * word into display text, and sizes the station list's columns. QueryStationTable asks the adapter
 * model first and uses StationRecordForModel to pick one of two record types to query. When the
 * low byte of that query's result is nonzero, it copies at most kMaxStations entries through
 * StationEntries. DescribeTxRate splits the word with DecodeTxRate and takes CCK and OFDM rates
 * from local lookups, but HT rates from the CHTTable it is given.
 */
#include "monitor/station_table.h"

#include <algorithm>
#include <cstdio>

#include "core/format.h"
#include "core/nvap_binding.h"
#include "monitor/ht_table.h"

namespace {

// Values of the two-bit mode field; modes 2 and 3 both fall to the HT branch of DescribeTxRate.
constexpr unsigned kModeCck = 0;
constexpr unsigned kModeOfdm = 1;

// Mbps by rate index; indexes 4 to 7 and above 11 have no CCK rate.
double CckRate(unsigned index) {
    // Indexes 8 to 11 repeat the rates of 0 to 3, so bit 3 of the index changes nothing here.
    switch (index) {
        case 0: case 8: return 1.0;
        case 1: case 9: return 2.0;
        case 2: case 10: return 5.5;
        case 3: case 11: return 11.0;
        default: return 0.0;
    }
}

double OfdmRate(unsigned index) {
    constexpr double kRates[] = {6.0, 9.0, 12.0, 18.0, 24.0, 36.0, 48.0, 54.0};
    // The 7-bit field allows indexes up to 127; 8 and up give 0 rather than reading past the
    // array.
    return index < std::size(kRates) ? kRates[index] : 0.0;
}

// Serves both record types; txRate stays empty here and only the 802.11n overload sets it. Any
// nonzero PowerSave, e.g. 2 or 255, counts as power save.
template <typename Entry>
StationEntry CommonFields(const Entry& entry) {
    StationEntry station;
    std::copy(std::begin(entry.MacAddress), std::end(entry.MacAddress), station.mac.begin());
    station.assocId = entry.AssocId;
    station.powerSave = entry.PowerSave != 0;
    return station;
}

// The driver's count is not trusted to fit the record.
std::size_t BoundedCount(std::uint32_t entryCount) {
    // Keeps the loops below inside the record's 32 entries, e.g. a count of 1000 becomes 32.
    return std::min<std::size_t>(entryCount, kMaxStations);
}

}  // namespace

StationRecord StationRecordForModel(int modelCode) {
    if (modelCode == 2 || modelCode == 3) return StationRecord::NotHt;
    if (modelCode >= 4 && modelCode <= 8) return StationRecord::Ht;
    return StationRecord::None;
}

TxRateFields DecodeTxRate(std::uint16_t word) {
    return TxRateFields{
        .mcs = word & 0x7Fu,
        .bw = (word >> 7) & 0x1u,
        .gi = (word >> 8) & 0x1u,
        .stbc = (word >> 9) & 0x3u,
        .mode = (word >> 14) & 0x3u,
    };
}

TxRateText DescribeTxRate(std::uint16_t word, const CHTTable& table) {
    const TxRateFields fields = DecodeTxRate(word);
    TxRateText result{};
    double rate = 0.0;
    if (fields.mode == kModeCck) {
        result.mode = TxMode::Cck;
        result.text = "B: ";
        rate = CckRate(fields.mcs);
    } else if (fields.mode == kModeOfdm) {
        result.mode = TxMode::Ofdm;
        rate = OfdmRate(fields.mcs);
    } else {
        result.mode = TxMode::Ht;
        result.text = FormatString("N: MCS = %d, ", static_cast<int>(fields.mcs));
        result.text += fields.bw ? "BW = 40, " : "BW = 20, ";
        result.text += fields.gi ? "GI = 400, " : "GI = 800, ";
        // On failure the rate shown is 0, whatever GetRate left in rate; MCS 32 at 20 MHz is such
        // a case.
        if (!table.GetRate(static_cast<int>(fields.bw), static_cast<int>(fields.gi), static_cast<int>(fields.mcs), rate)) {
            rate = 0.0;
        }
    }
    // CCK text thus reads "B: Rate = 11.00", and OFDM text has no prefix, e.g. "Rate = 54.00".
    result.text += FormatString("Rate = %.2f", rate);
    return result;
}

std::vector<StationEntry> StationEntries(const KX_802_11_MAC_TABLE& table) {
    std::vector<StationEntry> stations;
    const std::size_t count = BoundedCount(table.EntryCount);
    for (std::size_t i = 0; i < count; ++i) {
        StationEntry station = CommonFields(table.Entry[i]);
        station.txRate = table.Entry[i].TxRate;
        stations.push_back(station);
    }
    return stations;
}

std::vector<StationEntry> StationEntries(const KX_802_11_MAC_TABLE_NOT_11N& table) {
    std::vector<StationEntry> stations;
    const std::size_t count = BoundedCount(table.EntryCount);
    for (std::size_t i = 0; i < count; ++i) stations.push_back(CommonFields(table.Entry[i]));
    return stations;
}

std::string FormatMacAddress(const unsigned char* mac) {
    char text[24];
    // The pointer must reach six readable bytes; the 17 characters and terminator fit the 24-byte
    // buffer.
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

StationTableQuery QueryStationTable(CNvApApi& api) {
    StationTableQuery query;
    int model = 0;
    // On failure record stays None and no table query is made.
    if (!api.NVAP_GetCurrentDeviceModel(&model)) return query;
    query.record = StationRecordForModel(model);
    if (query.record == StationRecord::Ht) {
        KX_802_11_MAC_TABLE table{};
        // Only the low byte counts: a result of 0x100 gives 0, so the stations stay empty, while
        // 0x1FF gives 0xFF.
        query.successByte = api.NVAP_QueryMacTable(&table) & 0xFF;
        if (query.successByte) query.stations = StationEntries(table);
    } else if (query.record == StationRecord::NotHt) {
        KX_802_11_MAC_TABLE_NOT_11N table{};
        query.successByte = api.NVAP_QueryMacTableNOT_11N(&table) & 0xFF;
        if (query.successByte) query.stations = StationEntries(table);
    }
    return query;
}

std::array<int, 4> StationColumnWidths(int listWidth) {
    // Integer division comes first, then each product truncates: 400 gives sixth 66 and widths
    // 145, 52, 52 and 429.
    const int sixth = listWidth / 6;
    return {static_cast<int>(sixth * 2.2), static_cast<int>(sixth * 0.8), static_cast<int>(sixth * 0.8),
            static_cast<int>(sixth * 6.5)};
}
