// What the watchdog knows of the access point's outages: when one began and
// why, when the watchdog brought the access point back, and the tick that
// found it running again, which closes the outage with a note for the event
// log ("restored after the adapter returned, down 14 s").
//
// An outage is named by its first cause: a resume whose driver is not ready
// yet stays a resume. It closes only at a tick that finds the access point
// running as stored, so a push that does not take (a driver that keeps
// losing its configuration) makes one note once it takes, not one a tick.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/event_log_entry.h"

// Times are 100-ns intervals since 1601, UTC, as the event records keep them.
class RecoveryWatch {
public:
    static constexpr std::uint64_t kTicksPerSecond = 10000000;

    // The access point went down at `since`. Ignored while an outage is open,
    // and before the access point was ever up unless the driver was late in
    // getting it up the first time.
    void Down(RecoveryReason reason, std::uint64_t since);
    // The watchdog brought the access point back at `at` (the stored
    // configuration pushed, the radio on); an open outage waits for a tick
    // to confirm it.
    void BroughtBack(std::uint64_t at);
    // A tick found the access point running as stored. Closes an open outage
    // and returns its note: at the time it was brought back (the tick's own
    // time when nothing brought it back), with the seconds it was down.
    std::optional<EventLogEntry> Healthy(std::uint64_t now);

    bool InOutage() const { return outage_.has_value(); }
    // When the last closed outage ended.
    std::optional<std::uint64_t> LastRecovery() const { return lastRecovery_; }
    // The time of the last tick that found the access point running.
    std::optional<std::uint64_t> LastHealthy() const { return lastHealthy_; }

private:
    struct Outage {
        RecoveryReason reason;
        std::uint64_t since;
        std::optional<std::uint64_t> broughtBack;
    };
    std::optional<Outage> outage_;
    std::optional<std::uint64_t> lastHealthy_;
    std::optional<std::uint64_t> lastRecovery_;
};
