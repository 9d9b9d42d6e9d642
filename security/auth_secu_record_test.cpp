/*
 * Checks the conversion between the security record and the dialog's values in both directions,
 * starting from a fully filled WEP record. Further cases cover the pre-shared key's stored length,
 * text fields without a terminator or with stale bytes after one, and WEP keys dropped on
 * combinations that do not use them. They also cover a key index or format outside the dialog's
 * range, and the octet order of Ipv4Text.
 */
#include "security/auth_secu_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

template <std::size_t N>
void Put(unsigned char (&field)[N], const std::string& bytes) {
    // At most N bytes; a text of N bytes leaves the field with no terminator.
    std::memcpy(field, bytes.data(), std::min(bytes.size(), N));
}

template <std::size_t N>
std::string Bytes(const unsigned char (&field)[N]) {
    // All N bytes, zeros included, so a comparison also sees what lies after the text.
    return std::string(reinterpret_cast<const char*>(field), N);
}

// The text followed by zeros up to size; size must be at least the text's length.
std::string Padded(const std::string& text, std::size_t size) { return text + std::string(size - text.size(), '\0'); }

// Every field is set, and each text already has the shape the rebuild writes: keys of at most 63
// bytes, valid formats and a key length that matches. Key 3 is 26 hexadecimal digits and key 4 is
// 13 ASCII characters.
AUTH_SECU_DATA StoredWepRecord() {
    AUTH_SECU_DATA record{};
    record.AuthenMode = kAuthShared;
    record.EncryStatus = kEncryWep;
    Put(record.PskKey, "passphrase");
    record.PskKeyLen = 10;
    record.GroupRekeyInterval = 600;
    record.GroupRekeyUnit = 1;
    record.RadiusPort = 1812;
    record.RadiusServerIp = 0xC0A80102;
    Put(record.RadiusKey, "radius-secret");
    record.DefaultKeyIndex = 2;
    record.WepKeyFormat[1] = 1;
    record.WepKeyFormat[3] = 1;
    Put(record.WepKey[0], "0123456789");
    Put(record.WepKey[1], "abcde");
    Put(record.WepKey[2], "0123456789abcdef0123456789");
    Put(record.WepKey[3], "13 characters");
    return record;
}

TEST(AuthSecuRecord, ReadsEveryField) {
    const AuthSecuValues values = AuthSecuValuesFromRecord(StoredWepRecord());
    EXPECT_EQ(values.authenMode, kAuthShared);
    EXPECT_EQ(values.encryStatus, kEncryWep);
    EXPECT_EQ(values.pskKey, "passphrase");
    EXPECT_EQ(values.groupRekeyInterval, 600u);
    EXPECT_EQ(values.groupRekeyUnit, 1u);
    EXPECT_EQ(values.radiusPort, 1812u);
    EXPECT_EQ(values.radiusServerIp, 0xC0A80102u);
    EXPECT_EQ(values.radiusKey, "radius-secret");
    EXPECT_EQ(values.defaultKeyIndex, 2);
    // Hexadecimal for keys 1 and 3, ASCII for keys 2 and 4, as stored.
    EXPECT_EQ(values.wepKeyFormat, (std::array<int, 4>{0, 1, 0, 1}));
    EXPECT_EQ(values.wepKey,
              (std::array<std::string, 4>{"0123456789", "abcde", "0123456789abcdef0123456789", "13 characters"}));
}

TEST(AuthSecuRecord, WepRecordComesBackByteForByte) {
    const AUTH_SECU_DATA stored = StoredWepRecord();
    const AUTH_SECU_DATA rebuilt = AuthSecuRecordFromValues(AuthSecuValuesFromRecord(stored));
    // Byte equality holds because nothing in the stored record lies past a terminator or past the
    // pre-shared key's length.
    EXPECT_EQ(std::memcmp(&stored, &rebuilt, sizeof stored), 0);
}

TEST(AuthSecuRecord, PreSharedKeyGoesByItsLength) {
    const struct {
        std::string bytes;  // what the stored field holds
        std::uint32_t length;
        std::string expected;
    } cases[] = {
        {"12345678", 8, "12345678"},
        {"12345678", 4, "1234"},                          // bytes past the length do not count
        {std::string(64, 'a'), 64, std::string(64, 'a')},  // no terminator at 64
        {std::string(64, 'b'), 1000, std::string(64, 'b')},  // a length beyond the field is held to it
        {"", 0, ""},
    };
    // Each case is also rebuilt: the length written is the text's size, and the field's remaining
    // bytes are zero.
    for (const auto& c : cases) {
        AUTH_SECU_DATA record{};
        Put(record.PskKey, c.bytes);
        record.PskKeyLen = c.length;
        const AuthSecuValues values = AuthSecuValuesFromRecord(record);
        EXPECT_EQ(values.pskKey, c.expected) << c.length;
        const AUTH_SECU_DATA rebuilt = AuthSecuRecordFromValues(values);
        EXPECT_EQ(rebuilt.PskKeyLen, c.expected.size());
        EXPECT_EQ(Bytes(rebuilt.PskKey), Padded(c.expected, 64)) << "the rest of the field is zero";
    }
}

