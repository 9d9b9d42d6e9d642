/*
 * Checks the encoder's pieces against values worked out independently or taken from published
 * tables and worked examples, then checks whole symbols. AlphaPower builds field elements without
 * GfMultiply, so the field, generator and remainder tests do not rely on the code they check.
 * ExpectFunctionPatterns reads the fixed patterns and both copies of the format and version bits
 * straight from the modules. The encoding tests run it over symbols at each capacity boundary and
 * at every mask. The penalty test builds small grids by hand so each rule's points can be counted.
 */
#include "core/qr_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>


namespace {

using Bytes = std::vector<std::uint8_t>;

// a^exponent by shifting and reducing one power at a time: a way apart from
// the multiplication under test.
std::uint8_t AlphaPower(int exponent) {
    // Multiplying by x is a left shift, and a carry into bit 8 is reduced with the field
    // polynomial 0x11D. For exponent 8 the value reaches 0x100 and becomes 0x1D, the result the
    // x^8 case of the multiplication test expects.
    unsigned value = 1;
    for (int i = 0; i < exponent; ++i) {
        value <<= 1;
        if (value & 0x100u) value ^= 0x11Du;
    }
    return static_cast<std::uint8_t>(value);
}

// Both operand orders are checked. 3 times 3 gives 5 because (x+1)^2 is x^2+1 with coefficients
// taken mod 2. alpha^254 times 2 is alpha^255, which is 1.
TEST(QrGaloisField, MultipliesInTheFieldOfTheStandard) {
    struct Case {
        std::uint8_t a, b, product;
    };
    const Case cases[] = {
        {0, 0x53, 0},   {1, 0x53, 0x53},  {2, 2, 4},       {0x80, 2, 0x1D},  // x^8 = x^4 + x^3 + x^2 + 1
        {3, 3, 5},      {0xFF, 1, 0xFF},  {AlphaPower(200), AlphaPower(100), AlphaPower(45)},  // 300 mod 255
        {AlphaPower(254), 2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qr::GfMultiply(c.a, c.b), c.product) << int(c.a) << " * " << int(c.b);
        EXPECT_EQ(qr::GfMultiply(c.b, c.a), c.product) << int(c.b) << " * " << int(c.a);
    }
}

TEST(QrReedSolomon, GeneratorsMatchThePublishedPolynomials) {
    struct Case {
        int degree;
        std::vector<int> exponents;  // of a, highest power first, leading 1 left out
    };
    const Case cases[] = {
        {7, {87, 229, 146, 149, 238, 102, 21}},
        {10, {251, 67, 46, 61, 118, 70, 64, 94, 32, 45}},
        {16, {120, 104, 107, 109, 102, 161, 76, 3, 91, 191, 147, 169, 182, 194, 225, 120}},
    };
    // Expected coefficients are converted from exponents with AlphaPower; the degree 7 line after
    // the loop repeats the check with literal byte values that do not go through AlphaPower.
    for (const Case& c : cases) {
        Bytes expected;
        for (int e : c.exponents) expected.push_back(AlphaPower(e));
        EXPECT_EQ(qr::ReedSolomonGenerator(c.degree), expected) << "degree " << c.degree;
    }
    EXPECT_EQ(qr::ReedSolomonGenerator(7), (Bytes{127, 122, 154, 164, 11, 68, 117}));
}

TEST(QrReedSolomon, RemaindersMatchWorkedExamples) {
    struct Case {
        const char* name;
        Bytes data;
        Bytes ec;
    };
    const Case cases[] = {
        {"numeric 01234567, 1-M",
         {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11},
         {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}},
        {"alphanumeric HELLO WORLD, 1-M",
         {0x20, 0x5B, 0x0B, 0x78, 0xD1, 0x72, 0xDC, 0x4D, 0x43, 0x40, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11},
         {196, 35, 39, 119, 235, 215, 231, 226, 93, 23}},
    };
    for (const Case& c : cases) {
        // Both examples are version 1-M blocks of 16 data codewords and 10 error correction
        // codewords, so the generator has degree 10.
        EXPECT_EQ(qr::ReedSolomonRemainder(c.data, qr::ReedSolomonGenerator(10)), c.ec) << c.name;
    }
}

TEST(QrInformationBits, FormatBitsOfLevelMForEveryMask) {
    const std::uint16_t expected[qr::kMaskCount] = {0b101010000010010, 0b101000100100101, 0b101111001111100,
                                                    0b101101101001011, 0b100010111111001, 0b100000011001110,
                                                    0b100111110010111, 0b100101010100000};
    // Each expected word is compared as a number, so the first bit in reading order is bit 14.
    for (int mask = 0; mask < qr::kMaskCount; ++mask) EXPECT_EQ(qr::FormatBits(mask), expected[mask]) << mask;
}

TEST(QrInformationBits, VersionBitsOfTheStandardsTable) {
    struct Case {
        int version;
        std::uint32_t bits;
    };
    // The upper six bits of each value are the version itself: 0x149A6 shifted right by 12 is
    // 0x14, which is 20.
    const Case cases[] = {{7, 0x07C94}, {8, 0x085BC}, {9, 0x09A99}, {10, 0x0A4D3}, {11, 0x0BBF6},
                          {14, 0x0E60D}, {20, 0x149A6}};
    for (const Case& c : cases) EXPECT_EQ(qr::VersionBits(c.version), c.bits) << c.version;
}

TEST(QrCapacity, BytesPerVersionAtLevelM) {
    struct Case {
        int version, dataCodewords, bytes;
    };
    const Case cases[] = {{1, 16, 14},  {2, 28, 26},   {5, 86, 84},   {7, 124, 122}, {9, 182, 180},
                          {10, 216, 213}, {11, 254, 251}, {15, 415, 412}, {20, 669, 666}};
    for (const Case& c : cases) {
        EXPECT_EQ(qr::DataCodewords(c.version), c.dataCodewords) << c.version;
        EXPECT_EQ(qr::ByteCapacity(c.version), c.bytes) << c.version;
    }
    // Versions outside 1 to 20 give 0 rather than failing.
    EXPECT_EQ(qr::ByteCapacity(0), 0);
    EXPECT_EQ(qr::ByteCapacity(qr::kMaxVersion + 1), 0);
}

TEST(QrDataCodewords, ModeCountTerminatorAndPadding) {
    // 0100 | 00000001 | 01000001 | 0000, then the pad bytes.
    EXPECT_EQ(qr::DataCodewordsFor("A", 1),
              (Bytes{0x40, 0x14, 0x10, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC}));
    // From version 10 the count takes 16 bits.
    const Bytes v10 = qr::DataCodewordsFor("A", 10);
    // Mode, 16-bit count, the byte and the terminator take 32 bits, so the first four codewords
    // hold them exactly and padding fills the rest up to 216.
    ASSERT_EQ(v10.size(), 216u);
    EXPECT_EQ((Bytes{v10[0], v10[1], v10[2], v10[3]}), (Bytes{0x40, 0x00, 0x14, 0x10}));
    // Full to the last bit: no room for the terminator's four bits is fine.
    EXPECT_EQ(qr::DataCodewordsFor(std::string(14, 'x'), 1).size(), 16u);
    EXPECT_TRUE(qr::DataCodewordsFor(std::string(15, 'x'), 1).empty());
}

TEST(QrInterleaving, BlocksOfUnequalLengthTakeTurns) {
    // Version 5-M: two blocks of 43 data codewords; version 13-M: 9 blocks,
    // the last ones one codeword longer.
    for (int version : {5, 13}) {
        // The data vector must be exactly DataCodewords(version) long; the last check below shows
        // that a wrong length gives an empty result.
        Bytes data(static_cast<std::size_t>(qr::DataCodewords(version)));
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 3);
        const Bytes out = qr::InterleavedCodewords(data, version);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(qr::TotalCodewords(version))) << version;
        // Every data codeword appears once, in block order within each turn.
        Bytes sortedIn = data, sortedOut(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(data.size()));
        std::sort(sortedIn.begin(), sortedIn.end());
        std::sort(sortedOut.begin(), sortedOut.end());
        EXPECT_EQ(sortedIn, sortedOut) << version;
    }
    // Version 13-M: 334 data codewords in 9 blocks: 8 of 37, then 1 of 38.
    Bytes data(334);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 251);
    // With values i % 251 the expected entries can be written as source indices: the blocks start
    // at 0, 37, ... 296, so the first turn reads data[0], data[37], ... data[296], and the next
    // turn starts with data[1].
    const Bytes out = qr::InterleavedCodewords(data, 13);
    EXPECT_EQ(out[0], 0);    // block 1, first
    EXPECT_EQ(out[1], 37);   // block 2, first
    EXPECT_EQ(out[8], 296 % 251);  // block 9 (the long one), first
    EXPECT_EQ(out[9], 1);    // block 1, second
    // After 37 turns of nine only the long block has a 38th.
    EXPECT_EQ(out[333], 333 % 251);
    // Then the error correction codewords, first of block 1.
    Bytes firstBlock(data.begin(), data.begin() + 37);
    // Error correction codewords follow all 334 data codewords. Version 13-M uses 22 per block, so
    // the generator has degree 22.
    EXPECT_EQ(out[334], qr::ReedSolomonRemainder(firstBlock, qr::ReedSolomonGenerator(22))[0]);
    EXPECT_TRUE(qr::InterleavedCodewords(Bytes(10), 13).empty());
}

