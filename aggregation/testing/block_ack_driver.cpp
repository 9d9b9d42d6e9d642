#include "aggregation/testing/block_ack_driver.h"

#include <algorithm>
#include <cstdio>

// Only one driver answers at a time; each Install replaces the previous one.
BlockAckDriver* BlockAckDriver::current = nullptr;

namespace {

BlockAckDriver& D() { return *BlockAckDriver::current; }

int NVAP_CALL ReadBACap(unsigned int* word) {
    D().calls.push_back("NVAP_ReadBACap");
    *word = D().storedWord;
    return 1;
}
int NVAP_CALL WriteBACap(unsigned int word) {
    D().calls.push_back("NVAP_WriteBACap");
    D().wordsWritten.push_back(word);
    return 1;
}
int NVAP_CALL QueryBACap(KX_802_11_BA_CAPABILITY* cap) {
    D().calls.push_back("NVAP_QueryBACap");
    *cap = D().inForce;
    return 1;
}
int NVAP_CALL SetBACap(KX_802_11_BA_CAPABILITY cap) {
    D().calls.push_back("NVAP_SetBACap");
    D().capabilitiesSet.push_back(cap);
    D().inForce = cap;
    return 1;
}
int NVAP_CALL QueryBATable(KX_802_11_BLOCK_ACK_TABLE* table) {
    D().calls.push_back("NVAP_QueryBATable");
    // On failure the caller's table is left as it was, and tableResult becomes the return value.
    if (D().tableResult) *table = D().table;
    return D().tableResult;
}
int NVAP_CALL SetIMMEBA(KX_802_11_BA_SESSION_REQUEST request) {
    D().calls.push_back("NVAP_SetIMMEBA");
    D().requests.push_back(request);
    return 1;
}
// Fills the table whatever it answers, so a caller that ignores a failure
// shows up.
int NVAP_CALL QueryMacTable(KX_802_11_MAC_TABLE* table) {
    D().calls.push_back("NVAP_QueryMacTable");
    *table = D().stations;
    return D().stationsResult;
}
// The dashed form the dialogs pass; anything else leaves the bytes alone.
int NVAP_CALL ConvertMACStrToByte(const char* text, unsigned char* mac) {
    D().calls.push_back("NVAP_ConvertMACStrToByte");
    // Copies 128 bytes from `text`, not just up to the terminator, so the caller's buffer must be
    // at least that long.
    D().convertBuffers.emplace_back(text, 128);
    unsigned bytes[6];
    // For example, "00-1a-2b-3c-4d-5e" gives six matches and fills all six bytes; fewer matches
    // returns 0 before `mac` is written.
    if (std::sscanf(text, "%2x-%2x-%2x-%2x-%2x-%2x", &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4],
                    &bytes[5]) != 6)
        return 0;
    for (int i = 0; i < 6; ++i) mac[i] = static_cast<unsigned char>(bytes[i]);
    return 1;
}

}  // namespace

int BlockAckDriver::Count(const std::string& name) const {
    // Counts exact name matches in the whole call log, for example 2 after two NVAP_SetBACap
    // calls.
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

void BlockAckDriver::Install(CNvApApi& api) {
    current = this;
    api.NVAP_ReadBACap = &ReadBACap;
    api.NVAP_WriteBACap = &WriteBACap;
    api.NVAP_QueryBACap = &QueryBACap;
    api.NVAP_SetBACap = &SetBACap;
    api.NVAP_QueryBATable = &QueryBATable;
    api.NVAP_SetIMMEBA = &SetIMMEBA;
    api.NVAP_QueryMacTable = &QueryMacTable;
    api.NVAP_ConvertMACStrToByte = &ConvertMACStrToByte;
}
