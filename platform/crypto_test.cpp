// Known answers for key derivation and authenticated encryption, so that
// every platform's library is held to the same published results, and the
// refusals that the backup relies on (wrong key, altered bytes).
#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvin::crypto {
namespace {

// Reads two hex digits at a time, so "0aff" gives {0x0a, 0xff}. Because the loop runs only while a
// full pair remains, a trailing odd digit is dropped, and an empty string gives no bytes, which is
// how the first GCM case gets empty additional data.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Writes two lowercase digits per byte, high nibble first, so 0xAB becomes "ab". Lowercase matters
// because the expected strings are compared as text, not as bytes.
std::string ToHex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// One key-derivation case. keyBytes varies, so the last case also checks an output longer than one
// SHA-256 block: 40 bytes takes the whole first 32-byte block and 8 bytes of a second.
struct Pbkdf2Case {
    std::string password;
    std::string salt;
    std::uint32_t iterations;
    std::size_t keyBytes;
    std::string expectedHex;
};

// The published PBKDF2-HMAC-SHA256 vectors (the RFC 6070 inputs with SHA-256).
const Pbkdf2Case kPbkdf2Cases[] = {
    {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
    {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
    {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
    {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
     "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
};

// The message names the password and the iteration count, because the first three cases share a
// password and differ only in iterations.
TEST(CryptoTest, DeriveKeyGivesThePublishedPbkdf2Results) {
    for (const Pbkdf2Case& c : kPbkdf2Cases) {
        const auto key = DeriveKey(c.password, AsBytes(c.salt), c.iterations, c.keyBytes);
        ASSERT_TRUE(key.has_value()) << c.password << " x" << c.iterations;
        EXPECT_EQ(ToHex(*key), c.expectedHex) << c.password << " x" << c.iterations;
    }
}

// Leaves keyBytes at its default of kKeyBytes, so only the zero iteration count can cause the
// refusal.
TEST(CryptoTest, DeriveKeyRefusesZeroIterations) {
    EXPECT_FALSE(DeriveKey("password", AsBytes("salt"), 0).has_value());
}

// Every field is hex. The cipher text and the tag are kept apart because Seal returns them joined,
// and the test compares against their concatenation.
struct GcmCase {
    const char* name;
    std::string keyHex, nonceHex, aadHex, plainHex, cipherHex, tagHex;
};

// The AES-256 cases of the published GCM test vectors.
const GcmCase kGcmCases[] = {
    {"one zero block", std::string(64, '0'), std::string(24, '0'), "", std::string(32, '0'),
     "cea7403d4d606b6e074ec5d3baf39d18", "d0d1c8a799996bf0265b98b5d48ab919"},
    {"with additional data", "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308",
     "cafebabefacedbaddecaf888", "feedfacedeadbeeffeedfacedeadbeefabaddad2",
     "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de6"
     "57ba637b39",
     "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a"
     "0abcc9f662",
     "76fc6ece0f4e1768cddf8853bb2d551b"},
};

// Checks the exact sealed bytes first and then the round trip through Open. ASSERT_TRUE ends the
// test at the first case that fails to seal or open, because the next line dereferences the
// optional.
TEST(CryptoTest, SealAndOpenGiveThePublishedGcmResults) {
    for (const GcmCase& c : kGcmCases) {
        const Bytes key = FromHex(c.keyHex), nonce = FromHex(c.nonceHex), aad = FromHex(c.aadHex),
                    plain = FromHex(c.plainHex);
        const auto sealed = Seal(key, nonce, aad, plain);
        ASSERT_TRUE(sealed.has_value()) << c.name;
        EXPECT_EQ(ToHex(*sealed), c.cipherHex + c.tagHex) << c.name;
        const auto opened = Open(key, nonce, aad, *sealed);
        ASSERT_TRUE(opened.has_value()) << c.name;
        EXPECT_EQ(*opened, plain) << c.name;
    }
}

// Every byte that the tag covers, altered, makes Open refuse.
TEST(CryptoTest, OpenRefusesAnyAlteredInput) {
    // Uses the case with additional data, because flipping byte 5 of the aad needs at least six
    // bytes, and the first case has none.
    const GcmCase& c = kGcmCases[1];
    const Bytes key = FromHex(c.keyHex), nonce = FromHex(c.nonceHex), aad = FromHex(c.aadHex);
    const Bytes sealed = *Seal(key, nonce, aad, FromHex(c.plainHex));
    struct Alteration {
        const char* what;
        Bytes key, nonce, aad, sealed;
    };
    // Takes the bytes by value and flips the lowest bit of one of them, so the originals stay
    // unchanged for the other rows.
    auto flipped = [](Bytes bytes, std::size_t at) {
        bytes[at] ^= 0x01;
        return bytes;
    };
    // Each row changes one input and keeps the rest valid. Byte 31 is the last key byte and byte 3
    // lies in the cipher text. Dropping the last byte makes Open read a tag that includes one
    // cipher byte. Fifteen bytes is one short of kTagBytes, so that row hits the length check
    // instead of the tag comparison.
    const Alteration alterations[] = {
        {"key", flipped(key, 31), nonce, aad, sealed},
        {"nonce", key, flipped(nonce, 0), aad, sealed},
        {"additional data", key, nonce, flipped(aad, 5), sealed},
        {"cipher text", key, nonce, aad, flipped(sealed, 3)},
        {"tag", key, nonce, aad, flipped(sealed, sealed.size() - 1)},
        {"truncated", key, nonce, aad, Bytes(sealed.begin(), sealed.end() - 1)},
        {"shorter than a tag", key, nonce, aad, Bytes(sealed.begin(), sealed.begin() + 15)},
    };
    for (const Alteration& a : alterations) {
        EXPECT_FALSE(Open(a.key, a.nonce, a.aad, a.sealed).has_value()) << a.what;
    }
}

// A 16-byte key with a right-sized nonce, then a right-sized key with a 16-byte nonce, so each
// size check is tested on its own.
TEST(CryptoTest, SealRefusesKeysAndNoncesOfTheWrongSize) {
    const Bytes plain = {1, 2, 3};
    EXPECT_FALSE(Seal(Bytes(16), Bytes(12), {}, plain).has_value());
    EXPECT_FALSE(Seal(Bytes(32), Bytes(16), {}, plain).has_value());
}

// Only the size of a is checked, and b is asked for the same length.
TEST(CryptoTest, RandomGivesTheBytesAskedForAndDiffersBetweenCalls) {
    const auto a = Random(16), b = Random(16);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 16u);
    // Two equal 128-bit draws would mean the source is not random at all.
    EXPECT_NE(*a, *b);
}

// Only the emptiness can be observed afterwards, because the zeroing happens before the bytes are
// cleared.
TEST(CryptoTest, WipeEmptiesTheBytes) {
    Bytes secret = {1, 2, 3, 4};
    Wipe(secret);
    EXPECT_TRUE(secret.empty());
}

}  // namespace
}  // namespace zelvin::crypto
