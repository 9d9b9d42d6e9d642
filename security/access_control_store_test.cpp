/*
 * Tests the store functions against a recording driver installed into the API. They check the call
 * order and the exact bytes written, the 32-address cap, how loads settle stored lists and policy
 * codes, and that an applied list loads back unchanged. Each test uses a memory platform with
 * debug mode on, so traces can be searched in debugLines.
 */
#include "security/access_control_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/nvap_binding.h"
#include "platform/memory/memory_platform.h"
#include "security/testing/access_control_driver.h"

namespace {

// Builds addresses 00-1A-2B-3C-4D-XX, with XX the hex of 2 * i, either dashed or plain; i = 31
// gives 3E, which the cap tests look for as the 32nd address.
std::vector<std::string> NumberedAddresses(int count, bool dashed) {
    std::vector<std::string> addresses;
    for (int i = 0; i < count; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, dashed ? "00-1A-2B-3C-4D-%02X" : "001A2B3C4D%02X", 2 * i);
        addresses.push_back(text);
    }
    return addresses;
}

class AccessControlStoreTest : public ::testing::Test {
protected:
    // Debug mode is switched on so that the store's traces reach platform.debugLines, where
    // TracedContaining looks. TearDown restores the saved mode.
    void SetUp() override {
        zelvin::SetCurrentPlatform(&platform);
        savedDebugMode = NVAPAPI.m_Settings.debugMode;
        NVAPAPI.m_Settings.debugMode = true;
        driver.Install(api);
    }
    void TearDown() override {
        NVAPAPI.m_Settings.debugMode = savedDebugMode;
        zelvin::SetCurrentPlatform(nullptr);
        // Cleared so that the static pointer does not outlive this fixture's driver.
        AccessControlDriver::current = nullptr;
    }
    bool TracedContaining(const std::string& part) const {
        return std::any_of(platform.debugLines.begin(), platform.debugLines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    zelvin::MemoryPlatform platform;
    CNvApApi api;
    AccessControlDriver driver;
    bool savedDebugMode = false;
};

}  // namespace

// The bytes one write hands the library, for every policy and list size the
// page can have.
TEST_F(AccessControlStoreTest, ApplyWritesPolicyListTextAndRecord) {
    for (unsigned policy : {0u, 1u, 2u}) {
        for (int count : {0, 1, 32}) {
            SCOPED_TRACE("policy " + std::to_string(policy) + ", " + std::to_string(count) + " addresses");
            // A fresh driver is reinstalled for each case, so each case sees exactly one call of
            // each kind.
            driver = AccessControlDriver{};
            driver.Install(api);
            const std::vector<std::string> dashed = NumberedAddresses(count, true);
            const std::vector<std::string> digits = NumberedAddresses(count, false);

            ApplyAccessControl(api, policy, dashed);

            EXPECT_EQ(driver.calls, (std::vector<std::string>{"NVAP_WriteAccessPolicy", "NVAP_WriteAccessList",
                                                               "NVAP_Set80211ACL"}));
            ASSERT_EQ(driver.policiesWritten.size(), 1u);
            EXPECT_EQ(driver.policiesWritten[0], static_cast<int>(policy));

            ASSERT_EQ(driver.listLengths.size(), 1u);
            // Each address takes 13 bytes of list text, plus one byte at the end: 0 addresses give
            // 1 byte, 32 give 417.
            EXPECT_EQ(driver.listLengths[0], 13 * count + 1);
            std::array<char, 1024> wantList{};
            // Only the 12 digits of each address are stored, without dashes, although dashed
            // addresses were applied; the 13th byte and everything after the last entry stay zero.
            for (int i = 0; i < count; ++i) std::memcpy(wantList.data() + 13 * i, digits[i].data(), 12);
            EXPECT_EQ(driver.listsWritten[0], wantList);

            ASSERT_EQ(driver.records.size(), 1u);
            KX_802_11_ACCESS_CONTROL want;
            std::memset(&want, 0, sizeof want);
            // The record carries entries only when a policy is set and the list is non-empty;
            // otherwise it is all zero, the policy included.
            if (policy != 0 && count != 0) {
                want.Policy = policy;
                want.EntryCount = static_cast<std::uint32_t>(count);
                for (int i = 0; i < count; ++i) {
                    const unsigned char mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, static_cast<unsigned char>(2 * i)};
                    std::memcpy(want.Entry[i].MacAddress, mac, 6);
                }
            }
            EXPECT_EQ(std::memcmp(&driver.records[0], &want, sizeof want), 0);
        }
    }
}

