/*
 * Keeps at most one open outage. Down opens it with its first cause, BroughtBack records the
 * latest recovery time, and Healthy closes it into an event-log note with the whole seconds it was
 * down.
 */
#include "app/recovery_watch.h"

#include <limits>

void RecoveryWatch::Down(RecoveryReason reason, std::uint64_t since) {
    if (outage_) return;
    // Before any healthy tick, only a late driver opens an outage.
    if (!lastHealthy_ && reason != RecoveryReason::DriverLate) return;
    outage_ = Outage{reason, since, std::nullopt};
}

void RecoveryWatch::BroughtBack(std::uint64_t at) {
    if (outage_) outage_->broughtBack = at;
}

std::optional<EventLogEntry> RecoveryWatch::Healthy(std::uint64_t now) {
    lastHealthy_ = now;
    if (!outage_) return std::nullopt;
    const Outage outage = *outage_;
    outage_.reset();
    const std::uint64_t back = outage.broughtBack.value_or(now);
    // A clock set back during the outage gives no negative time.
    const std::uint64_t ticks = back > outage.since ? back - outage.since : 0;
    // Rounds half up: 14.4 s gives 14, and 14.5 s gives 15.
    const std::uint64_t seconds = (ticks + kTicksPerSecond / 2) / kTicksPerSecond;
    // Seconds are capped at the uint32 maximum, so the cast cannot wrap.
    constexpr std::uint64_t kMaxSeconds = std::numeric_limits<std::uint32_t>::max();
    lastRecovery_ = back;
    return EventLogEntry(back, ProgramEvent{outage.reason, static_cast<std::uint32_t>(seconds < kMaxSeconds ? seconds : kMaxSeconds)});
}
