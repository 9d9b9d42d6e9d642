/*
 * Tests the conversions between stored access-list texts, the driver record and the page's dashed
 * entries, using buffers laid out like the library's store. StoredList places strings back to
 * back, and Mac reads the address bytes of one record entry. NumberedAddresses makes distinct
 * addresses whose last byte is their index, so caps and order can be checked by position.
 */
#include "security/access_control_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A stored list buffer: the strings back to back, each with its terminator.
std::vector<char> StoredList(const std::vector<std::string>& strings, bool finalEmptyString = true) {
    // The buffer starts all zero, so each copied string is followed by its terminator and the
    // bytes after the last string form the closing empty string.
    std::vector<char> buffer(kAccessTextBytes, '\0');
    size_t pos = 0;
    for (const std::string& s : strings) {
        std::memcpy(buffer.data() + pos, s.data(), s.size());
        pos += s.size() + 1;
    }
    if (!finalEmptyString) {
        // Fill the rest with digits, so no empty string and no final zero remain.
        for (size_t i = pos; i < buffer.size(); ++i) buffer[i] = 'A';
    }
    return buffer;
}

std::vector<unsigned char> Mac(const KX_802_11_ACCESS_CONTROL& acl, size_t i) {
    // Copies the six address bytes of entry i so they can be compared as a vector.
    return {acl.Entry[i].MacAddress, acl.Entry[i].MacAddress + 6};
}

// "0000000000<i in hex>": distinct addresses in a known order.
std::vector<std::string> NumberedAddresses(int count, bool dashed = false) {
    std::vector<std::string> addresses;
    for (int i = 0; i < count; ++i) {
        char text[32];
        // "%02X" of the index keeps the text at 12 digits for fewer than 256 addresses; entry 31
        // ends in 1F.
        std::snprintf(text, sizeof text, "0000000000%02X", i);
        addresses.push_back(dashed ? DashedAddress(text) : std::string(text));
    }
    return addresses;
}

}  // namespace

TEST(AccessControlFromStore, PolicyAndCountFollowTheDecodedAddresses) {
    struct Case {
        const char* name;
        unsigned policy;
        std::vector<std::string> list;
        unsigned wantPolicy;
        unsigned wantCount;
    } cases[] = {
        {"policy 0 ignores the list", 0, {"001122334455"}, 0, 0},
        {"allow with an empty list is sent as off", 1, {}, 0, 0},
        {"reject with two addresses", 2, {"001122334455", "66778899AABB"}, 2, 2},
        {"too short strings are skipped", 1, {"0011", "001122334455"}, 1, 1},
        {"non-hexadecimal strings are skipped", 1, {"00112233445G", "x01122334455"}, 0, 0},
        {"longer strings use their first 12 digits", 1, {"001122334455FF"}, 1, 1},
        {"a policy code beyond reject is sent as off", 3, {"001122334455"}, 0, 0},
        {"so is the largest code a text can give", 4294967295u, {"001122334455"}, 0, 0},
    };
    // The non-hexadecimal case leaves no address, so its allow policy is sent as off, like the
    // empty list; codes 3 and 4294967295 are at or past kAccessPolicyCount.
    for (const Case& c : cases) {
        std::vector<char> buffer = StoredList(c.list);
        KX_802_11_ACCESS_CONTROL acl = AccessControlFromStore(c.policy, buffer.data(), buffer.size());
        EXPECT_EQ(acl.Policy, c.wantPolicy) << c.name;
        EXPECT_EQ(acl.EntryCount, c.wantCount) << c.name;
    }
}

TEST(AccessControlFromStore, DecodesEachPairHighDigitFirstAndLeavesPaddingZero) {
    // "0011" is too short and is skipped, so the all-F address becomes entry 1 and entry 2 stays
    // zero.
    std::vector<char> buffer = StoredList({"00a0C9Ff1234", "0011", "FFFFFFFFFFFF"});
    KX_802_11_ACCESS_CONTROL acl = AccessControlFromStore(1, buffer.data(), buffer.size());
    ASSERT_EQ(acl.EntryCount, 2u);
    // Mixed case decodes alike: "a0" and "C9" give 0xA0 and 0xC9.
    EXPECT_EQ(Mac(acl, 0), (std::vector<unsigned char>{0x00, 0xA0, 0xC9, 0xFF, 0x12, 0x34}));
    EXPECT_EQ(Mac(acl, 1), (std::vector<unsigned char>(6, 0xFF)));
    // The Reserved bytes come back zero because of the memset in AccessControlFromStore.
    EXPECT_EQ(acl.Entry[0].Reserved[0] | acl.Entry[0].Reserved[1], 0);
    EXPECT_EQ(Mac(acl, 2), (std::vector<unsigned char>(6, 0)));
}

