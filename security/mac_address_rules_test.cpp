#include "security/mac_address_rules.h"

#include <gtest/gtest.h>

namespace {

const unsigned char kOwn[6] = {0x00, 0x0C, 0x43, 0x12, 0x34, 0x56};

}  // namespace

TEST(MacAddressRules, FirstFailingRuleDecides) {
    const std::vector<std::string> list = {"AA-BB-CC-DD-EE-FF", "01-00-5E-00-00-01", "00-0C-43-12-34-56"};
    struct Case {
        const char* text;
        AddressFault want;
    } cases[] = {
        {"0A1B2C3D4E5F", AddressFault::None},
        {"020000000000", AddressFault::None},  // locally administered, still one station
        {"0A1B2C3D4E", AddressFault::NotAnAddress},
        {"0A1B2C3D4E5F0", AddressFault::NotAnAddress},
        {"", AddressFault::NotAnAddress},
        {"0A1B2C3D4E5G", AddressFault::NotAnAddress},
        {"0A-1B-2C-3D-4E-5F", AddressFault::NotAnAddress},
        {"0A1B2C 3D4E5", AddressFault::NotAnAddress},
        {"0A1B2C3D4E5\xEF\xBC\xA6", AddressFault::NotAnAddress},  // full-width F, pasted
        {"G10000000000", AddressFault::NotAnAddress},              // not hex before the group check
        {"010000000000", AddressFault::GroupAddress},
        {"FFFFFFFFFFFF", AddressFault::GroupAddress},
        {"01005e000001", AddressFault::GroupAddress},  // also listed: the group rule comes first
        {"000C43123456", AddressFault::OwnAddress},    // also listed: the own-address rule comes first
        {"000c43123456", AddressFault::OwnAddress},
        {"000C43123457", AddressFault::None},  // only the first byte's bit 0 marks a group
        {"0D0C43123456", AddressFault::GroupAddress},
        {"AABBCCDDEEFF", AddressFault::Duplicate},
        {"aabbccddeeff", AddressFault::Duplicate},
        {"AaBbCcDdEeFf", AddressFault::Duplicate},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckNewAddress(c.text, kOwn, list), c.want) << c.text;
    }
}
