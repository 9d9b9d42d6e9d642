// What the fuzz targets share: a check that turns a broken promise into a
// crash the fuzzer reports, and the in-memory platform the readers run on.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A promise of the code under test that did not hold: report it and stop,
// so libFuzzer keeps the input as a finding.
#define FUZZ_CHECK(condition)                                                                           \
    do {                                                                                                \
        if (!(condition)) {                                                                             \
            std::fprintf(stderr, "%s:%d: promise broken: %s\n", __FILE__, __LINE__, #condition);      \
            std::abort();                                                                               \
        }                                                                                               \
    } while (0)

// True when `text` is well-formed UTF-8 (what every reader hands on).
inline bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// UTF-16 units a UTF-8 text takes (four-byte sequences take two).
inline size_t Utf16Units(std::string_view utf8) {
    size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++units;
        if (c >= 0xF0) ++units;
    }
    return units;
}