TEST_F(AccessControlStoreTest, ApplyNeverWritesMoreThan32Addresses) {
    ApplyAccessControl(api, 2, NumberedAddresses(40, true));
    // 40 addresses are given and 32 written: 13 * 32 + 1 = 417 bytes, and entry 31 ends in 2 * 31
    // = 62.
    EXPECT_EQ(driver.listLengths.at(0), 13 * 32 + 1);
    EXPECT_EQ(driver.records.at(0).EntryCount, 32u);
    EXPECT_EQ(driver.records.at(0).Entry[31].MacAddress[5], 62);
}

TEST_F(AccessControlStoreTest, LoadShowsEachStoredAddressOnceDashedInStoredCase) {
    driver.policyText = "2";
    // The first and third addresses differ only in case, so they count once, and the first
    // spelling is the one kept.
    driver.StoreList({"aabbccddeeff", "001122334455", "AABBCCDDEEFF"});
    StoredAccessControl stored = LoadAccessControl(api);
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"NVAP_ReadAccessPolicy", "NVAP_ReadAccessList"}));
    EXPECT_EQ(stored.policy, 2u);
    EXPECT_EQ(stored.entries.dashed, (std::vector<std::string>{"aa-bb-cc-dd-ee-ff", "00-11-22-33-44-55"}));
    EXPECT_FALSE(TracedContaining("dropped"));
}

TEST_F(AccessControlStoreTest, LoadReadsTheListEvenWhenDisabled) {
    driver.policyText = "0";
    driver.StoreList({"001122334455"});
    StoredAccessControl stored = LoadAccessControl(api);
    EXPECT_EQ(stored.policy, 0u);
    EXPECT_EQ(stored.entries.dashed, (std::vector<std::string>{"00-11-22-33-44-55"}));
}

TEST_F(AccessControlStoreTest, LoadKeepsTheFirst32AndTracesTheRestAsDropped) {
    driver.policyText = "1";
    // 40 plain addresses are stored. The first 32 are kept, the last of them ending in 3E, and 40
    // - 32 = 8 are traced as dropped.
    driver.StoreList(NumberedAddresses(40, false));
    StoredAccessControl stored = LoadAccessControl(api);
    ASSERT_EQ(stored.entries.dashed.size(), 32u);
    EXPECT_EQ(stored.entries.dashed.front(), "00-1A-2B-3C-4D-00");
    EXPECT_EQ(stored.entries.dashed.back(), "00-1A-2B-3C-4D-3E");
    EXPECT_TRUE(TracedContaining("the stored list holds 8 addresses beyond the first 32; they are dropped"));
}

TEST_F(AccessControlStoreTest, LoadTakesAnUnknownPolicyAsDisabled) {
    driver.policyText = "7";
    EXPECT_EQ(LoadAccessControl(api).policy, 0u);
    EXPECT_TRUE(TracedContaining("unknown stored policy 7"));
}

TEST_F(AccessControlStoreTest, WhatIsAppliedLoadsBackTheSame) {
    // The mixed case of the input comes back as given, so the stored list text keeps the case of
    // each digit.
    const std::vector<std::string> list = {"0A-1B-2C-3D-4E-5F", "aa-bb-cc-dd-ee-f0"};
    ApplyAccessControl(api, 1, list);
    StoredAccessControl stored = LoadAccessControl(api);
    EXPECT_EQ(stored.policy, 1u);
    EXPECT_EQ(stored.entries.dashed, list);
}
