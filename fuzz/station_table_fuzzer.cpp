// Station tables as the driver fills them, with any EntryCount and any
// transmit-setting words: never more stations than the record's 32, and every
// rate text is one the station list can show.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/record_bytes.h"
#include "monitor/ht_table.h"
#include "monitor/station_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    static CHTTable* rates = [] {
        auto* table = new CHTTable;
        table->InitTable();
        return table;
    }();
    const bool ht = input.ConsumeBool();
    const std::vector<StationEntry> stations = ht ? StationEntries(RecordFrom<KX_802_11_MAC_TABLE>(input))
                                                  : StationEntries(RecordFrom<KX_802_11_MAC_TABLE_NOT_11N>(input));
    FUZZ_CHECK(stations.size() <= kMaxStations);
    for (const StationEntry& station : stations) {
        FUZZ_CHECK(FormatMacAddress(station.mac.data()).size() == 17);
        FUZZ_CHECK(station.txRate.has_value() == ht);
        if (!station.txRate) continue;
        const TxRateText rate = DescribeTxRate(*station.txRate, *rates);
        FUZZ_CHECK(rate.text.find("Rate = ") != std::string::npos);
        FUZZ_CHECK(rate.text.size() < 80);
    }
    return 0;
}