TEST(AccessControlFromStore, TakesAtMost32Addresses) {
    std::vector<char> buffer = StoredList(NumberedAddresses(40));
    KX_802_11_ACCESS_CONTROL acl = AccessControlFromStore(2, buffer.data(), buffer.size());
    EXPECT_EQ(acl.EntryCount, 32u);
    // Of the 40 stored addresses only 0 to 31 reach the record, so the last byte of entry 31 is
    // 31.
    EXPECT_EQ(acl.Entry[31].MacAddress[5], 31);
}

TEST(AccessControlFromStore, NeverReadsPastABufferWithoutItsFinalEmptyString) {
    // One address, then hexadecimal digits up to the end of the buffer with no
    // terminator: the unterminated rest is not an address.
    std::vector<char> buffer = StoredList({"001122334455"}, false);
    // Exact-size heap copy so a read past the end is caught by the sanitizer.
    std::vector<char> exact(buffer.begin(), buffer.end());
    // The address ends at byte 12 and the walk moves to 13; the run of 'A' up to the buffer end
    // has no terminator, so the walk stops with one entry.
    KX_802_11_ACCESS_CONTROL acl = AccessControlFromStore(1, exact.data(), exact.size());
    EXPECT_EQ(acl.EntryCount, 1u);

    // All 'B' with no zero byte at all: no string is found, so there is no address and the policy
    // is sent as off.
    std::vector<char> unterminated(kAccessTextBytes, 'B');
    acl = AccessControlFromStore(1, unterminated.data(), unterminated.size());
    EXPECT_EQ(acl.Policy, 0u);
    EXPECT_EQ(acl.EntryCount, 0u);
    EXPECT_TRUE(StoredAddressTexts(unterminated.data(), unterminated.size()).empty());
}

TEST(AccessControlFromStore, PolicyTextIsItsLeadingDecimalInteger) {
    struct Case {
        const char* text;
        unsigned policy;
    } cases[] = {{"1", 1}, {"2 allow", 2}, {"", 0}, {"x1", 0}, {"0", 0}, {" 1", 0}};
    for (const Case& c : cases) {
        // The buffer is zeroed so each text is terminated; "" and "x1" have no leading digit and "
        // 1" starts with a space, so all three give 0.
        char buffer[kAccessTextBytes] = {};
        std::strncpy(buffer, c.text, sizeof buffer - 1);
        EXPECT_EQ(ParseLeadingDecimal(buffer, sizeof buffer), c.policy) << c.text;
    }
}

TEST(AccessAddressText, DashedAndUndashedForms) {
    EXPECT_EQ(DashedAddress("0A1B2C3D4E5F"), "0A-1B-2C-3D-4E-5F");
    EXPECT_EQ(DashedAddress("aabbccDDEEFF"), "aa-bb-cc-DD-EE-FF");
    EXPECT_EQ(UndashedAddress("0A-1B-2C-3D-4E-5F"), "0A1B2C3D4E5F");
    EXPECT_TRUE(SameAddressText("AA-BB-CC-DD-EE-FF", "aa-bb-cc-dd-ee-ff"));
    EXPECT_FALSE(SameAddressText("AA-BB-CC-DD-EE-FF", "AA-BB-CC-DD-EE-FE"));
    // Texts of different lengths never match, even when one is a prefix of the other.
    EXPECT_FALSE(SameAddressText("AA-BB-CC-DD-EE-FF", "AA-BB-CC-DD-EE-F"));
}