TEST(QrPenalty, FourRulesOnSmallPatterns) {
    // make fills a grid from a predicate over (x, y); version and mask stay 1 and 0 whatever the
    // size.
    auto make = [](int size, auto darkAt) {
        qr::QrCode code{1, 0, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size)};
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) code.modules[static_cast<std::size_t>(y) * size + x] = darkAt(x, y) ? 1 : 0;
        }
        return code;
    };
    const char* lookAlike = "10111010000";
    struct Case {
        const char* name;
        qr::QrCode code;
        int penalty;
    };
    // In the checkerboard, 13 of 25 modules are dark, 52 %, less than one 5 % step from half, so
    // rule 4 adds nothing. No run there reaches five and no 2x2 block is one colour. The
    // look-alike row reads 1011101 followed by four light modules. The backwards case puts the
    // same row reversed into column 5, so the pattern is expected to count in columns and with the
    // light run on either side.
    const Case cases[] = {
        // 10 lines of five: 30; 16 blocks: 48; no dark at all: 100.
        {"all light 5x5", make(5, [](int, int) { return false; }), 178},
        {"all dark 5x5", make(5, [](int, int) { return true; }), 178},
        {"checkerboard", make(5, [](int x, int y) { return (x + y) % 2 == 0; }), 0},
        // Row 0 light, the rest a checkerboard: one run of six (4); 15 of 36
        // modules dark, 41.7 %: one full step of 5 % (10).
        {"one light row of six", make(6, [](int x, int y) { return y != 0 && (x + y) % 2 == 0; }), 4 + 10},
        {"finder look-alike", make(11, [&](int x, int y) { return y == 5 ? lookAlike[x] == '1' : (x + y) % 2 == 0; }), 40},
        {"finder look-alike backwards",
         make(11, [&](int x, int y) { return x == 5 ? lookAlike[10 - y] == '1' : (x + y) % 2 == 0; }), 40},
    };
    for (const Case& c : cases) EXPECT_EQ(qr::PenaltyScore(c.code), c.penalty) << c.name;
}

