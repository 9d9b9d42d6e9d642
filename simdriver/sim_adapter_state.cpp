// The state report: what the adapter was given and whether its access point
// runs on the stored configuration, written beside the scenario file so that
// a test or a soak run can watch the program's recoveries from outside it.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "simdriver/sim_adapter.h"

namespace simdrv {

namespace {

bool IsAddressText(std::string_view text) {
    if (text.size() != 12) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The record the stored policy and list stand for: the first 32 addresses
// under policy 1 or 2, and "off" (policy 0, no address) otherwise.
KX_802_11_ACCESS_CONTROL StoredAccessControl(const StoreData& stored) {
    KX_802_11_ACCESS_CONTROL acl{};
    const long policy = std::strtol(stored.policyText.c_str(), nullptr, 10);
    if (policy != 1 && policy != 2) return acl;
    std::string_view list = stored.accessList;
    while (!list.empty() && acl.EntryCount < 32) {
        const size_t end = list.find('\0');
        const std::string_view entry = list.substr(0, end);
        if (entry.empty()) break;
        if (IsAddressText(entry)) {
            unsigned char* mac = acl.Entry[acl.EntryCount++].MacAddress;
            for (size_t i = 0; i < 6; ++i)
                mac[i] = static_cast<unsigned char>(std::strtoul(std::string(entry.substr(2 * i, 2)).c_str(), nullptr, 16));
        }
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    if (acl.EntryCount > 0) acl.Policy = static_cast<uint32_t>(policy);
    return acl;
}

bool SameAccessControl(const KX_802_11_ACCESS_CONTROL& a, const KX_802_11_ACCESS_CONTROL& b) {
    if (a.Policy != b.Policy || a.EntryCount != b.EntryCount || a.EntryCount > 32) return false;
    for (uint32_t i = 0; i < a.EntryCount; ++i)
        if (std::memcmp(a.Entry[i].MacAddress, b.Entry[i].MacAddress, 6) != 0) return false;
    return true;
}

}  // namespace

std::string SimAdapter::StateReport() {
    const StoreData stored = LoadStore();
    const char* running = !running_ ? "none"
                          : std::memcmp(&*running_, &stored.config, sizeof stored.config) == 0 ? "stored"
                                                                                                : "other";
    char text[256];
    std::snprintf(text, sizeof text,
                  "config_pushes=%d\nacl_pushes=%d\nap_running=%d\nrunning_config=%s\naccess_control=%s\n",
                  configPushes_, aclPushes_, apStarted_ ? 1 : 0, running,
                  SameAccessControl(acl_, StoredAccessControl(stored)) ? "stored" : "other");
    return text;
}

void SimAdapter::EndCall() {
    if (!scenarioPath_) return;
    // Cheap to build on every call; the store is read only when it changed.
    char key[96];
    std::snprintf(key, sizeof key, "%d %d %d %d %u %u", configPushes_, aclPushes_, apStarted_ ? 1 : 0,
                  running_ ? 1 : 0, static_cast<unsigned>(acl_.Policy), static_cast<unsigned>(acl_.EntryCount));
    if (key == reportedKey_) return;
    // A reader holding the report open can make the replacement fail; the
    // next call tries again.
    if (host_->WriteFileAtomic(*scenarioPath_ + ".state", StateReport())) reportedKey_ = key;
}

}  // namespace simdrv
