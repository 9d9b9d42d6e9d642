/*
 * Keeps the process-wide event list of driver records and the program's own notes, oldest first
 * and capped at 100, together with a count of how many the event log page has listed. Every
 * append, whether from a driver table, raw records or a single note, goes through
 * AppendEventEntries, which trims the oldest entries and lowers the shown count by as many.
 */
#include "monitor/event_store.h"

#include <algorithm>

std::vector<EventLogEntry> G_EventLogArray;
std::size_t G_nEventLogShown = 0;

void AppendEventEntries(std::vector<EventLogEntry>& store, std::size_t& shown, const EventLogEntry* entries,
                        std::size_t count) {
    if (!entries || count == 0) return;
    if (count > kMaxStoredEvents) {  // only the newest 100 can ever be kept
        entries += count - kMaxStoredEvents;
        count = kMaxStoredEvents;
    }
    const std::size_t size = store.size();
    if (size + count > kMaxStoredEvents) {
        // With count already at most 100, the first term never exceeds size; for 95 held and 12
        // new, excess is 7.
        const std::size_t excess = std::min(size + count - kMaxStoredEvents, size);
        store.erase(store.begin(), store.begin() + static_cast<std::ptrdiff_t>(excess));
        // The dropped entries are the first ones listed, so 30 shown becomes 23, while 3 shown
        // stops at 0.
        shown = shown > excess ? shown - excess : 0;
    }
    store.insert(store.end(), entries, entries + count);
    shown = std::min(shown, store.size());
}

void AppendEventRecords(const KX_802_11_EVENT_LOG* records, std::size_t count) {
    if (!records || count == 0) return;
    const std::vector<EventLogEntry> entries(records, records + count);
    AppendEventEntries(G_EventLogArray, G_nEventLogShown, entries.data(), entries.size());
}

void AppendEventTable(const KX_802_11_EVENT_TABLE& table) {
    // The driver's count is not trusted past the records the table holds.
    const std::size_t count = std::min<std::size_t>(table.EventCount, kEventTableCapacity);
    AppendEventRecords(table.Log, count);
}

void AppendProgramEvent(std::uint64_t fileTime, const ProgramEvent& note) {
    const EventLogEntry entry(fileTime, note);
    AppendEventEntries(G_EventLogArray, G_nEventLogShown, &entry, 1);
}

void ClearEventStore(std::vector<EventLogEntry>& entries, std::size_t& shown) {
    entries.clear();
    shown = 0;
}

void ClearEventStore() { ClearEventStore(G_EventLogArray, G_nEventLogShown); }

unsigned long long EventFileTime(const KX_802_11_EVENT_LOG& record) {
    return (static_cast<unsigned long long>(record.EventTime.dwHighDateTime) << 32) | record.EventTime.dwLowDateTime;
}
