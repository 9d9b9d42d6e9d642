/*
 * Moves the access control between the driver library's store and the page. Loading parses the
 * stored policy text into a known policy code and the stored list text into distinct dashed
 * entries. Applying writes the policy, then the list text, then the driver record, all built from
 * one list.
 */
#include "security/access_control_store.h"

#include <cstring>

#include "core/nvap_binding.h"
#include "core/trace.h"

StoredAccessControl LoadAccessControl(CNvApApi& api) {
    char text[kAccessTextBytes];
    // Zeroed so that any bytes the read leaves untouched are zero when the text is parsed.
    std::memset(text, 0, sizeof text);
    api.NVAP_ReadAccessPolicy(text);
    StoredAccessControl stored;
    stored.policy = ParseLeadingDecimal(text, sizeof text);
    // Codes from 0 to kAccessPolicyCount - 1 are kept; a stored "7" is traced and becomes
    // disabled.
    if (stored.policy >= kAccessPolicyCount) {
        TraceOut("[Zelvin] Access control: unknown stored policy %u taken as disabled\n", stored.policy);
        stored.policy = kAccessPolicyDisabled;
    }

    // Cleared again so that no policy text lingers under a shorter list text.
    std::memset(text, 0, sizeof text);
    api.NVAP_ReadAccessList(text);
    stored.entries = DistinctAccessEntries(StoredAddressTexts(text, sizeof text));
    if (stored.entries.dropped > 0) {
        TraceOut("[Zelvin] Access control: the stored list holds %d addresses beyond the first %d; they are dropped\n",
                 static_cast<int>(stored.entries.dropped), static_cast<int>(kMaxAccessEntries));
    }
    return stored;
}

void ApplyAccessControl(CNvApApi& api, unsigned policy, const std::vector<std::string>& addresses) {
    api.NVAP_WriteAccessPolicy(static_cast<int>(policy));
    AccessControlWrite write = BuildAccessControlWrite(policy, addresses);
    // The list text and the record come from the same build, so the store and the driver get the
    // same entries.
    api.NVAP_WriteAccessList(write.listText.data(), write.listLength);
    api.NVAP_Set80211ACL(&write.record);
}
