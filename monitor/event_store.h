// The process-wide event store: the driver's access-point events and the
// program's own notes (such as the access point's return after an outage),
// oldest first, at most 100 together, filled by the hidden window's watchdog
// and listed by the event log page.
//
// Entry points for the hidden window:
//   AppendEventTable(table)   after NVAP_QueryEventTable reported success;
//                             trusts at most the 10 records the table holds.
//   AppendProgramEvent(...)   a note of the program's own, by the same rule.
//   G_nEventLogShown = 0      when it creates a new configuration sheet, so
//                             the new event log page lists the whole store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/nvap_records.h"
#include "ui/event_log_entry.h"

inline constexpr std::size_t kMaxStoredEvents = 100;
inline constexpr std::size_t kEventTableCapacity = 10;

// Stored entries, oldest first.
extern std::vector<EventLogEntry> G_EventLogArray;
// How many entries from the front of G_EventLogArray the event log page has
// already listed; never above G_EventLogArray.size().
extern std::size_t G_nEventLogShown;

// The store rule: drop just enough of the oldest entries (and lower the shown
// count with them) that the new ones fit in 100, then append them in order.
// More than 100 new entries keep only their newest 100.
void AppendEventEntries(std::vector<EventLogEntry>& store, std::size_t& shown, const EventLogEntry* entries,
                        std::size_t count);

// Driver records into the process-wide store, by the store rule.
void AppendEventRecords(const KX_802_11_EVENT_LOG* records, std::size_t count);

// Appends a filled event table; an EventCount above 10 is cut to the 10
// records the table can hold.
void AppendEventTable(const KX_802_11_EVENT_TABLE& table);

// One note of the program's, at `fileTime`, into the process-wide store; it
// takes a place like any driver record.
void AppendProgramEvent(std::uint64_t fileTime, const ProgramEvent& note);

// Empties a store (the event log page's CLEAR).
void ClearEventStore(std::vector<EventLogEntry>& entries, std::size_t& shown);
// The same for the process-wide store.
void ClearEventStore();

// EventTime as one 64-bit count of 100-ns intervals since 1601, UTC.
unsigned long long EventFileTime(const KX_802_11_EVENT_LOG& record);
