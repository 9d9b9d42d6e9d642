// The driver entry points the monitoring pages call, answered by the test:
// Install() points a binding's slots at this object and every call is
// recorded in order.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "core/nvap_records.h"

struct FakeMonitorDriver {
    // --- answers ---
    int modelResult = 1;  // NVAP_GetCurrentDeviceModel's result
    int model = 4;
    int macTableResult = 1;
    KX_802_11_MAC_TABLE macTable{};
    KX_802_11_MAC_TABLE_NOT_11N macTableNot11n{};
    AP_WLAN_STATUS status{};
    int winOS = 10;
    int wow64 = 0;
    std::string driverPath = "C:\\Windows\\system32\\drivers\\zelvinap.sys";
    int eepromResult = 1;
    std::array<unsigned char, 2> eeprom{0x10, 0x02};
    int firmwareResult = 1;
    std::array<unsigned char, 2> firmware{0x10, 0x02};
    bool writeMac = true;
    std::array<unsigned char, 6> mac{0x02, 0x5A, 0x45, 0x4C, 0x00, 0x01};

    // Runs inside NVAP_ResetStatisticsCounter, before the counters are zeroed.
    std::function<void()> onReset;

    // --- what the pages did ---
    std::vector<std::string> calls;
    std::vector<AVAILABLE_DEV> driverPathAdapters;

    // Adds a station to the 802.11n table (and the same address to the other one).
    void AddStation(const std::array<unsigned char, 6>& address, unsigned char aid, unsigned char powerSave,
                    std::uint16_t txRate);

    void Install(CNvApApi& api);
    static FakeMonitorDriver* current;
};
