// "Block this device": keeps one associated station out of the access point
// by changing the stored access control the way the access control page's
// APPLY writes it (ApplyAccessControl), so the two never differ in what they
// store or hand the driver.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "security/access_control_store.h"

class CNvApApi;

using StationAddress = std::array<unsigned char, 6>;

enum class BlockOutcome {
    Blocked,       // written
    GroupAddress,  // refused: a multicast or broadcast address, as the page refuses it
    OwnAddress,    // refused: the adapter's own address, as the page refuses it
    ListFull,      // refused: the reject list already holds 32 addresses
    LastAllowed,   // refused: the only address the allow list holds; taking it
                   // out would leave an empty list, which the driver takes as
                   // "no access control" and so would let every station in
};

// What blocking a station makes of the stored access control.
struct BlockPlan {
    BlockOutcome outcome = BlockOutcome::Blocked;
    unsigned policy = kAccessPolicyDisabled;  // to write, when Blocked
    std::vector<std::string> addresses;       // dashed, in list order, when Blocked
};

// Under policy disabled: reject, with the station alone (a list kept while
// disabled is not turned against other stations). Under reject: the station
// appended; a station already listed leaves the list as it is, which is
// written again so the running driver holds it. Under allow: the station
// taken out of the list (an allow policy with an empty list is no access
// control in the driver, and is treated as disabled). The address rules of
// the page come first.
BlockPlan PlanStationBlock(const StoredAccessControl& stored, const StationAddress& station,
                           const unsigned char (&ownAddress)[6]);

// Reads the stored access control and the adapter's own address
// (NVAP_GetMacAddrs), plans the block and, when the station can be blocked,
// writes the plan with ApplyAccessControl.
BlockOutcome BlockStation(CNvApApi& api, const StationAddress& station);
