/*
 * Plans and carries out the blocking of one associated station. The station's bytes become 12
 * upper-case digits, and the page's address rules refuse group and own addresses. The stored
 * policy then decides whether the station is appended to a reject list, taken out of an allow
 * list, or made the only entry of a new reject list. BlockStation reads the store and the
 * adapter's address, plans, traces, and writes only when the plan's outcome is Blocked.
 */
#include "security/station_block.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/nvap_binding.h"
#include "core/trace.h"
#include "security/mac_address_rules.h"

namespace {

std::string DigitsOf(const StationAddress& station) {
    // Twelve digits plus the terminator. %02X gives upper case, so {0x0A, 0x1B, ...} becomes
    // "0A1B2C3D4E5F".
    char digits[13];
    std::snprintf(digits, sizeof digits, "%02X%02X%02X%02X%02X%02X", station[0], station[1], station[2], station[3],
                  station[4], station[5]);
    return digits;
}

bool Listed(const std::vector<std::string>& dashed, const std::string& address) {
    return std::any_of(dashed.begin(), dashed.end(),
                       [&](const std::string& entry) { return SameAddressText(entry, address); });
}

BlockPlan Refused(BlockOutcome outcome) { return BlockPlan{outcome, kAccessPolicyDisabled, {}}; }

}  // namespace

BlockPlan PlanStationBlock(const StoredAccessControl& stored, const StationAddress& station,
                           const unsigned char (&ownAddress)[6]) {
    const std::string digits = DigitsOf(station);
    // The list passed is empty, so Duplicate cannot come back, and the digits are always 12
    // hexadecimal characters. Only the group and own-address rules can refuse here.
    switch (CheckNewAddress(digits, ownAddress, {})) {
        case AddressFault::GroupAddress: return Refused(BlockOutcome::GroupAddress);
        case AddressFault::OwnAddress: return Refused(BlockOutcome::OwnAddress);
        default: break;
    }
    const std::string dashed = DashedAddress(digits);
    const std::vector<std::string>& list = stored.entries.dashed;

    if (stored.policy == kAccessPolicyReject) {
        // An already listed station returns the unchanged list, so the same list is written and
        // pushed to the driver again.
        if (Listed(list, dashed)) return BlockPlan{BlockOutcome::Blocked, kAccessPolicyReject, list};
        // The size check comes after the listed check, so a full list that already holds the
        // station still succeeds.
        if (list.size() >= kMaxAccessEntries) return Refused(BlockOutcome::ListFull);
        std::vector<std::string> grown = list;
        grown.push_back(dashed);
        return BlockPlan{BlockOutcome::Blocked, kAccessPolicyReject, grown};
    }
    // An allow policy without addresses reaches the driver as no access
    // control at all: block as from disabled.
    if (stored.policy == kAccessPolicyAllow && !list.empty()) {
        std::vector<std::string> kept;
        std::copy_if(list.begin(), list.end(), std::back_inserter(kept),
                     [&](const std::string& entry) { return !SameAddressText(entry, dashed); });
        // kept is empty only when every stored entry matched the station.
        if (kept.empty()) return Refused(BlockOutcome::LastAllowed);
        return BlockPlan{BlockOutcome::Blocked, kAccessPolicyAllow, kept};
    }
    // Reached under the disabled policy and under an allow policy with an empty list. Any list
    // kept there is dropped.
    return BlockPlan{BlockOutcome::Blocked, kAccessPolicyReject, {dashed}};
}

BlockOutcome BlockStation(CNvApApi& api, const StationAddress& station) {
    const StoredAccessControl stored = LoadAccessControl(api);
    unsigned char ownAddress[6];
    // Cleared before the library is asked to fill it.
    std::memset(ownAddress, 0, sizeof ownAddress);
    api.NVAP_GetMacAddrs(ownAddress);
    const BlockPlan plan = PlanStationBlock(stored, station, ownAddress);
    TraceOut("[Zelvin] Block station %s: policy %u -> %u, outcome %d\n", DashedAddress(DigitsOf(station)).c_str(),
             stored.policy, plan.policy, static_cast<int>(plan.outcome));
    if (plan.outcome == BlockOutcome::Blocked) ApplyAccessControl(api, plan.policy, plan.addresses);
    return plan.outcome;
}
