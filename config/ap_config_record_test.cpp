/*
 * Google Test cases for the record helpers. They pin the bit positions and masking of the
 * HT_PhyMode word, the SSID cut and zero fill, how SsidLength is bounded on reading and the 40 MHz
 * rule. They also cover the key and PSK normalisation of the security block. Several tests first
 * fill a structure with a byte pattern, so bytes a function leaves alone can be told apart from
 * bytes it zeroes.
 */
#include "config/ap_config_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each row gives the seven inputs and the exact word. The masking row turns 0x1F into 0xF, 0xFF
// into 0x7F, gi 3 into 1, stbc 2 into 0, htMode 5 into 1 and extcha 7 into 3, giving 0xF + 0x7F0 +
// 0x800 + 0x1000 + 0x8000 + 0x10000 + 0x60000 = 0x00079FFF.
TEST(HtPhyMode, PacksEachFieldAtItsBits) {
    const struct {
        std::uint32_t mode, mcs;
        int bw40;
        std::uint32_t gi, stbc, htMode, extcha;
        std::uint32_t expected;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0x00008000u},                   // only bit 15
        {9, 33, 1, 1, 1, 0, 1, 0x0002BA19u},                  // auto MCS, 40 MHz above
        {8, 32, 1, 0, 0, 1, 3, 0x00078A08u},                  // MCS 32, GF, below
        {9, 15, 0, 1, 0, 0, 0, 0x000090F9u},
        {0x1F, 0xFF, 1, 3, 2, 5, 7, 0x00079FFFu},  // every input masked to its width
        {9, 7, 2, 0, 0, 0, 0, 0x00008079u},                   // bw40 2 is not 1: BW clear
        {9, 7, -1, 0, 0, 0, 0, 0x00008079u},
    };
    for (const auto& c : cases) {
        const std::uint32_t value = PackHtPhyMode(c.mode, c.mcs, c.bw40, c.gi, c.stbc, c.htMode, c.extcha);
        EXPECT_EQ(value, c.expected) << std::hex << "mode " << c.mode << " mcs " << c.mcs << " bw " << c.bw40;
        // 0xFFF84000 covers bit 14 (0x4000) and bits 19 to 31 (0xFFF80000).
        EXPECT_EQ(value & 0xFFF84000u, 0u) << "bit 14 and bits 19..31 stay clear";
        EXPECT_NE(value & 0x8000u, 0u) << "bit 15 always set";
    }
}

// Packs every listed MCS with every two-bit extension code and compares all seven fields at once
// through HtPhyModeFields' defaulted equality.
TEST(HtPhyMode, UnpackReadsBackWhatWasPacked) {
    for (std::uint32_t mcs : {0u, 7u, 15u, 32u, 33u}) {
        for (std::uint32_t extcha : {0u, 1u, 2u, 3u}) {
            const std::uint32_t value = PackHtPhyMode(8, mcs, 1, 1, 0, 1, extcha);
            const HtPhyModeFields expected{8, mcs, 1, 1, 0, 1, extcha};
            EXPECT_EQ(UnpackHtPhyMode(value), expected) << mcs << " " << extcha;
        }
    }
    // Bits outside the named fields do not leak into them.
    EXPECT_EQ(UnpackHtPhyMode(0xFFF8C000u), HtPhyModeFields{});
}

// Builds a zeroed record with up to 32 SSID bytes and a SsidLength set on its own, so a test can
// give a length that disagrees with the bytes.
AP_CONFIG_DATA RecordWithSsidBytes(const std::string& bytes, std::uint32_t length) {
    AP_CONFIG_DATA record{};
    std::memcpy(record.Ssid, bytes.data(), std::min(bytes.size(), sizeof record.Ssid));
    record.SsidLength = length;
    return record;
}

// storedBytes is both the expected SsidLength and the expected prefix. The rows cover empty text,
// an exact 32-byte fill, a 33-byte text and multibyte characters that end beyond byte 32 or
// exactly at it.
TEST(Ssid, ToRecordWritesLengthBytesAndZeros) {
    const std::string full32(32, 'x');
    const struct {
        std::string text;
        std::string storedBytes;  // what lands in Ssid, before the zero fill
    } cases[] = {
        {"", ""},
        {"HomeAP", "HomeAP"},
        {full32, full32},                                        // no terminator
        {full32 + "y", full32},                                  // never more than the field
        {std::string(31, 'a') + "\xC3\xA9", std::string(31, 'a')},  // a two-byte letter astride the end is left out
        {std::string(30, 'a') + "\xC3\xA9", std::string(30, 'a') + "\xC3\xA9"},
        {std::string(30, 'a') + "\xE2\x82\xAC", std::string(30, 'a')},  // three-byte character
    };
    for (const auto& c : cases) {
        AP_CONFIG_DATA record;
        // The 0xEE fill makes both the zero fill after the stored bytes and any change to
        // WirelessMode visible.
        std::memset(&record, 0xEE, sizeof record);
        SsidToRecord(c.text, record);
        EXPECT_EQ(record.SsidLength, c.storedBytes.size()) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.Ssid), c.storedBytes.size()), c.storedBytes);
        for (std::size_t i = c.storedBytes.size(); i < sizeof record.Ssid; ++i) {
            EXPECT_EQ(record.Ssid[i], 0) << c.text << " byte " << i;
        }
        EXPECT_EQ(record.WirelessMode, 0xEEEEEEEEu) << "nothing past the field";
    }
}

