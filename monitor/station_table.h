// The associated-station tables the driver fills: which record an adapter
// model uses, the stations in it (never past its 32 slots), the transmit
// setting word and the texts the station list shows for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/nvap_records.h"

class CHTTable;
class CNvApApi;

inline constexpr std::size_t kMaxStations = 32;

enum class StationRecord {
    None,   // the model has no station table: nothing is asked
    NotHt,  // KX_802_11_MAC_TABLE_NOT_11N, adapters without 802.11n
    Ht,     // KX_802_11_MAC_TABLE, with the transmit setting of each station
};

// Model codes 2 and 3: NotHt; 4 to 8: Ht; anything else: None.
StationRecord StationRecordForModel(int modelCode);

// The fields of the 16-bit transmit setting word.
struct TxRateFields {
    unsigned mcs;   // bits 0-6: MCS in HT, rate index in CCK and OFDM
    unsigned bw;    // bit 7: 0 20 MHz, 1 40 MHz
    unsigned gi;    // bit 8: 0 800 ns, 1 400 ns
    unsigned stbc;  // bits 9-10
    unsigned mode;  // bits 14-15: 0 CCK, 1 OFDM, 2 and 3 HT
};
TxRateFields DecodeTxRate(std::uint16_t word);

enum class TxMode { Cck, Ofdm, Ht };

struct TxRateText {
    TxMode mode;
    std::string text;  // e.g. "N: MCS = 7, BW = 40, GI = 400, Rate = 150.00"
};
// `table` gives the HT rates; a setting it does not know shows the rate 0.
TxRateText DescribeTxRate(std::uint16_t word, const CHTTable& table);

// One associated station as the driver reported it.
struct StationEntry {
    std::array<unsigned char, 6> mac{};
    unsigned assocId = 0;
    bool powerSave = false;
    std::optional<std::uint16_t> txRate;  // only the 802.11n record carries it
};

// The first EntryCount stations, at most the record's 32.
std::vector<StationEntry> StationEntries(const KX_802_11_MAC_TABLE& table);
std::vector<StationEntry> StationEntries(const KX_802_11_MAC_TABLE_NOT_11N& table);

// "%02X-%02X-%02X-%02X-%02X-%02X".
std::string FormatMacAddress(const unsigned char* mac6);

// One station-table query: the record the adapter's model calls for, the
// success byte of the query and, when it succeeded, the stations.
struct StationTableQuery {
    StationRecord record = StationRecord::None;  // None: the model was not known, nothing asked
    int successByte = 0;
    std::vector<StationEntry> stations;
};
StationTableQuery QueryStationTable(CNvApApi& api);

// Column widths of the station list for a list `listWidth` pixels wide:
// trunc((listWidth div 6) x f), f = 2.2, 0.8, 0.8 and 6.5.
std::array<int, 4> StationColumnWidths(int listWidth);
