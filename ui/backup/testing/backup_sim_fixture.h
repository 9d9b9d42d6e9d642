// A simulated adapter behind a driver binding, with settings of every kind
// stored in it, for the backup's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "aggregation/block_ack_settings.h"
#include "config/ap_config_record.h"
#include "core/ba_capability_word.h"
#include "core/nvap_binding.h"
#include "core/nvap_entry_points.h"
#include "platform/memory/memory_platform.h"
#include "security/access_control_records.h"
#include "security/access_control_store.h"
#include "simdriver/fake_host.h"
#include "simdriver/library.h"

// The simulated library's exported functions, as the program binds them.
#define BACKUP_SIM_DECLARE(name, params) extern "C" int NVAP_CALL name params;
// Expanding the entry-point list with BACKUP_SIM_DECLARE declares every exported function with C
// linkage and the NVAP_CALL convention, so that SetUp can take their addresses.
NVAP_ENTRY_POINTS(BACKUP_SIM_DECLARE)
#undef BACKUP_SIM_DECLARE

class BackupSimTest : public ::testing::Test {
protected:
    // Secret values that RichConfig copies into the key fields without a terminating zero; the
    // record is zeroed first, so the bytes after each text stay zero.
    static constexpr const char* kPassphrase = "correct horse battery";
    static constexpr const char* kWepKey1 = "0a1b2c3d4e";
    static constexpr const char* kWepKey2 = "Zq7!x";
    static constexpr const char* kRadiusKey = "radius-shared-secret";