// The rows cover a length shorter than the text, a zero byte before the length ends, lengths of 33
// and 0xFFFFFFFF capped at 32, and an empty record.
TEST(Ssid, FromRecordStopsAtLengthZeroOrField) {
    const std::string full32 = "abcdefghijklmnopqrstuvwxyz012345";
    const struct {
        std::string bytes;
        std::uint32_t length;
        std::string expected;
    } cases[] = {
        {"HomeAP", 6, "HomeAP"},
        {"HomeAP", 4, "Home"},
        {std::string("Ho\0meAP", 7), 7, "Ho"},  // length beyond the text: up to the zero
        {full32, 32, full32},
        {full32, 33, full32},                   // a length above 32 shows 32 bytes at most
        {full32, 0xFFFFFFFFu, full32},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SsidFromRecord(RecordWithSsidBytes(c.bytes, c.length)), c.expected) << c.length;
    }
}

TEST(Ssid, ThirtyTwoBytesRoundTrip) {
    // Twelve bytes of multibyte characters plus 20 ASCII bytes fill the field exactly, so nothing
    // is cut and the text reads back unchanged.
    const std::string ssid = "\xE6\x97\xA0\xE7\xBA\xBF\xE7\xBD\x91\xE7\xBB\x9C" + std::string(20, 'z');  // 32 bytes
    ASSERT_EQ(ssid.size(), 32u);
    AP_CONFIG_DATA record{};
    SsidToRecord(ssid, record);
    EXPECT_EQ(record.SsidLength, 32u);
    EXPECT_EQ(SsidFromRecord(record), ssid);
}

// bw1 has bit 11 set and bw0 has it clear; each row pairs a mode, a bAllowBW40 and a word with the
// expected result. Modes 0, 2 and 4 are not 802.11n codes, so a bAllowBW40 of 0 does not clear
// their bit.
TEST(RememberedBw40, IsTheBwBitUnlessAnHtRecordForbids40MHz) {
    const std::uint32_t bw1 = PackHtPhyMode(9, 33, 1, 1, 1, 0, 1);
    const std::uint32_t bw0 = PackHtPhyMode(9, 33, 0, 1, 1, 0, 0);
    const struct {
        std::uint32_t mode, allow, phy;
        int expected;
    } cases[] = {
        {9, 1, bw1, 1}, {9, 0, bw1, 0}, {8, 0, bw1, 0}, {8, 1, bw1, 1},
        {9, 1, bw0, 0}, {0, 0, bw1, 1},  // not an 802.11n mode: the bit as it stands
        {2, 0, bw1, 1}, {4, 0, bw1, 1},
    };
    for (const auto& c : cases) {
        AP_CONFIG_DATA record{};
        record.WirelessMode = c.mode;
        record.bAllowBW40 = c.allow;
        record.HT_PhyMode = c.phy;
        EXPECT_EQ(RememberedBw40(record), c.expected) << c.mode << " " << c.allow;
    }
}

// The same buffer is narrowed step by step: with no zero all 64 bytes come back, a zero at index 5
// gives five bytes, and a zero at index 0 gives empty text.
TEST(KeyFields, TextUpToTheFirstZeroAtMost64) {
    unsigned char field[64];
    std::memset(field, 'k', sizeof field);
    EXPECT_EQ(KeyFieldText(field), std::string(64, 'k'));
    field[5] = 0;
    EXPECT_EQ(KeyFieldText(field), "kkkkk");
    field[0] = 0;
    EXPECT_EQ(KeyFieldText(field), "");
}

