/*
 * Builds QR code symbols at error-correction level M that hold raw bytes. DataCodewordsFor packs
 * the mode indicator, the length, the bytes, a terminator and padding into the version's data
 * codewords. InterleavedCodewords splits those into blocks, appends a Reed-Solomon remainder to
 * each block and interleaves the results. Matrix draws the function patterns, lays the codewords
 * out in a zigzag, applies a mask and writes the format bits. EncodeBytes picks the smallest
 * version that fits and, within it, the mask with the lowest PenaltyScore. The tables are indexed
 * by version, and index 0 is unused.
 */
#include "core/qr_code.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace qr {

namespace {

// Per version at level M: error correction codewords in each block, and the
// number of blocks.
constexpr std::array<int, kMaxVersion + 1> kEcPerBlock = {
    0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26};
// Together with kEcPerBlock this gives the data capacity: the total minus the error-correction
// codewords across all blocks.
constexpr std::array<int, kMaxVersion + 1> kBlockCount = {
    0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16};
// Codewords of the whole symbol, whatever the level.
constexpr std::array<int, kMaxVersion + 1> kTotalCodewords = {
    0, 26, 44, 70, 100, 134, 172, 196, 242, 292, 346, 404, 466, 532, 581, 655, 733, 815, 901, 991, 1085};

// Written as the first 4 bits of the data stream.
constexpr std::uint8_t kByteModeIndicator = 0x4;
// Used in turn to fill the data codewords left over after the message.
constexpr std::uint8_t kPadBytes[2] = {0xEC, 0x11};
// Level M's two bits in the format information.
constexpr unsigned kLevelMBits = 0x0;
constexpr unsigned kFormatGenerator = 0x537;
constexpr unsigned kFormatXorMask = 0x5412;
constexpr unsigned kVersionGenerator = 0x1F25;

bool VersionInRange(int version) { return version >= kMinVersion && version <= kMaxVersion; }

// Width of the length field: 8 bits up to version 9, 16 bits from version 10.
int CountBits(int version) { return version <= 9 ? 8 : 16; }

// Remainder of value * x^checkBits divided by the generator, appended.
std::uint32_t BchCode(std::uint32_t value, int checkBits, std::uint32_t generator) {
    // The shifted value is divided by the generator bit by bit from bit 30 down; each set bit at
    // or above checkBits is cleared by XOR with the aligned generator, leaving checkBits remainder
    // bits. A 5-bit format value gives 15 bits and a 6-bit version gives 18.
    std::uint32_t remainder = value << checkBits;
    for (int bit = 30; bit >= checkBits; --bit) {
        if ((remainder >> bit) & 1u) remainder ^= generator << (bit - checkBits);
    }
    return (value << checkBits) | remainder;
}

class BitWriter {
public:
    void Append(std::uint32_t value, int bitCount) {
        // Most significant bit first, so Append(0x4, 4) adds 0, 1, 0, 0.
        for (int bit = bitCount - 1; bit >= 0; --bit) bits_.push_back(static_cast<bool>((value >> bit) & 1u));
    }
    std::size_t Size() const { return bits_.size(); }
    std::vector<std::uint8_t> Bytes() const {
        // A partial last byte is dropped, so callers pad to a byte boundary before calling this.
        std::vector<std::uint8_t> bytes(bits_.size() / 8, 0);
        for (std::size_t i = 0; i < bytes.size() * 8; ++i) {
            if (bits_[i]) bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] | (0x80u >> (i % 8)));
        }
        return bytes;
    }

private:
    std::vector<bool> bits_;
};

// The symbol being built: its modules and which of them belong to the
// function patterns (never data, never masked).
class Matrix {
public:
    // Version 1 is 21 modules per side, version 7 is 45; both vectors hold one byte per module,
    // row by row.
    explicit Matrix(int version)
        : version_(version),
          size_(17 + 4 * version),
          dark_(static_cast<std::size_t>(size_) * size_, 0),
          function_(static_cast<std::size_t>(size_) * size_, 0) {}

    int Size() const { return size_; }
    bool IsFunction(int x, int y) const { return function_[Index(x, y)] != 0; }
    // Marking a module as function keeps PlaceCodewords and ApplyMask from touching it later.
    void SetFunction(int x, int y, bool dark) {
        dark_[Index(x, y)] = dark ? 1 : 0;
        function_[Index(x, y)] = 1;
    }
    void SetData(int x, int y, bool dark) { dark_[Index(x, y)] = dark ? 1 : 0; }
    void Flip(int x, int y) { dark_[Index(x, y)] ^= 1; }

