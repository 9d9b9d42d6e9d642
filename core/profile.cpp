/*
 * Reads an INI-style profile file once into UTF-16 text and answers key lookups from that text.
 * The constructor asks the platform for at most kMaxProfileFileBytes, records a
 * ProfileFileProblem, checks the encoding and decodes UTF-8 or marked UTF-16 into text_. GetString
 * trims the query names and scans the text line by line with FindValue. A hit has its quotes
 * stripped and is cut to the caller's buffer; a miss goes through DefaultResult. GetProfileString
 * builds a fresh ProfileFile for each call, so it reads the file every time.
 */
#include "core/profile.h"

#include <optional>

#include "core/trace.h"
#include "platform/platform.h"
#include "platform/utf.h"

namespace {

using Text = std::u16string_view;

// Files are parsed as UTF-16, as the Windows reader does, so lengths and
// cuts count the same units as a wide buffer.
std::u16string DecodeProfileFile(const std::string& bytes) {
    // substr clamps to the size of bytes, so a file shorter than the prefix simply compares
    // unequal instead of throwing.
    auto startsWith = [&](std::string_view prefix) { return std::string_view(bytes).substr(0, prefix.size()) == prefix; };
    const bool littleEndian = startsWith("\xFF\xFE");
    if (littleEndian || startsWith("\xFE\xFF")) {
        std::u16string units;
        units.reserve(bytes.size() / 2);
        // Starts at 2 to skip the mark; i + 1 < size drops a trailing odd byte, so with 7 bytes
        // only the pairs at 2–3 and 4–5 become units.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto first = static_cast<unsigned char>(bytes[i]);
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            // Little-endian bytes 0x41 0x00 give unit 0x0041; big-endian reads the same pair as
            // 0x4100.
            units.push_back(littleEndian ? static_cast<char16_t>(first | (second << 8))
                                         : static_cast<char16_t>((first << 8) | second));
        }
        return units;
    }
    // The UTF-8 mark is dropped here because Trim does not remove it, and a first line starting
    // with it would not be seen as a section header.
    if (startsWith("\xEF\xBB\xBF")) return zelvin::Utf8ToUtf16(std::string_view(bytes).substr(3));
    return zelvin::Utf8ToUtf16(bytes);
}

// Only the two UTF-16 marks count; the UTF-8 mark is stripped before validation in the
// constructor.
bool HasByteOrderMark(const std::string& bytes) {
    const std::string_view start = std::string_view(bytes).substr(0, 2);
    return start == "\xFF\xFE" || start == "\xFE\xFF";
}

