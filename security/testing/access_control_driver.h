// A driver library played by the test, for the access control: its store
// holds a policy text and a list text, it knows the adapter's own address,
// and it records every call with its arguments. Writes reach its store, so a
// later read sees them as the library would return them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/nvap_records.h"

class CNvApApi;

struct AccessControlDriver {
    // --- the store and the adapter ---
    std::string policyText = "0";
    std::array<char, 1024> listText{};
    unsigned char ownAddress[6] = {0x00, 0x0C, 0x43, 0x12, 0x34, 0x56};

    // --- what the library was told ---
    std::vector<std::string> calls;
    std::vector<int> policiesWritten;
    std::vector<std::array<char, 1024>> listsWritten;  // the caller's whole buffer
    std::vector<int> listLengths;
    std::vector<KX_802_11_ACCESS_CONTROL> records;

    // Fills the stored list with these strings, each with its terminator.
    void StoreList(const std::vector<std::string>& strings);
    // Points the access-control slots and NVAP_GetMacAddrs of api here.
    void Install(CNvApApi& api);
    static AccessControlDriver* current;
};