// What every symbol carries whatever its data: finders, timing, the dark
// module, both copies of the format bits and of the version bits.
void ExpectFunctionPatterns(const qr::QrCode& code) {
    const int n = code.size;
    ASSERT_EQ(n, 17 + 4 * code.version);
    ASSERT_EQ(code.modules.size(), static_cast<std::size_t>(n) * n);
    const int corners[3][2] = {{0, 0}, {n - 7, 0}, {0, n - 7}};
    for (const auto& corner : corners) {
        for (int dy = 0; dy < 7; ++dy) {
            for (int dx = 0; dx < 7; ++dx) {
                // ring is the Chebyshev distance from the finder's centre. Rings 0 and 1 form the
                // dark 3x3 core, ring 2 the light band and ring 3 the dark border; dx = 1, dy = 3
                // gives ring 2, so that module is light.
                const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
                EXPECT_EQ(code.IsDark(corner[0] + dx, corner[1] + dy), ring != 2)
                    << "finder at " << corner[0] << "," << corner[1];
            }
        }
    }
    // Timing runs between the finders' separators, from 8 to n - 9, dark at even indices along
    // both row 6 and column 6.
    for (int i = 8; i < n - 8; ++i) {
        EXPECT_EQ(code.IsDark(i, 6), i % 2 == 0) << "timing row " << i;
        EXPECT_EQ(code.IsDark(6, i), i % 2 == 0) << "timing column " << i;
    }
    // The single dark module sits at column 8, row n - 8, just above the vertical part of the
    // second format copy.
    EXPECT_TRUE(code.IsDark(8, n - 8));

    unsigned first = 0, second = 0;
    // take sets bit i of bits from the module at (x, y), so the words can be compared directly
    // with FormatBits and VersionBits.
    auto take = [&code](unsigned& bits, int i, int x, int y) { bits |= (code.IsDark(x, y) ? 1u : 0u) << i; };
    for (int i = 0; i <= 5; ++i) take(first, i, 8, i);
    // Row 6 and column 6 belong to timing, so the first copy skips them: bit 6 sits at row 7 and
    // bit 8 at column 7.
    take(first, 6, 8, 7);
    take(first, 7, 8, 8);
    take(first, 8, 7, 8);
    for (int i = 9; i < 15; ++i) take(first, i, 14 - i, 8);
    // The second copy is split: bits 0 to 7 run leftward along row 8 from the right edge, and bits
    // 8 to 14 run down column 8 from row n - 7 to the bottom.
    for (int i = 0; i < 8; ++i) take(second, i, n - 1 - i, 8);
    for (int i = 8; i < 15; ++i) take(second, i, 8, n - 15 + i);
    EXPECT_EQ(first, qr::FormatBits(code.mask));
    EXPECT_EQ(second, qr::FormatBits(code.mask));

    if (code.version < 7) return;
    unsigned above = 0, left = 0;
    // Bit i of the top right version block sits at row i / 3, column n - 11 + i % 3, and the
    // bottom left block is its transpose; bit 17 is at row 5, column n - 9.
    for (int i = 0; i < 18; ++i) {
        take(above, i, n - 11 + i % 3, i / 3);
        take(left, i, i / 3, n - 11 + i % 3);
    }
    EXPECT_EQ(above, qr::VersionBits(code.version));
    EXPECT_EQ(left, qr::VersionBits(code.version));
}

