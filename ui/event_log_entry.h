// One entry of the event store: a record the driver reported, or a note of the
// program's own about the access point (such as its return after an outage).
// The program's notes carry their kind beside the record, never in its event
// code, so no code the driver may report can be mistaken for one of them.
#pragma once

#include <cstdint>
#include <optional>

#include "core/nvap_records.h"

// Why the access point was down until the watchdog brought it back.
enum class RecoveryReason : std::uint8_t {
    AdapterReturned,    // the adapter was pulled out and plugged in again
    Resumed,            // the computer slept
    DriverLate,         // the driver was not ready when the card was initialised
    ConfigurationLost,  // the running driver lost its configuration
    RadioOn,            // the radio was switched off
};

// A note of the program's own.
struct ProgramEvent {
    RecoveryReason reason = RecoveryReason::AdapterReturned;
    std::uint32_t downSeconds = 0;  // how long the access point was down

    bool operator==(const ProgramEvent&) const = default;
};

struct EventLogEntry {
    EventLogEntry() = default;
    // A driver record, as the driver reported it.
    EventLogEntry(const KX_802_11_EVENT_LOG& driverRecord) : record(driverRecord) {}  // NOLINT: implicit on purpose
    // A note of the program's, at `fileTime` (100-ns intervals since 1601, UTC).
    EventLogEntry(std::uint64_t fileTime, const ProgramEvent& note) : program(note) {
        record.EventTime.dwLowDateTime = static_cast<std::uint32_t>(fileTime);
        record.EventTime.dwHighDateTime = static_cast<std::uint32_t>(fileTime >> 32);
    }

    // The driver's record; of a program note only the time is used.
    KX_802_11_EVENT_LOG record{};
    // Set for a note of the program's own.
    std::optional<ProgramEvent> program;
};
