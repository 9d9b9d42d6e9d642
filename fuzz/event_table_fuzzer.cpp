// Event tables as the driver fills them, with any EventCount, between notes of
// the program's own: the store keeps at most 100 entries and its shown count
// inside them, and every stored entry formats into a row.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/record_bytes.h"
#include "monitor/event_log_format.h"
#include "monitor/event_store.h"
#include "platform/memory/memory_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    zelvin::MemoryPlatform platform;
    platform.utcOffsetSeconds = input.ConsumeIntegralInRange<int64_t>(-14 * 3600, 14 * 3600);
    zelvin::SetCurrentPlatform(&platform);
    ClearEventStore();
    const EventMessageTexts texts = {"started", "associated", "disassociated", "authenticated", "refused", "idle"};
    RecoveryTexts recoveryTexts;
    recoveryTexts.reasons = {"returned (%s)", "resumed (%s)", "late (%s)", "lost (%s)", "radio (%s)"};
    recoveryTexts.seconds = "%d s";
    recoveryTexts.minutes = "%d min %d s";
    recoveryTexts.hours = "%d h %d min";

    while (input.remaining_bytes() > 0) {
        // Now and then the page shows what is stored, or the user clears it.
        switch (input.ConsumeIntegralInRange<int>(0, 7)) {
            case 0: G_nEventLogShown = G_EventLogArray.size(); break;
            case 1: ClearEventStore(); break;
            case 2:
                AppendProgramEvent(input.ConsumeIntegral<uint64_t>(),
                                   ProgramEvent{static_cast<RecoveryReason>(input.ConsumeIntegralInRange<int>(0, 4)),
                                                input.ConsumeIntegral<uint32_t>()});
                break;
            default: break;
        }
        const auto table = RecordFrom<KX_802_11_EVENT_TABLE>(input);
        const size_t before = G_EventLogArray.size();
        AppendEventTable(table);
        FUZZ_CHECK(G_EventLogArray.size() <= kMaxStoredEvents);
        FUZZ_CHECK(G_nEventLogShown <= G_EventLogArray.size());
        const size_t added = table.EventCount < kEventTableCapacity ? table.EventCount : kEventTableCapacity;
        FUZZ_CHECK(G_EventLogArray.size() == (before + added < kMaxStoredEvents ? before + added : kMaxStoredEvents));
        for (size_t i = G_nEventLogShown; i < G_EventLogArray.size(); ++i) {
            const EventLogEntry& entry = G_EventLogArray[i];
            const std::string message = FormatEntryMessage(entry, texts, recoveryTexts);
            FUZZ_CHECK(!entry.program && entry.record.Event > 5 ? message.empty() : !message.empty());
            FormatEventTime(entry.record);
        }
    }
    ClearEventStore();
    zelvin::SetCurrentPlatform(nullptr);
    return 0;
}