    void DrawFunctionPatterns() {
        for (int i = 0; i < size_; ++i) {
            // The timing patterns in row and column 6 go first so that the finders drawn next
            // overwrite the ends where they overlap.
            SetFunction(6, i, i % 2 == 0);
            SetFunction(i, 6, i % 2 == 0);
        }
        DrawFinder(3, 3);
        DrawFinder(size_ - 4, 3);
        DrawFinder(3, size_ - 4);
        const std::vector<int> centres = AlignmentCentres(version_);
        // The alignment positions at the first–first, first–last and last–first crossings lie
        // under finders and are skipped; version 1 has no centres and draws none.
        const std::size_t last = centres.empty() ? 0 : centres.size() - 1;
        for (std::size_t i = 0; i < centres.size(); ++i) {
            for (std::size_t j = 0; j < centres.size(); ++j) {
                const bool underFinder = (i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0);
                if (!underFinder) DrawAlignment(centres[i], centres[j]);
            }
        }
        // Must come before PlaceCodewords, or data bits would be placed in the format area.
        DrawFormat(0);  // reserves the area; the real bits come with the mask
        DrawVersion();
    }

    void DrawFormat(int mask) {
        const std::uint16_t bits = FormatBits(mask);
        auto bit = [bits](int i) { return ((bits >> i) & 1u) != 0; };
        // Around the top left finder.
        for (int i = 0; i <= 5; ++i) SetFunction(8, i, bit(i));
        SetFunction(8, 7, bit(6));
        SetFunction(8, 8, bit(7));
        SetFunction(7, 8, bit(8));
        for (int i = 9; i < 15; ++i) SetFunction(14 - i, 8, bit(i));
        // The copy split between the other two finders.
        for (int i = 0; i < 8; ++i) SetFunction(size_ - 1 - i, 8, bit(i));
        for (int i = 8; i < 15; ++i) SetFunction(8, size_ - 15 + i, bit(i));
        SetFunction(8, size_ - 8, true);  // always dark
    }

    void PlaceCodewords(const std::vector<std::uint8_t>& codewords) {
        // Bit number next sits in codeword next / 8 at position 7 - next % 8, so each codeword is
        // placed most significant bit first.
        const std::size_t bitCount = codewords.size() * 8;
        std::size_t next = 0;
        // Column pairs from the right, up and down in turn; the vertical
        // timing pattern's column is skipped.
        for (int right = size_ - 1; right >= 1; right -= 2) {
            // Column 6 holds the vertical timing pattern, so the pair at 6–5 becomes 5–4 and every
            // pair after it shifts left by one.
            if (right == 6) right = 5;
            // Starting at size_ - 1 = 20 for version 1, (21 & 2) is 0 so the first pair runs
            // upward; 18 gives (19 & 2) = 2 and runs downward, so the direction alternates.
            const bool upward = ((right + 1) & 2) == 0;
            for (int step = 0; step < size_; ++step) {
                const int y = upward ? size_ - 1 - step : step;
                for (int x = right; x >= right - 1; --x) {
                    if (IsFunction(x, y)) continue;
                    bool dark = false;  // remainder bits are light
                    if (next < bitCount) dark = ((codewords[next / 8] >> (7 - next % 8)) & 1u) != 0;
                    SetData(x, y, dark);
                    // next also counts remainder modules past the last codeword, which stay light.
                    ++next;
                }
            }
        }
    }

    void ApplyMask(int mask) {
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                // Function modules are never flipped, which keeps the format area reserved for
                // DrawFormat.
                if (!IsFunction(x, y) && MaskInverts(mask, x, y)) Flip(x, y);
            }
        }
    }

    // Only the dark modules are handed on; the function flags stay behind.
    QrCode Finish(int mask) const { return QrCode{version_, mask, size_, dark_}; }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * size_ + x; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < size_ && y < size_; }

    // The finder with its light separator, clipped to the symbol.
    void DrawFinder(int centreX, int centreY) {
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                const int distance = std::max(std::abs(dx), std::abs(dy));
                // Rings at distance 0, 1 and 3 are dark and rings 2 and 4 are light; ring 4 is the
                // separator and is clipped at the edge of the symbol.
                if (Inside(centreX + dx, centreY + dy)) SetFunction(centreX + dx, centreY + dy, distance != 2 && distance != 4);
            }
        }
    }

    void DrawAlignment(int centreX, int centreY) {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                // A 5×5 square whose ring at distance 1 is light, with a dark centre and a dark
                // outer ring.
                SetFunction(centreX + dx, centreY + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
            }
        }
    }

    void DrawVersion() {
        if (version_ < 7) return;
        const std::uint32_t bits = VersionBits(version_);
        for (int i = 0; i < 18; ++i) {
            const bool dark = ((bits >> i) & 1u) != 0;
            // The 18 bits fill a 3×6 block: columns size_ - 11 to size_ - 9 and rows 0 to 5,
            // mirrored across the diagonal for the second copy.
            const int across = size_ - 11 + i % 3;
            const int along = i / 3;
            SetFunction(across, along, dark);  // above the top right finder
            SetFunction(along, across, dark);  // left of the bottom left finder
        }
    }

    int version_;
    int size_;
    std::vector<std::uint8_t> dark_;
    std::vector<std::uint8_t> function_;
};

