// The block-ack table with any counts and bitmaps: rows never outnumber the
// 32 entries or the count, every row has an address and eight TID cells, and
// the delete dialog never offers the all-zero address.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "aggregation/block_ack_sessions.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/record_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const auto table = RecordFrom<KX_802_11_BLOCK_ACK_TABLE>(input);

    std::vector<MacAddress> sessionList;
    for (const auto* entries : {&table.Originator, &table.Recipient}) {
        const unsigned count = entries == &table.Originator ? table.OriginatorCount : table.RecipientCount;
        const std::vector<BlockAckRow> rows = SessionRows(*entries, count);
        FUZZ_CHECK(rows.size() <= kBlockAckEntries && rows.size() <= count);
        for (const BlockAckRow& row : rows) {
            FUZZ_CHECK(row.cells[0].size() == 17);
            for (int tid = 1; tid <= kTidCount; ++tid) FUZZ_CHECK(!row.cells[static_cast<size_t>(tid)].empty());
            sessionList.push_back(row.station);
        }
    }
    for (const MacAddress& station : DeletableStations(sessionList)) FUZZ_CHECK(!IsZeroAddress(station));
    return 0;
}
