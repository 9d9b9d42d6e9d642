// A driver library played by a test for the block-ack page and its dialogs:
// the entry points they use answer from this object and every call is
// recorded with what it was given.
#pragma once

#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "core/nvap_records.h"

struct BlockAckDriver {
    // --- what the driver answers ---
    KX_802_11_BA_CAPABILITY_WORD storedWord = 0;
    KX_802_11_BA_CAPABILITY inForce{};
    KX_802_11_BLOCK_ACK_TABLE table{};
    int tableResult = 1;
    KX_802_11_MAC_TABLE stations{};
    int stationsResult = 1;

    // --- what the driver was told ---
    std::vector<std::string> calls;
    std::vector<KX_802_11_BA_CAPABILITY> capabilitiesSet;
    std::vector<KX_802_11_BA_CAPABILITY_WORD> wordsWritten;
    std::vector<KX_802_11_BA_SESSION_REQUEST> requests;
    std::vector<std::string> convertBuffers;  // all 128 bytes as given

    int Count(const std::string& name) const;
    // Points the binding's block-ack, station-table and address slots here.
    void Install(CNvApApi& api);
    static BlockAckDriver* current;
};