TEST(QrEncode, SmallestVersionThatHoldsTheText) {
    struct Case {
        std::size_t length;
        int version;
    };
    // The lengths sit on capacity boundaries: 14 and 15 straddle version 1's 14 bytes, 122 and 123
    // straddle version 7, 213 and 214 straddle version 10, 251 fills version 11 and 666 fills
    // version 20. An empty text still takes version 1.
    const Case cases[] = {{0, 1}, {14, 1}, {15, 2}, {122, 7}, {123, 8}, {213, 10}, {214, 11}, {251, 11}, {666, 20}};
    for (const Case& c : cases) {
        const std::optional<qr::QrCode> code = qr::EncodeBytes(std::string(c.length, 'w'));
        ASSERT_TRUE(code.has_value()) << c.length;
        EXPECT_EQ(code->version, c.version) << c.length;
        ExpectFunctionPatterns(*code);
    }
    EXPECT_FALSE(qr::EncodeBytes(std::string(667, 'w')).has_value());
}

TEST(QrEncode, ChoosesTheMaskWithTheLowestPenalty) {
    for (const std::string& text : {std::string("WIFI:T:WPA;S:home;P:secret12;;"), std::string(200, '\\')}) {
        const qr::QrCode chosen = *qr::EncodeBytes(text);
        // Every mask is encoded again at the chosen version and scored; the chosen mask must not
        // score above any of them, though ties are allowed.
        const int chosenPenalty = qr::PenaltyScore(chosen);
        for (int mask = 0; mask < qr::kMaskCount; ++mask) {
            const qr::QrCode other = *qr::EncodeBytesWith(text, chosen.version, mask);
            ExpectFunctionPatterns(other);
            EXPECT_LE(chosenPenalty, qr::PenaltyScore(other)) << "mask " << mask;
        }
    }
    // Mask 8, version 0, and 15 bytes at version 1 (one past its 14) each give nothing.
    EXPECT_FALSE(qr::EncodeBytesWith("x", 1, 8).has_value());
    EXPECT_FALSE(qr::EncodeBytesWith("x", 0, 0).has_value());
    EXPECT_FALSE(qr::EncodeBytesWith(std::string(15, 'x'), 1, 0).has_value());
}

}  // namespace
