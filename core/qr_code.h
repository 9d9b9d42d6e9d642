// A QR code encoder for short texts: byte mode, error correction level M,
// versions 1 to 20 (up to 666 bytes), the mask with the lowest penalty.
// Small enough to keep here rather than ship a library for one dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qr {

inline constexpr int kMinVersion = 1;
inline constexpr int kMaxVersion = 20;
inline constexpr int kMaskCount = 8;

// The symbol's modules, row by row, without the quiet zone.
struct QrCode {
    int version = 0;
    int mask = 0;
    int size = 0;  // modules per side: 17 + 4 * version
    std::vector<std::uint8_t> modules;  // 1 dark, 0 light

    bool IsDark(int x, int y) const { return modules[static_cast<std::size_t>(y) * size + x] != 0; }
    bool operator==(const QrCode&) const = default;
};

// The smallest version that holds `bytes`, with the best mask; nothing when
// the text is longer than the largest version holds.
std::optional<QrCode> EncodeBytes(std::string_view bytes);
// The same at a given version and mask (0 to 7); nothing when the text does
// not fit or the numbers are out of range.
std::optional<QrCode> EncodeBytesWith(std::string_view bytes, int version, int mask);

// --- The pieces, for their tests -------------------------------------------

// Bytes of payload a version holds in byte mode at level M; 0 out of range.
int ByteCapacity(int version);
// Data and error correction codewords of a version at level M.
int DataCodewords(int version);
int TotalCodewords(int version);
// Centres of the alignment patterns along one axis (empty for version 1).
std::vector<int> AlignmentCentres(int version);

// Multiplication in GF(256) over x^8 + x^4 + x^3 + x^2 + 1.
std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b);
// The Reed-Solomon generator of that many error correction codewords, the
// highest power's coefficient (always 1) left out, highest first.
std::vector<std::uint8_t> ReedSolomonGenerator(int degree);
// The error correction codewords of one block.
std::vector<std::uint8_t> ReedSolomonRemainder(const std::vector<std::uint8_t>& data,
                                               const std::vector<std::uint8_t>& generator);

// The data codewords of a payload at a version: mode, count, bytes,
// terminator and padding. Empty when it does not fit.
std::vector<std::uint8_t> DataCodewordsFor(std::string_view bytes, int version);
// Data and error correction codewords of every block, interleaved.
std::vector<std::uint8_t> InterleavedCodewords(const std::vector<std::uint8_t>& data, int version);

// The 15 format bits of level M with a mask, most significant first.
std::uint16_t FormatBits(int mask);
// The 18 version bits (versions 7 and up).
std::uint32_t VersionBits(int version);

// Whether the mask inverts the module at column x, row y.
bool MaskInverts(int mask, int x, int y);
// The sum of the four penalty rules over a finished symbol.
int PenaltyScore(const QrCode& code);

}  // namespace qr
