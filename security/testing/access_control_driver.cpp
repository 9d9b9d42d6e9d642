/*
 * Stands in for the library's access-control entry points. Each free function logs its name,
 * reaches the active AccessControlDriver through the static current pointer, and reads from or
 * writes to that driver's store. Install must run first so that current and the api's function
 * slots point here. The writes update policyText and listText, so a later read sees what was
 * written.
 */
#include "security/testing/access_control_driver.h"

#include <algorithm>
#include <cstring>

#include "core/nvap_binding.h"

AccessControlDriver* AccessControlDriver::current = nullptr;

namespace {

// Dereferences current without a check.
AccessControlDriver& D() { return *AccessControlDriver::current; }

int NVAP_CALL ReadAccessPolicy(char* text1024) {
    D().calls.push_back("NVAP_ReadAccessPolicy");
    const std::string& policy = D().policyText;
    // Copies at most 1023 bytes of the policy text.
    std::memcpy(text1024, policy.data(), std::min<std::size_t>(policy.size(), 1023));
    return 1;
}

int NVAP_CALL ReadAccessList(char* text1024) {
    D().calls.push_back("NVAP_ReadAccessList");
    // Copies the whole 1024-byte list, including the zero fill after the last string.
    std::memcpy(text1024, D().listText.data(), D().listText.size());
    return 1;
}

int NVAP_CALL WriteAccessPolicy(int policy) {
    D().calls.push_back("NVAP_WriteAccessPolicy");
    D().policiesWritten.push_back(policy);
    // Stored as decimal text, the same form Store and ReadAccessPolicy use.
    D().policyText = std::to_string(policy);
    return 1;
}

int NVAP_CALL WriteAccessList(const char* buf, int length) {
    D().calls.push_back("NVAP_WriteAccessList");
    // The caller's buffer is 1024 bytes; copying all of it lets a test see
    // that nothing but the list was written into it.
    std::array<char, 1024> whole{};
    std::memcpy(whole.data(), buf, whole.size());
    D().listsWritten.push_back(whole);
    D().listLengths.push_back(length);
    D().listText.fill('\0');
    // The stored list is cleared, then takes the first length bytes, capped at 1024. A length of
    // zero or below leaves it empty.
    if (length > 0) std::memcpy(D().listText.data(), buf, std::min<std::size_t>(static_cast<std::size_t>(length), 1024));
    return 1;
}

int NVAP_CALL Set80211ACL(const KX_802_11_ACCESS_CONTROL* acl) {
    D().calls.push_back("NVAP_Set80211ACL");
    D().records.push_back(*acl);
    return 1;
}

int NVAP_CALL GetMacAddrs(unsigned char* mac6) {
    D().calls.push_back("NVAP_GetMacAddrs");
    std::memcpy(mac6, D().ownAddress, 6);
    return 1;
}

}  // namespace

void AccessControlDriver::StoreList(const std::vector<std::string>& strings) {
    listText.fill('\0');
    std::size_t pos = 0;
    for (const std::string& s : strings) {
        // Stops before any string that would leave no zero byte after it. That way the stored list
        // always ends with an empty string, as Expect's length counts it.
        if (pos + s.size() + 1 >= listText.size()) break;  // keep the final empty string
        std::memcpy(listText.data() + pos, s.data(), s.size());
        pos += s.size() + 1;
    }
}

void AccessControlDriver::Install(CNvApApi& api) {
    current = this;
    // Only these six slots are replaced. Every other slot of api stays as it was.
    api.NVAP_ReadAccessPolicy = &ReadAccessPolicy;
    api.NVAP_ReadAccessList = &ReadAccessList;
    api.NVAP_WriteAccessPolicy = &WriteAccessPolicy;
    api.NVAP_WriteAccessList = &WriteAccessList;
    api.NVAP_Set80211ACL = &Set80211ACL;
    api.NVAP_GetMacAddrs = &GetMacAddrs;
}