// Rule 1: five or more modules of one colour in a row, 3 plus 1 for each
// beyond five. Rule 3: 1:1:3:1:1 finder look-alikes with four light modules
// on one side, 40 each. Along one line of the symbol.
int LinePenalty(const QrCode& code, bool rows, int line) {
    // Reads along row line when rows is true, otherwise down column line.
    auto at = [&](int i) { return rows ? code.IsDark(i, line) : code.IsDark(line, i); };
    int penalty = 0;
    int run = 1;
    // Running to i == size flushes the last run; a run of 7 scores 3 + 2 = 5.
    for (int i = 1; i <= code.size; ++i) {
        if (i < code.size && at(i) == at(i - 1)) {
            ++run;
            continue;
        }
        if (run >= 5) penalty += 3 + (run - 5);
        run = 1;
    }
    // dark, light, dark×3, light, dark, then four light; the reverse is matched too, to catch the
    // light side first.
    static constexpr bool kLookAlike[11] = {true, false, true, true, true, false, true, false, false, false, false};
    for (int start = 0; start + 11 <= code.size; ++start) {
        bool forward = true;
        bool backward = true;
        for (int k = 0; k < 11; ++k) {
            forward = forward && at(start + k) == kLookAlike[k];
            backward = backward && at(start + k) == kLookAlike[10 - k];
        }
        if (forward) penalty += 40;
        if (backward) penalty += 40;
    }
    return penalty;
}

}  // namespace

// Version 1 gives 26 - 10 × 1 = 16; version 5 gives 134 - 24 × 2 = 86.
int DataCodewords(int version) {
    if (!VersionInRange(version)) return 0;
    return kTotalCodewords[version] - kEcPerBlock[version] * kBlockCount[version];
}

int TotalCodewords(int version) { return VersionInRange(version) ? kTotalCodewords[version] : 0; }

// Subtracts the 4-bit mode and the length field, then rounds down to whole bytes: version 1 gives
// (128 - 4 - 8) / 8 = 14, and version 10 gives (1728 - 4 - 16) / 8 = 213.
int ByteCapacity(int version) {
    if (!VersionInRange(version)) return 0;
    return (DataCodewords(version) * 8 - 4 - CountBits(version)) / 8;
}

std::vector<int> AlignmentCentres(int version) {
    // The rows are padded with zeros, and those zeros are dropped below; versions 0 and 1 give no
    // centres.
    static constexpr int kCentres[kMaxVersion + 1][4] = {
        {}, {}, {6, 18}, {6, 22}, {6, 26}, {6, 30}, {6, 34}, {6, 22, 38}, {6, 24, 42}, {6, 26, 46}, {6, 28, 50},
        {6, 30, 54}, {6, 32, 58}, {6, 34, 62}, {6, 26, 46, 66}, {6, 26, 48, 70}, {6, 26, 50, 74}, {6, 30, 54, 78},
        {6, 30, 56, 82}, {6, 30, 58, 86}, {6, 34, 62, 90}};
    std::vector<int> centres;
    if (!VersionInRange(version)) return centres;
    for (int centre : kCentres[version]) {
        if (centre != 0) centres.push_back(centre);
    }
    return centres;
}

std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b) {
    unsigned product = 0;
    unsigned shifted = a;
    // Shift-and-add multiplication; after each doubling a carry into bit 8 is reduced with 0x11D,
    // so GfMultiply(0x80, 2) gives 0x1D.
    for (unsigned rest = b; rest != 0; rest >>= 1) {
        if (rest & 1u) product ^= shifted;
        shifted <<= 1;
        if (shifted & 0x100u) shifted ^= 0x11Du;
    }
    return static_cast<std::uint8_t>(product);
}

