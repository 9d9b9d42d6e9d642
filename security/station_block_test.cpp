#include "security/station_block.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "platform/memory/memory_platform.h"
#include "security/testing/access_control_driver.h"

namespace {

constexpr StationAddress kStation = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};

// "001A2B3C4D" and two digits: a listed address that is not the station.
std::string Other(int n) {
    char text[16];
    // Other(3) is "001A2B3C4D06". The first byte 00 is no group address, and the last byte 2n
    // keeps each entry distinct from the others and from the station.
    std::snprintf(text, sizeof text, "001A2B3C4D%02X", 2 * n);
    return text;
}

std::vector<std::string> Others(int count) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(Other(i));
    return list;
}

// The list is taken by value, so the caller's vector is left as it was.
std::vector<std::string> With(std::vector<std::string> list, const std::vector<std::string>& more) {
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

// What the library must be handed for a policy and these 12-digit strings,
// built byte by byte here rather than by the code under test.
struct ExpectedWrite {
    // Zero-filled, like the buffer the code under test hands over. A length of 1 is just the empty
    // string that ends an empty list.
    std::array<char, 1024> listText{};
    int listLength = 1;
    KX_802_11_ACCESS_CONTROL record;
};

unsigned char HexByte(const std::string& digits, std::size_t at) {
    unsigned value = 0;
    // Reads two hexadecimal digits of either case. If they don't parse, value stays 0.
    std::sscanf(digits.substr(at, 2).c_str(), "%2x", &value);
    return static_cast<unsigned char>(value);
}

// Each string takes 13 bytes at offset 13*i, its 12 digits and a zero byte. The length counts the
// final empty string, so two strings give 27. The record's policy and count are set only for a
// non-zero policy with addresses; otherwise the whole record, entries included, is zero.
ExpectedWrite Expect(unsigned policy, const std::vector<std::string>& digits) {
    ExpectedWrite want;
    std::memset(&want.record, 0, sizeof want.record);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        std::memcpy(want.listText.data() + 13 * i, digits[i].data(), 12);
        for (std::size_t b = 0; b < 6; ++b) want.record.Entry[i].MacAddress[b] = HexByte(digits[i], 2 * b);
    }
    want.listLength = static_cast<int>(13 * digits.size() + 1);
    if (policy != 0 && !digits.empty()) {
        want.record.Policy = policy;
        want.record.EntryCount = static_cast<std::uint32_t>(digits.size());
    } else {
        std::memset(&want.record, 0, sizeof want.record);
    }
    return want;
}

class StationBlockTest : public ::testing::Test {
protected:
    // The platform is set before the driver claims the api's access-control slots.
    void SetUp() override {
        zelvin::SetCurrentPlatform(&platform);
        driver.Install(api);
    }
    void TearDown() override {
        // The static pointer is cleared so it doesn't outlive this fixture's driver.
        AccessControlDriver::current = nullptr;
        zelvin::SetCurrentPlatform(nullptr);
    }
    // A fresh driver per case empties the recorded calls and writes. It must be installed again
    // because Install points current at this object. The policy is stored as decimal text.
    void Store(unsigned policy, const std::vector<std::string>& list) {
        driver = AccessControlDriver{};
        driver.Install(api);
        driver.policyText = std::to_string(policy);
        driver.StoreList(list);
    }

    zelvin::MemoryPlatform platform;
    CNvApApi api;
    AccessControlDriver driver;
};

struct BlockCase {
    const char* name;
    unsigned storedPolicy;
    std::vector<std::string> storedList;
    StationAddress station;
    BlockOutcome outcome;
    unsigned writtenPolicy;              // when blocked
    std::vector<std::string> writtenList;  // 12 digits each, when blocked
};

