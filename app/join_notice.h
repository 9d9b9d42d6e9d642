// The notice that a device joined the access point: a tip from the tray icon
// naming the device the first time it associates while the program runs.
// The joins come from the driver's event records, which the watchdog collects
// every two seconds anyway: each association is reported once, with the
// station's address, even for a device that joins and leaves between two
// ticks, and no second driver query or comparison of station tables is
// needed. At most one tip is shown per kGap; joins in between are summed up
// in the next one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "core/nvap_records.h"

using StationMac = std::array<unsigned char, 6>;

class JoinNotice {
public:
    // 100-ns intervals, as the event records keep time.
    static constexpr std::uint64_t kGap = 6ull * 10000000ull;
    // How many devices are remembered as announced; beyond it they may be
    // announced again, so memory stays bounded on a busy access point.
    static constexpr std::size_t kMaxRemembered = 4096;

    // The records of one event query: an association (code 1) of a device
    // not announced before is a join. At most the table's 10 records.
    void Collect(const KX_802_11_EVENT_TABLE& table);

    // The devices for a tip now: the joins since the last tip, once kGap has
    // passed since it. While `suppressed` (the notice switched off, or the
    // station list in view) the joins are dropped instead.
    std::optional<std::vector<StationMac>> Take(std::uint64_t now, bool suppressed);

private:
    std::set<StationMac> announced_;
    std::vector<StationMac> pending_;
    std::optional<std::uint64_t> lastTip_;
};
