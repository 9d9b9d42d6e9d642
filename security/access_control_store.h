// The client access control in the driver library's store and in the running
// driver: what the access control page reads when it is created and writes on
// APPLY. Anything else that changes the list (such as blocking a station)
// writes through ApplyAccessControl too, so every write has the same form.
#pragma once

#include <string>
#include <vector>

#include "security/access_control_records.h"

class CNvApApi;

struct StoredAccessControl {
    unsigned policy = kAccessPolicyDisabled;
    // Each stored address once, dashed, in stored order, at most 32.
    AccessListEntries entries;
};

// Reads the stored policy and list. A policy code the page does not know is
// taken as disabled. Addresses beyond the 32 kept are traced as dropped.
StoredAccessControl LoadAccessControl(CNvApApi& api);

// Stores the policy and the list (dashed or plain addresses, in list order,
// at most 32 taken) and hands the running driver the matching record:
// NVAP_WriteAccessPolicy, NVAP_WriteAccessList, NVAP_Set80211ACL, in that
// order.
void ApplyAccessControl(CNvApApi& api, unsigned policy, const std::vector<std::string>& addresses);