// Each policy, with the exact policy, list text, length and record the
// library is handed; a refusal writes nothing at all.
TEST_F(StationBlockTest, BlockUnderEachPolicyWritesWhatTheAccessControlPageWouldApply) {
    const std::string station = "0A1B2C3D4E5F";
    const StationAddress own = {0x00, 0x0C, 0x43, 0x12, 0x34, 0x56};
    const BlockCase cases[] = {
        {"disabled, nothing stored: reject the station", 0, {}, kStation, BlockOutcome::Blocked, 2, {station}},
        {"disabled with a kept list: reject the station alone", 0, Others(3), kStation, BlockOutcome::Blocked, 2,
         {station}},
        {"reject: the station appended", 2, Others(2), kStation, BlockOutcome::Blocked, 2,
         With(Others(2), {station})},
        {"reject, already listed in lower case: the list as it is, again", 2, With(Others(1), {"0a1b2c3d4e5f"}),
         kStation, BlockOutcome::Blocked, 2, With(Others(1), {"0a1b2c3d4e5f"})},
        {"reject with 31: the 32nd", 2, Others(31), kStation, BlockOutcome::Blocked, 2, With(Others(31), {station})},
        {"reject, full but already listed", 2, With(Others(31), {station}), kStation, BlockOutcome::Blocked, 2,
         With(Others(31), {station})},
        {"allow: taken out of the list", 1, {Other(0), station, Other(1)}, kStation, BlockOutcome::Blocked, 1,
         Others(2)},
        {"allow, not listed: the list again", 1, Others(2), kStation, BlockOutcome::Blocked, 1, Others(2)},
        {"allow without addresses is no access control: reject the station", 1, {}, kStation,
         BlockOutcome::Blocked, 2, {station}},
        {"reject with 32 others: no room", 2, Others(32), kStation, BlockOutcome::ListFull, 0, {}},
        {"allow with the station alone: kept", 1, {station}, kStation, BlockOutcome::LastAllowed, 0, {}},
        {"the adapter's own address", 0, {}, own, BlockOutcome::OwnAddress, 0, {}},
        {"a group address", 2, Others(1), {0x01, 0x00, 0x5E, 0x00, 0x00, 0x01}, BlockOutcome::GroupAddress, 0, {}},
        {"broadcast", 1, Others(1), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, BlockOutcome::GroupAddress, 0, {}},
    };
    for (const BlockCase& c : cases) {
        // Names the failing case in every message that follows.
        SCOPED_TRACE(c.name);
        Store(c.storedPolicy, c.storedList);

        EXPECT_EQ(BlockStation(api, c.station), c.outcome);

        const std::vector<std::string> reads = {"NVAP_ReadAccessPolicy", "NVAP_ReadAccessList", "NVAP_GetMacAddrs"};
        // A refusal makes only the three reads, in this order, and writes nothing.
        if (c.outcome != BlockOutcome::Blocked) {
            EXPECT_EQ(driver.calls, reads);
            continue;
        }
        // A block writes the policy, then the list, then the record for the running driver.
        EXPECT_EQ(driver.calls, With(reads, {"NVAP_WriteAccessPolicy", "NVAP_WriteAccessList", "NVAP_Set80211ACL"}));
        const ExpectedWrite want = Expect(c.writtenPolicy, c.writtenList);
        ASSERT_EQ(driver.policiesWritten.size(), 1u);
        EXPECT_EQ(driver.policiesWritten[0], static_cast<int>(c.writtenPolicy));
        ASSERT_EQ(driver.listLengths.size(), 1u);
        EXPECT_EQ(driver.listLengths[0], want.listLength);
        // The whole 1024-byte buffer is compared, so bytes past the list must still be zero.
        EXPECT_EQ(driver.listsWritten[0], want.listText);
        ASSERT_EQ(driver.records.size(), 1u);
        EXPECT_EQ(std::memcmp(&driver.records[0], &want.record, sizeof want.record), 0);
    }
}

// A second block of the same station under reject changes nothing, and the
// block is what a later read of the store finds.
TEST_F(StationBlockTest, TheStoreReadsBackWhatTheBlockWrote) {
    // Starting disabled and empty, the first block creates a reject list with the station. The
    // second finds it listed and rewrites the same list, so one entry remains.
    Store(0, {});
    ASSERT_EQ(BlockStation(api, kStation), BlockOutcome::Blocked);
    ASSERT_EQ(BlockStation(api, kStation), BlockOutcome::Blocked);
    const StoredAccessControl stored = LoadAccessControl(api);
    EXPECT_EQ(stored.policy, kAccessPolicyReject);
    // The store reads back in dashed upper-case form.
    EXPECT_EQ(stored.entries.dashed, (std::vector<std::string>{"0A-1B-2C-3D-4E-5F"}));
}

}  // namespace