TEST(AuthSecuRecord, TextFieldsStopAtTheirFirstZeroAndNeverRunPastTheField) {
    AUTH_SECU_DATA record{};
    Put(record.RadiusKey, std::string("key\0stale", 9));
    Put(record.WepKey[0], std::string("abcde\0xyz", 9));
    // 64 bytes read back as 64 characters, but the rebuild keeps 63 and a zero.
    Put(record.WepKey[1], std::string(64, 'k'));  // no terminator: the field's 64 bytes
    record.AuthenMode = kAuthOpenSystem;
    record.EncryStatus = kEncryWep;
    const AuthSecuValues values = AuthSecuValuesFromRecord(record);
    EXPECT_EQ(values.radiusKey, "key");
    EXPECT_EQ(values.wepKey[0], "abcde");
    EXPECT_EQ(values.wepKey[1], std::string(64, 'k'));

    const AUTH_SECU_DATA rebuilt = AuthSecuRecordFromValues(values);
    // "stale" after the zero is neither read nor written back.
    EXPECT_EQ(Bytes(rebuilt.RadiusKey), Padded("key", 64)) << "bytes after the text are zero";
    EXPECT_EQ(Bytes(rebuilt.WepKey[0]), Padded("abcde", 64));
    EXPECT_EQ(Bytes(rebuilt.WepKey[1]), Padded(std::string(63, 'k'), 64)) << "a WEP key keeps its terminator";
}

// Of the six combinations, only Shared with WEP and Open System with WEP keep the keys.
TEST(AuthSecuRecord, WepKeysSurviveOnlyCombinationsThatUseThem) {
    const struct {
        int authenMode, encryStatus;
        bool keysKept;
    } cases[] = {
        {kAuthShared, kEncryWep, true},       {kAuthOpenSystem, kEncryWep, true},
        {kAuthOpenSystem, kEncryNone, false}, {kAuthWpaPsk, kEncryTkip, false},
        {kAuthWpa2Psk, kEncryAes, false},     {kAuthWpaPskWpa2Psk, kEncryAes, false},
    };
    for (const auto& c : cases) {
        AuthSecuValues values = AuthSecuValuesFromRecord(StoredWepRecord());
        values.authenMode = c.authenMode;
        values.encryStatus = c.encryStatus;
        const AUTH_SECU_DATA rebuilt = AuthSecuRecordFromValues(values);
        for (int key = 0; key < 4; ++key) {
            // A key counts as dropped when all 64 bytes of its field are zero.
            const bool empty = Bytes(rebuilt.WepKey[key]) == std::string(64, '\0');
            EXPECT_EQ(empty, !c.keysKept) << "auth " << c.authenMode << " encry " << c.encryStatus << " key " << key;
        }
        // The formats and the default key come back whatever the combination.
        EXPECT_EQ(rebuilt.WepKeyFormat[1], 1u);
        EXPECT_EQ(rebuilt.WepKeyFormat[3], 1u);
        EXPECT_EQ(rebuilt.DefaultKeyIndex, 2u);
    }
}

TEST(AuthSecuRecord, IndexAndFormatsTheDialogCannotShowOpenAsTheFirstChoice) {
    const struct {
        std::uint32_t index, format;
        int shownIndex, shownFormat;
    } cases[] = {
        {3, 1, 3, 1},
        {4, 2, 0, 0},
        {0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
    };
    for (const auto& c : cases) {
        AUTH_SECU_DATA record{};
        record.DefaultKeyIndex = c.index;
        record.WepKeyFormat[2] = c.format;
        const AuthSecuValues values = AuthSecuValuesFromRecord(record);
        EXPECT_EQ(values.defaultKeyIndex, c.shownIndex) << c.index;
        EXPECT_EQ(values.wepKeyFormat[2], c.shownFormat) << c.format;
    }
}

TEST(AuthSecuRecord, Ipv4TextHasTheFirstOctetInTheHighBits) {
    EXPECT_EQ(Ipv4Text(0xC0A80102), "192.168.1.2");
    EXPECT_EQ(Ipv4Text(0), "0.0.0.0");
    EXPECT_EQ(Ipv4Text(0xFFFFFFFF), "255.255.255.255");
}

}  // namespace
