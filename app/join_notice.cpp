/*
 * Turns the driver's event records into join tips. Collect keeps each association of a device not
 * seen before, adding it both to a remembered set and to a pending list. Take hands over the whole
 * pending list at most once per kGap, or empties it while suppressed.
 */
#include "app/join_notice.h"

#include <algorithm>

namespace {
constexpr std::uint16_t kEventAssociated = 1;
constexpr std::size_t kEventTableRecords = 10;
}  // namespace

void JoinNotice::Collect(const KX_802_11_EVENT_TABLE& table) {
    // The driver's count is capped at the table's 10 records, so a count like 0xFFFFFFFF reads
    // only Log[0..9].
    const std::size_t count = std::min<std::size_t>(table.EventCount, kEventTableRecords);
    for (std::size_t i = 0; i < count; ++i) {
        const KX_802_11_EVENT_LOG& record = table.Log[i];
        if (record.Event != kEventAssociated) continue;
        StationMac mac;
        std::copy(record.MacAddress, record.MacAddress + 6, mac.begin());
        // When the set is full it is emptied whole, so any earlier device may be announced again.
        if (announced_.size() >= kMaxRemembered) announced_.clear();
        if (announced_.insert(mac).second) pending_.push_back(mac);
    }
}

std::optional<std::vector<StationMac>> JoinNotice::Take(std::uint64_t now, bool suppressed) {
    if (suppressed) pending_.clear();
    if (pending_.empty()) return std::nullopt;
    // A clock set back counts as the gap having passed.
    if (lastTip_ && now >= *lastTip_ && now - *lastTip_ < kGap) return std::nullopt;
    lastTip_ = now;
    std::vector<StationMac> joined;
    // The swap hands out the pending joins and leaves pending_ empty in one step.
    joined.swap(pending_);
    return joined;
}