std::vector<std::uint8_t> ReedSolomonGenerator(int degree) {
    // (x - a^0)(x - a^1)...(x - a^(degree-1)), highest power first; in
    // GF(256) subtracting is adding.
    std::vector<std::uint8_t> poly{1};
    // Holds a^i, starting at 1 and doubled each round.
    std::uint8_t root = 1;
    for (int i = 0; i < degree; ++i) {
        std::vector<std::uint8_t> next(poly.size() + 1, 0);
        for (std::size_t j = 0; j < poly.size(); ++j) {
            next[j] ^= poly[j];
            next[j + 1] ^= GfMultiply(poly[j], root);
        }
        poly = std::move(next);
        root = GfMultiply(root, 2);
    }
    // The leading coefficient is always 1 and is dropped, so degree 10 gives 10 coefficients, as
    // ReedSolomonRemainder expects.
    return std::vector<std::uint8_t>(poly.begin() + 1, poly.end());
}

std::vector<std::uint8_t> ReedSolomonRemainder(const std::vector<std::uint8_t>& data,
                                               const std::vector<std::uint8_t>& generator) {
    std::vector<std::uint8_t> remainder(generator.size(), 0);
    if (remainder.empty()) return remainder;
    for (std::uint8_t byte : data) {
        // Long division as a shift register: the next data byte plus the leading remainder term
        // gives the multiple of the generator to subtract after the shift.
        const std::uint8_t factor = static_cast<std::uint8_t>(byte ^ remainder.front());
        remainder.erase(remainder.begin());
        remainder.push_back(0);
        for (std::size_t j = 0; j < generator.size(); ++j) remainder[j] ^= GfMultiply(generator[j], factor);
    }
    return remainder;
}

std::vector<std::uint8_t> DataCodewordsFor(std::string_view bytes, int version) {
    // An empty input is still encoded; only a bad version or too many bytes gives the empty
    // result.
    if (!VersionInRange(version) || bytes.size() > static_cast<std::size_t>(ByteCapacity(version))) return {};
    const std::size_t capacityBits = static_cast<std::size_t>(DataCodewords(version)) * 8;
    BitWriter writer;
    writer.Append(kByteModeIndicator, 4);
    writer.Append(static_cast<std::uint32_t>(bytes.size()), CountBits(version));
    for (char c : bytes) writer.Append(static_cast<unsigned char>(c), 8);
    // Up to four zero bits, fewer when the capacity is nearly full: 14 bytes at version 1 use 124
    // of 128 bits, leaving exactly 4.
    const std::size_t terminator = std::min<std::size_t>(4, capacityBits - writer.Size());
    writer.Append(0, static_cast<int>(terminator));
    // Pads to a byte boundary, which Bytes needs before it converts.
    writer.Append(0, static_cast<int>((8 - writer.Size() % 8) % 8));
    std::vector<std::uint8_t> codewords = writer.Bytes();
    // Fills the remaining data codewords with 0xEC, 0x11, 0xEC, and so on.
    for (std::size_t i = 0; codewords.size() < capacityBits / 8; ++i) codewords.push_back(kPadBytes[i % 2]);
    return codewords;
}

std::vector<std::uint8_t> InterleavedCodewords(const std::vector<std::uint8_t>& data, int version) {
    // Needs exactly the version's data codewords, as DataCodewordsFor produces.
    if (!VersionInRange(version) || data.size() != static_cast<std::size_t>(DataCodewords(version))) return {};
    const int blockCount = kBlockCount[version];
    const std::size_t shortLength = data.size() / blockCount;
    const std::size_t longBlocks = data.size() % blockCount;  // the last ones take one more
    const std::vector<std::uint8_t> generator = ReedSolomonGenerator(kEcPerBlock[version]);

    std::vector<std::vector<std::uint8_t>> dataBlocks;
    std::vector<std::vector<std::uint8_t>> ecBlocks;
    std::size_t offset = 0;
    for (int b = 0; b < blockCount; ++b) {
        // Version 9 has 182 data codewords in 5 blocks: shortLength 36 and longBlocks 2, so blocks
        // 3 and 4 take 37 each.
        const std::size_t length = shortLength + (static_cast<std::size_t>(b) >= blockCount - longBlocks ? 1 : 0);
        dataBlocks.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(offset),
                                data.begin() + static_cast<std::ptrdiff_t>(offset + length));
        ecBlocks.push_back(ReedSolomonRemainder(dataBlocks.back(), generator));
        offset += length;
    }

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(TotalCodewords(version)));
    // Going up to shortLength inclusive picks up the extra byte of the long blocks, and the
    // shorter blocks are skipped at that index.
    for (std::size_t i = 0; i <= shortLength; ++i) {
        for (const auto& block : dataBlocks) {
            if (i < block.size()) out.push_back(block[i]);
        }
    }
    // Every error-correction block has generator.size() bytes, so these are interleaved without a
    // length check.
    for (std::size_t i = 0; i < generator.size(); ++i) {
        for (const auto& block : ecBlocks) out.push_back(block[i]);
    }
    return out;
}