    // The platform and host_'s environment and empty scenario file are set before the adapter is
    // made from host_. Every api_ slot is then bound before any call goes through it, and adapter
    // 0 is selected in mode 1 before the AP settings load. A failed ASSERT here ends SetUp, and
    // gtest then skips the test body.
    void SetUp() override {
        zelvin::SetCurrentPlatform(&platform_);
        host_.env[simdrv::kStoreFolderVariable] = "/store";
        host_.env[simdrv::kScenarioVariable] = "/scenario.txt";
        host_.files["/scenario.txt"] = "";
        simdrv::InstallAdapter(std::make_unique<simdrv::SimAdapter>(std::make_unique<simdrv::FakeHost>(host_)));
// Assigns each api_ member the address of the global function of the same name, so calls through
// api_ reach the simulated library directly.
#define BIND_SLOT(name, params) api_.name = &::name;
        NVAP_ENTRY_POINTS(BIND_SLOT)
#undef BIND_SLOT
        void* window = reinterpret_cast<void*>(0x1234);
        ::NVAP_Initial("Norvane", window);
        AVAILABLE_DEV dev = simdrv::SimAdapter::AdapterRecord(0);
        ASSERT_EQ(::NVAP_AdapterSelect(&dev, 0, window), 1);
        ASSERT_EQ(::NVAP_SetOPMode(1), 1);
        ::NVAP_InitAPSettings();
    }
    // Undoes SetUp in reverse order: the adapter is removed before the platform it may use.
    void TearDown() override {
        simdrv::InstallAdapter(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
    }

    // A configuration as APPLY writes it, with every key filled.
    AP_CONFIG_DATA RichConfig() {
        AP_CONFIG_DATA cfg;
        // The whole record, padding included, is zeroed so that StoredState's memcmp can match
        // after a round trip.
        std::memset(&cfg, 0, sizeof cfg);
        // The SSID holds a double quote and an equals sign, characters that matter in the backup's
        // quoted Key="value" lines.
        SsidToRecord("Zelvin \"Lab\" = 5", cfg);
        cfg.WirelessMode = kMode24GHt;
        // The frequency comes from the library's own channel conversion, so it is a value the
        // library accepts.
        cfg.lFreq = static_cast<std::uint32_t>(api_.NVAP_ChannelToFrequency(6));
        cfg.bAllowBW40 = 1;
        cfg.HT_PhyMode = PackHtPhyMode(kMode24GHt, 7, 1, 1, 0, 1, kExtChaAbove);
        cfg.nTXRate = 0;
        cfg.nTxPower = 2;
        cfg.nBGProtection = 1;
        cfg.nTxPreamble = 1;
        cfg.nBeaconPeriod = 250;
        cfg.nRTSThreshold = 2000;
        cfg.nFragThreshold = 2100;
        cfg.bTxBurst = 0;
        cfg.bTurboRate = 1;
        cfg.bNoForwarding = 1;
        cfg.bHideSSID = 1;
        cfg.bShortSlot = 0;
        cfg.bAutoChannelSelect = 1;
        cfg.nIdleTime = 1800;
        AUTH_SECU_DATA& s = cfg.AuthSecuData;
        s.AuthenMode = 7;
        s.EncryStatus = 6;
        std::memcpy(s.PskKey, kPassphrase, std::strlen(kPassphrase));
        s.PskKeyLen = static_cast<std::uint32_t>(std::strlen(kPassphrase));
        s.GroupRekeyInterval = 3600;
        s.GroupRekeyUnit = 1;
        s.RadiusPort = 1812;
        s.RadiusServerIp = 0xC0A80102;
        std::memcpy(s.RadiusKey, kRadiusKey, std::strlen(kRadiusKey));
        s.DefaultKeyIndex = 1;
        s.WepKeyFormat[1] = 1;
        std::memcpy(s.WepKey[0], kWepKey1, std::strlen(kWepKey1));
        std::memcpy(s.WepKey[1], kWepKey2, std::strlen(kWepKey2));
        return cfg;
    }

    // Sets every field to a nonzero value, so a field lost on the way through a backup changes the
    // stored word.
    static KX_802_11_BA_CAPABILITY RichBlockAck() {
        KX_802_11_BA_CAPABILITY cap{};
        cap.CarriedByte0 = 17;
        cap.CarriedByte1 = 64;
        cap.Policy = 1;
        cap.MpduDensity = 5;
        cap.AmsduEnable = 1;
        cap.AmsduSize = 1;
        cap.MmpsMode = 3;
        cap.AutoBA = 1;
        return cap;
    }

    // The two access-list addresses differ in letter case, and the policy allows them.
    void StoreRichSettings() {
        const AP_CONFIG_DATA cfg = RichConfig();
        api_.NVAP_WriteandSetConfigData(cfg, CompanionOf(cfg));
        ApplyAccessControl(api_, kAccessPolicyAllow, {"0A-1B-2C-3D-4E-5F", "aa-bb-cc-dd-ee-f0"});
        ApplyBlockAckCapability(api_, RichBlockAck());
    }

    // Everything the library stores, as bytes.
    struct StoredState {
        AP_CONFIG_DATA config{};
        std::string policyText, listText;
        KX_802_11_BA_CAPABILITY_WORD blockAck = 0;
        // memcmp also compares padding and unused key bytes, which is why every record is zeroed
        // before it is filled or read.
        bool operator==(const StoredState& o) const {
            return std::memcmp(&config, &o.config, sizeof config) == 0 && policyText == o.policyText &&
                   listText == o.listText && blockAck == o.blockAck;
        }
    };
    StoredState Stored() {
        StoredState state;
        // Zeroed so that any bytes the read leaves alone compare equal between two calls.
        std::memset(&state.config, 0, sizeof state.config);
        api_.NVAP_ReadConfigData(&state.config);
        char text[kAccessTextBytes] = {};
        api_.NVAP_ReadAccessPolicy(text);
        // Keeps the whole buffer, bytes after the terminator included, so leftovers differ too.
        state.policyText.assign(text, sizeof text);
        // Cleared between the two reads so the list text cannot inherit bytes of the policy text.
        std::memset(text, 0, sizeof text);
        api_.NVAP_ReadAccessList(text);
        state.listText.assign(text, sizeof text);
        api_.NVAP_ReadBACap(&state.blockAck);
        return state;
    }

    // Different values everywhere, the keys included.
    void StoreOtherSettings() {
        // Zeroed for the same memcmp reason as RichConfig; fields not set below stay zero.
        AP_CONFIG_DATA other;
        std::memset(&other, 0, sizeof other);
        SsidToRecord("Other", other);
        other.lFreq = static_cast<std::uint32_t>(api_.NVAP_ChannelToFrequency(1));
        other.nBeaconPeriod = 100;
        other.nIdleTime = 300;
        // WPA2 with its own passphrase, so a file without keys passes with it.
        other.AuthSecuData.AuthenMode = 7;
        other.AuthSecuData.EncryStatus = 6;
        // 16 is the length of "other passphrase" (5 + 1 + 10), with no terminator copied.
        std::memcpy(other.AuthSecuData.PskKey, "other passphrase", 16);
        other.AuthSecuData.PskKeyLen = 16;
        other.AuthSecuData.GroupRekeyInterval = 60;
        api_.NVAP_WriteandSetConfigData(other, CompanionOf(other));
        // Disabled with an empty list, so an imported allow list and policy show up as changes.
        ApplyAccessControl(api_, kAccessPolicyDisabled, {});
        KX_802_11_BA_CAPABILITY cap{};
        cap.Policy = 2;
        ApplyBlockAckCapability(api_, cap);
    }

    zelvin::MemoryPlatform platform_;
    simdrv::FakeHostState host_;
    CNvApApi api_;
};