// Everything starts as 0xAB and only the named fields are set. GroupRekeyInterval keeps 0xABABABAB
// to show that numbers pass through. WepKey[1], never given a zero, comes back as 64 bytes of
// 0xAB.
TEST(AuthSecu, FromLibraryKeepsKeysByTheirRules) {
    AUTH_SECU_DATA given;
    std::memset(&given, 0xAB, sizeof given);
    given.AuthenMode = 6;
    given.EncryStatus = 3;
    given.PskKeyLen = 10;
    std::memcpy(given.PskKey, "passphrase", 10);
    // The bytes after the zero must be gone: bytes 6 to 63 of the kept RadiusKey are checked for
    // zero below.
    std::memcpy(given.RadiusKey, "radius\0junk", 11);
    std::memcpy(given.WepKey[0], "12345\0left", 10);
    std::memcpy(given.WepKey[3], "abcde", 6);
    given.WepKey[2][0] = 0;

    const AUTH_SECU_DATA kept = AuthSecuFromLibrary(given);
    EXPECT_EQ(kept.AuthenMode, 6u);
    EXPECT_EQ(kept.EncryStatus, 3u);
    EXPECT_EQ(kept.GroupRekeyInterval, 0xABABABABu) << "numbers as given";
    EXPECT_EQ(kept.PskKeyLen, 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.PskKey), 10), "passphrase");
    for (std::size_t i = 10; i < 64; ++i) EXPECT_EQ(kept.PskKey[i], 0) << "psk byte " << i;
    EXPECT_EQ(KeyFieldText(kept.RadiusKey), "radius");
    for (std::size_t i = 6; i < 64; ++i) EXPECT_EQ(kept.RadiusKey[i], 0) << "radius byte " << i;
    EXPECT_EQ(KeyFieldText(kept.WepKey[0]), "12345");
    for (std::size_t i = 5; i < 64; ++i) EXPECT_EQ(kept.WepKey[0][i], 0) << "wep byte " << i;
    EXPECT_EQ(KeyFieldText(kept.WepKey[1]), std::string(64, '\xAB')) << "no terminator: all 64";
    EXPECT_EQ(KeyFieldText(kept.WepKey[2]), "");
    EXPECT_EQ(KeyFieldText(kept.WepKey[3]), "abcde");
}

// A PskKeyLen of 200 exceeds the 64-byte field. Both directions clamp it to 64, and the record's
// PSK equals all 64 given bytes.
TEST(AuthSecu, PskLengthFromTheLibraryIsBounded) {
    AUTH_SECU_DATA given{};
    std::memset(given.PskKey, 'p', sizeof given.PskKey);
    given.PskKeyLen = 200;
    const AUTH_SECU_DATA kept = AuthSecuFromLibrary(given);
    EXPECT_EQ(kept.PskKeyLen, 64u);
    AUTH_SECU_DATA record;
    std::memset(&record, 0xEE, sizeof record);
    AuthSecuIntoRecord(given, record);
    EXPECT_EQ(record.PskKeyLen, 64u);
    EXPECT_EQ(std::memcmp(record.PskKey, given.PskKey, 64), 0);
}

// `kept` is all 0x5A with PskKeyLen 8, so the record's PskKey must hold eight 0x5A bytes followed
// by 56 zeros.
TEST(AuthSecu, IntoRecordCopiesPskByLengthAndTheRestWhole) {
    AUTH_SECU_DATA kept;
    std::memset(&kept, 0x5A, sizeof kept);
    kept.PskKeyLen = 8;
    AUTH_SECU_DATA record{};
    AuthSecuIntoRecord(kept, record);
    EXPECT_EQ(record.PskKeyLen, 8u);
    for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(record.PskKey[i], i < 8 ? 0x5A : 0) << i;
    // Every other byte of the block is the kept one.
    AUTH_SECU_DATA expected = kept;
    // Copies the record's PskKey into the expected block, so the whole-block comparison checks
    // only that every other byte equals `kept`.
    std::memcpy(expected.PskKey, record.PskKey, sizeof expected.PskKey);
    EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
}

// A distinct value per flag shows that each companion field reads its own namesake; nIdleTime
// 0x00010E10 checks the cut to 3600.
TEST(Companion, RepeatsItsNamesakes) {
    AP_CONFIG_DATA record;
    std::memset(&record, 0, sizeof record);
    record.bTxBurst = 1;
    record.bTurboRate = 2;
    record.bNoForwarding = 3;
    record.bHideSSID = 4;
    record.nBGProtection = 5;
    record.bShortSlot = 6;
    record.nIdleTime = 0x00010E10;  // 3600 plus a bit beyond 16
    record.AuthSecuData.RadiusServerIp = 0xC0A80001;
    record.AuthSecuData.RadiusPort = 1812;
    std::memset(record.AuthSecuData.RadiusKey, 'r', 64);
    record.AuthSecuData.GroupRekeyUnit = 1;
    record.AuthSecuData.GroupRekeyInterval = 600;

    const AP_CONFIG_EXT companion = CompanionOf(record);
    EXPECT_EQ(companion.bTxBurst, 1u);
    EXPECT_EQ(companion.bTurboRate, 2u);
    EXPECT_EQ(companion.bNoForwarding, 3u);
    EXPECT_EQ(companion.bHideSSID, 4u);
    EXPECT_EQ(companion.nBGProtection, 5u);
    EXPECT_EQ(companion.bShortSlot, 6u);
    EXPECT_EQ(companion.nIdleTime, 3600u);
    for (unsigned char byte : companion.Reserved) EXPECT_EQ(byte, 0);
    EXPECT_EQ(companion.RadiusServerIp, 0xC0A80001u);
    EXPECT_EQ(companion.RadiusPort, 1812u);
    EXPECT_EQ(std::memcmp(companion.RadiusKey, record.AuthSecuData.RadiusKey, 64), 0);
    EXPECT_EQ(companion.GroupRekeyUnit, 1u);
    EXPECT_EQ(companion.GroupRekeyInterval, 600u);
}

}  // namespace