TEST(AccessListEntriesTest, KeepsEachAddressOnceAndAtMost32InStoredOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        std::vector<std::string> wantFirst;  // the leading entries kept
        size_t wantCount;
        size_t wantDropped;
    } cases[] = {
        {"empty", {}, {}, 0, 0},
        {"duplicates differing in case show once, first spelling",
         {"aabbccddeeff", "001122334455", "AABBCCDDEEFF"},
         {"aa-bb-cc-dd-ee-ff", "00-11-22-33-44-55"}, 2, 0},
        {"exactly 32", NumberedAddresses(32), {"00-00-00-00-00-00"}, 32, 0},
        {"40 keeps the first 32", NumberedAddresses(40), {"00-00-00-00-00-00"}, 32, 8},
    };
    for (const Case& c : cases) {
        AccessListEntries entries = DistinctAccessEntries(c.stored);
        EXPECT_EQ(entries.dashed.size(), c.wantCount) << c.name;
        EXPECT_EQ(entries.dropped, c.wantDropped) << c.name;
        // Only the leading entries are compared, since wantFirst may be shorter than the result.
        for (size_t i = 0; i < c.wantFirst.size() && i < entries.dashed.size(); ++i) {
            EXPECT_EQ(entries.dashed[i], c.wantFirst[i]) << c.name;
        }
    }
    // Duplicates among the first addresses do not use up places.
    std::vector<std::string> stored = NumberedAddresses(33);
    // Inserting a second 000000000000 at index 1 makes 34 stored and 33 distinct; the duplicate is
    // skipped without taking a place, so indexes 0 to 31 are kept and only 0x20 is dropped.
    stored.insert(stored.begin() + 1, "000000000000");
    AccessListEntries entries = DistinctAccessEntries(stored);
    ASSERT_EQ(entries.dashed.size(), 32u);
    EXPECT_EQ(entries.dashed[31], "00-00-00-00-00-1F");
    EXPECT_EQ(entries.dropped, 1u);
}

TEST(AccessControlWriteTest, ListTextHoldsTwelveDigitsEvery13BytesAndAClosingEmptyString) {
    AccessControlWrite write = BuildAccessControlWrite(2, {"0A-1B-2C-3D-4E-5F", "aa-bb-cc-dd-ee-f0"});
    // 13 x 2 + 1: two 13-byte slots and the closing empty string.
    EXPECT_EQ(write.listLength, 27);
    // The list text keeps the letter case given by the page; only the dashes are removed.
    EXPECT_EQ(std::string(write.listText.data()), "0A1B2C3D4E5F");
    EXPECT_EQ(std::string(write.listText.data() + 13), "aabbccddeef0");
    // Byte 25 ends the second address, byte 26 is the closing empty string, and everything after
    // stays zero.
    for (size_t i = 25; i < write.listText.size(); ++i) ASSERT_EQ(write.listText[i], '\0') << i;
    ASSERT_EQ(write.record.EntryCount, 2u);
    EXPECT_EQ(Mac(write.record, 1), (std::vector<unsigned char>{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0}));

    // What is written reads back as the same addresses.
    EXPECT_EQ(StoredAddressTexts(write.listText.data(), write.listText.size()),
              (std::vector<std::string>{"0A1B2C3D4E5F", "aabbccddeef0"}));
}

TEST(AccessControlWriteTest, NeverMoreThan32EntriesNorNonAddresses) {
    AccessControlWrite write = BuildAccessControlWrite(1, NumberedAddresses(40, true));
    EXPECT_EQ(write.record.EntryCount, 32u);
    // 13 x 32 + 1 = 417 bytes, within the 1024-byte listText.
    EXPECT_EQ(write.listLength, 13 * 32 + 1);
    EXPECT_EQ(StoredAddressTexts(write.listText.data(), write.listText.size()).size(), 32u);

    // "00-11-22" undashes to only 6 digits and "GG-11-22-33-44-55" is not hexadecimal, so only the
    // third address is kept and the length is 13 + 1.
    write = BuildAccessControlWrite(1, {"00-11-22", "GG-11-22-33-44-55", "00-11-22-33-44-55"});
    EXPECT_EQ(write.record.EntryCount, 1u);
    EXPECT_EQ(write.listLength, 14);
    EXPECT_EQ(std::string(write.listText.data()), "001122334455");
}
