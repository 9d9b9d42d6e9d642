/*
 * Checks that the block-ack capability record packs into its 32-bit word and unpacks back. Each
 * case is written as raw bytes: Record and BytesOf copy the eight record bytes in field order, and
 * LowestFirst and Word split and join the word lowest byte first with shifts, so the expected
 * values do not depend on host byte order. The faithful cases are tested in both directions. The
 * wide-value and top-bit cases are tested in one direction each.
 */
#include "core/ba_capability_word.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using Bytes8 = std::array<unsigned char, 8>;
using Bytes4 = std::array<unsigned char, 4>;

// Byte i lands in the field at offset i, so {32, 32, 1, 5, 1, 0, 3, 1} gives Policy 1, MpduDensity
// 5, AmsduEnable 1, MmpsMode 3 and AutoBA 1.
KX_802_11_BA_CAPABILITY Record(const Bytes8& bytes) {
    KX_802_11_BA_CAPABILITY cap{};
    std::memcpy(&cap, bytes.data(), sizeof cap);
    return cap;
}

Bytes8 BytesOf(const KX_802_11_BA_CAPABILITY& cap) {
    Bytes8 bytes{};
    std::memcpy(bytes.data(), &cap, sizeof cap);
    return bytes;
}

Bytes4 LowestFirst(KX_802_11_BA_CAPABILITY_WORD word) {
    return {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
            static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
}

KX_802_11_BA_CAPABILITY_WORD Word(const Bytes4& bytes) {
    return bytes[0] | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[3]} << 24);
}

// Records whose every field fits its bits: they pack to the word and the word
// unpacks to them again.
struct FaithfulCase {
    Bytes8 record;  // byte 0 first
    Bytes4 word;    // lowest byte first
};

// For the first case, word byte 2 is AutoBA 1 + (Policy 1 << 1) + (density 5 << 3) + (AmsduEnable
// 1 << 6) = 0x01 + 0x02 + 0x28 + 0x40 = 0x6B, and MmpsMode 3 gives byte 3 = 0x03.
const FaithfulCase kFaithful[] = {
    {{32, 32, 1, 5, 1, 0, 3, 1}, {0x20, 0x20, 0x6B, 0x03}},
    {{0, 0, 0, 0, 0, 0, 0, 0}, {0x00, 0x00, 0x00, 0x00}},
    {{0xFF, 0x00, 2, 7, 0, 1, 1, 0}, {0xFF, 0x00, 0xBC, 0x01}},
    {{0x00, 0xA5, 1, 0, 0, 0, 0, 0}, {0x00, 0xA5, 0x02, 0x00}},
    {{1, 2, 0, 0, 0, 0, 0, 1}, {0x01, 0x02, 0x01, 0x00}},
    {{0, 0, 0, 1, 0, 0, 2, 0}, {0x00, 0x00, 0x08, 0x02}},
};

TEST(BaCapabilityWord, PacksEachFieldIntoItsBits) {
    for (const FaithfulCase& c : kFaithful) {
        EXPECT_EQ(LowestFirst(PackBaCapabilityWord(Record(c.record))), c.word)
            << "record " << testing::PrintToString(c.record);
    }
}

// Unpacking must restore every byte, the two carried bytes included, so only records whose fields
// already fit their masks appear in kFaithful.
TEST(BaCapabilityWord, UnpacksTheWordIntoTheSameRecord) {
    for (const FaithfulCase& c : kFaithful) {
        EXPECT_EQ(BytesOf(UnpackBaCapabilityWord(Word(c.word))), c.record)
            << "word " << testing::PrintToString(c.word);
    }
}

// Values wider than their bits lose the excess on the way into the word, and
// nothing ever reaches bits 26 to 31.
TEST(BaCapabilityWord, WritesOnlyTheLowBitsOfWideValues) {
    // With every byte 0xFF, bits 16 to 23 all get set and byte 2 becomes 0xFF. MmpsMode keeps two
    // bits, so byte 3 is only 0x03.
    const struct {
        Bytes8 record;
        Bytes4 word;
    } cases[] = {
        {{0, 0, 1, 13, 0, 0, 0, 0}, {0x00, 0x00, 0x2A, 0x00}},  // density 13 keeps 5
        {{0, 0, 1, 44, 0, 0, 0, 0}, {0x00, 0x00, 0x22, 0x00}},  // density 44 keeps 4
        {{0, 0, 0, 0, 0, 0, 0xFF, 0}, {0x00, 0x00, 0x00, 0x03}},
        {{0, 0, 0, 0, 0xFE, 0xFE, 0, 0xFE}, {0x00, 0x00, 0x00, 0x00}},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0x03}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LowestFirst(PackBaCapabilityWord(Record(c.record))), c.word)
            << "record " << testing::PrintToString(c.record);
    }
}

TEST(BaCapabilityWord, IgnoresTheTopSixBitsWhenRead) {
    const Bytes4 word = {0x20, 0x20, 0x6B, 0x03};
    // The three values set bit 26, bit 31 and all of 26 to 31. Each field is masked on unpacking,
    // so the record stays {32, 32, 1, 5, 1, 0, 3, 1}.
    for (std::uint32_t junk : {0x04000000u, 0x80000000u, 0xFC000000u}) {
        EXPECT_EQ(BytesOf(UnpackBaCapabilityWord(Word(word) | junk)), (Bytes8{32, 32, 1, 5, 1, 0, 3, 1}))
            << std::hex << junk;
    }
}

}  // namespace