std::uint16_t FormatBits(int mask) {
    // With level M's bits being 0, the value is just the mask in the low 3 bits.
    const std::uint32_t value = (kLevelMBits << 3) | (static_cast<unsigned>(mask) & 7u);
    // 15 bits: 5 data bits and 10 check bits, then XORed with the fixed mask.
    return static_cast<std::uint16_t>(BchCode(value, 10, kFormatGenerator) ^ kFormatXorMask);
}

std::uint32_t VersionBits(int version) {
    // 18 bits: 6 version bits and 12 check bits.
    return BchCode(static_cast<std::uint32_t>(version) & 0x3Fu, 12, kVersionGenerator);
}

bool MaskInverts(int mask, int x, int y) {
    const int i = y;  // row
    const int j = x;  // column
    switch (mask) {
        case 0: return (i + j) % 2 == 0;
        case 1: return i % 2 == 0;
        case 2: return j % 3 == 0;
        case 3: return (i + j) % 3 == 0;
        case 4: return (i / 2 + j / 3) % 2 == 0;
        case 5: return (i * j) % 2 + (i * j) % 3 == 0;
        case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        case 7: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
        // A mask outside 0–7 inverts nothing.
        default: return false;
    }
}

int PenaltyScore(const QrCode& code) {
    int penalty = 0;
    for (int line = 0; line < code.size; ++line) {
        penalty += LinePenalty(code, true, line);
        penalty += LinePenalty(code, false, line);
    }
    // Rule 2: every 2 x 2 block of one colour, 3 each.
    for (int y = 0; y + 1 < code.size; ++y) {
        for (int x = 0; x + 1 < code.size; ++x) {
            const bool dark = code.IsDark(x, y);
            if (code.IsDark(x + 1, y) == dark && code.IsDark(x, y + 1) == dark && code.IsDark(x + 1, y + 1) == dark) {
                penalty += 3;
            }
        }
    }
    // Rule 4: 10 for each full 5 % the dark share strays from half.
    long darkCount = 0;
    for (std::uint8_t module : code.modules) darkCount += module;
    const long total = static_cast<long>(code.modules.size());
    // Version 1 has 441 modules; with 250 dark, |25000 - 22050| / 2205 = 1, so it adds 10 (about
    // 56.7 % dark, one full 5 % step off half).
    if (total > 0) penalty += 10 * static_cast<int>(std::labs(darkCount * 100 - total * 50) / (total * 5));
    return penalty;
}

std::optional<QrCode> EncodeBytesWith(std::string_view bytes, int version, int mask) {
    if (mask < 0 || mask >= kMaskCount) return std::nullopt;
    const std::vector<std::uint8_t> data = DataCodewordsFor(bytes, version);
    // DataCodewordsFor is empty only for a bad version or input that is too long.
    if (data.empty()) return std::nullopt;
    Matrix matrix(version);
    // Function patterns first so placement skips them, then data, then the mask, then the real
    // format bits over the reserved area.
    matrix.DrawFunctionPatterns();
    matrix.PlaceCodewords(InterleavedCodewords(data, version));
    matrix.ApplyMask(mask);
    matrix.DrawFormat(mask);
    return matrix.Finish(mask);
}

std::optional<QrCode> EncodeBytes(std::string_view bytes) {
    // The first version whose capacity fits is used; larger versions are never tried.
    for (int version = kMinVersion; version <= kMaxVersion; ++version) {
        if (bytes.size() > static_cast<std::size_t>(ByteCapacity(version))) continue;
        std::optional<QrCode> best;
        int bestPenalty = std::numeric_limits<int>::max();
        for (int mask = 0; mask < kMaskCount; ++mask) {
            std::optional<QrCode> candidate = EncodeBytesWith(bytes, version, mask);
            const int penalty = PenaltyScore(*candidate);
            // Strict less-than keeps the lowest mask when penalties tie.
            if (penalty < bestPenalty) {
                bestPenalty = penalty;
                best = std::move(candidate);
            }
        }
        return best;
    }
    // Reached only when the input exceeds ByteCapacity of every version up to kMaxVersion.
    return std::nullopt;
}

}  // namespace qr