// Well-formed UTF-8 without NUL bytes: what a text file in the program's
// encoding holds. (Overlong forms and surrogates count as malformed.)
bool IsUtf8Text(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // A NUL byte rejects the file, which is how UTF-16 without a mark (ASCII units carry zero
        // bytes) ends up as NotText.
        if (lead == 0) return false;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned long code = 0;
        // The lead byte fixes the sequence length and its payload bits; continuation bytes
        // (0x80–0xBF) and 0xF8 or above in the lead position fall to the final else.
        if ((lead & 0xE0) == 0xC0) length = 2, code = lead & 0x1Fu;
        else if ((lead & 0xF0) == 0xE0) length = 3, code = lead & 0x0Fu;
        else if ((lead & 0xF8) == 0xF0) length = 4, code = lead & 0x07u;
        else return false;
        // A sequence cut short by the end of the data is malformed.
        if (i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Indexed by sequence length; C0 80 decodes to 0, below kSmallest[2] = 0x80, so this
        // overlong form is rejected.
        static const unsigned long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// 0x1A is the old end-of-file mark, which the Windows reader also skips.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x1A;
}

// Trims both ends; an all-blank line becomes empty and is skipped by FindValue.
Text Trim(Text text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Only ASCII letters fold, so non-ASCII names must match unit for unit.
char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameName(Text a, Text b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// "[ name ]" -> name; the last "]" on the line closes it. nullopt for any
// other line (a "[" without "]" is an ordinary line).
std::optional<Text> SectionName(Text line) {
    // Callers pass trimmed lines, so leading blanks before "[" are already gone.
    if (line.empty() || line.front() != u'[') return std::nullopt;
    // The last "]" closes: "[S] ; note" ends at index 2 and the rest is ignored, while "[a]b]"
    // gives the name "a]b".
    const size_t close = line.rfind(u']');
    if (close == Text::npos || close == 0) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

struct KeyLine {
    Text name;
    std::optional<Text> value;  // none when the line has no "="
};

// Only the first "=" splits: "K=a=b" gives value "a=b" and "K==v" gives "=v".
KeyLine SplitKeyLine(Text line) {
    const size_t equals = line.find(u'=');
    if (equals == Text::npos) return {Trim(line), std::nullopt};
    return {Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

// The value of the first matching key in the first matching section; nullopt
// when there is none or the key line carries no value.
std::optional<Text> FindValue(Text file, Text section, Text key) {
    bool inSection = false;
    bool sectionSeen = false;
    size_t pos = 0;
    while (pos < file.size()) {
        // Either "\r" or "\n" ends a line; a "\r\n" pair leaves an empty line between them, which
        // is skipped.
        size_t end = file.find_first_of(u"\r\n", pos);
        if (end == Text::npos) end = file.size();
        const Text line = Trim(file.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty()) continue;
        if (auto name = SectionName(line)) {
            // Once inside the wanted section, the next header ends the search, because sectionSeen
            // keeps any later header of the same name from being entered.
            if (inSection) return std::nullopt;  // a repeated section is never read
            inSection = !sectionSeen && SameName(*name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        // Key lines before the first header, or in other sections, are ignored.
        if (!inSection) continue;
        const KeyLine entry = SplitKeyLine(line);
        // The first key of that name ends the search even without "=", so its nullopt value gives
        // the default instead of a later line; ";K=old" has the name ";K" and never matches.
        if (SameName(entry.name, key)) return entry.value;
    }
    return std::nullopt;
}

Text StripQuotes(Text value) {
    // Both ends must carry the same quote character, so a lone quote or 'x" stays as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

Text CutToBuffer(Text value, size_t bufferChars) {
    // bufferChars is at least 1 here because every caller returns early on 0; one unit is left for
    // the terminator.
    const size_t room = bufferChars - 1;
    if (value.size() <= room) return value;
    Text cut = value.substr(0, room);
    // Never leave half of a surrogate pair.
    if (!cut.empty() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF) cut.remove_suffix(1);
    return cut;
}

std::string ToResult(Text value, size_t bufferChars) {
    return zelvin::Utf16ToUtf8(CutToBuffer(value, bufferChars));
}

// Only spaces are trimmed, only at the end, and the default is cut to the buffer like a found
// value.
std::string DefaultResult(std::string_view defaultValue, size_t bufferChars) {
    const std::u16string wide = zelvin::Utf8ToUtf16(defaultValue);
    Text text = wide;
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    return ToResult(text, bufferChars);
}

}  // namespace

ProfileFile::ProfileFile(const std::string& path) : path_(path) {
    // Only the first kMaxProfileFileBytes are asked for; any result longer than that is treated as
    // a file over the limit.
    const std::optional<std::string> bytes = zelvin::CurrentPlatform().ReadFileStart(path, kMaxProfileFileBytes);
    if (!bytes) {
        // text_ stays empty, so every GetString falls back to its default.
        problem_ = ProfileFileProblem::Missing;
        return;
    }
    if (bytes->size() > kMaxProfileFileBytes) {
        problem_ = ProfileFileProblem::TooLarge;
        TraceOut("[Zelvin] %s holds more than %u bytes and is not read; its values are the defaults\n", path.c_str(),
                 static_cast<unsigned>(kMaxProfileFileBytes));
        return;
    }
    // rfind with position 0 tests for a leading UTF-8 mark, which is skipped before validation.
    const std::string_view utf8 = std::string_view(*bytes).substr(bytes->rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0);
    // Marked UTF-16 is not validated; NotText is recorded but decoding still goes on, so the
    // readable lines can still be found.
    if (!HasByteOrderMark(*bytes) && !IsUtf8Text(utf8)) {
        problem_ = ProfileFileProblem::NotText;
        TraceOut("[Zelvin] %s is not UTF-8 or UTF-16 text; what cannot be read takes its default\n", path.c_str());
    }
    text_ = DecodeProfileFile(*bytes);
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                   size_t bufferChars) const {
    // A zero buffer gives "" even before the default is looked at.
    if (bufferChars == 0) return {};
    if (!text_) return DefaultResult(defaultValue, bufferChars);
    const std::u16string wantedSection = zelvin::Utf8ToUtf16(section);
    const std::u16string wantedKey = zelvin::Utf8ToUtf16(key);
    // The query names are trimmed, so " S " finds section S.
    const std::optional<Text> value = FindValue(*text_, Trim(wantedSection), Trim(wantedKey));
    if (!value) return DefaultResult(defaultValue, bufferChars);
    // Quotes go before the cut, so "\"abcdef\"" with bufferChars 4 gives "abc".
    return ToResult(StripQuotes(*value), bufferChars);
}

std::string GetProfileString(const std::string& path, std::string_view section, std::string_view key,
                             std::string_view defaultValue, size_t bufferChars) {
    // Returns before the file is read when nothing could fit.
    if (bufferChars == 0) return {};
    return ProfileFile(path).GetString(section, key, defaultValue, bufferChars);
}
