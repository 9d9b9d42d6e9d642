/*
 * Fills the program's text table from a language INI file. The file is picked by the system
 * default language, with APStr0409.ini as the fallback. LoadFile parses the file once and points
 * loading_ at that parsed copy, so that GetString, GetCharSet and GetFaceName read from it rather
 * than reopening the file for each value. Every IDS_ member is then filled through the kKeys table
 * of member pointers. Load falls back to the default file when the chosen one is unusable.
 * UseTextTableForWindows hooks the toolkit's caption lookup to TextOf, and the scoped class undoes
 * that hook.
 */
#include "ui/uistr.h"

#include <array>
#include <cstdio>

#include "core/nvap_binding.h"
#include "core/profile.h"
#include "core/trace.h"
#include "platform/platform.h"

CUISTR g_UIStr;

namespace {

// Values are read into a buffer of this many characters, terminator included.
constexpr size_t kTextBufferChars = 512;

struct CharSetName {
    std::string_view name;
    uint8_t code;
};

// The platform's font character-set codes, matched by exact name.
constexpr std::array<CharSetName, 20> kCharSets{{
    {"ANSI_CHARSET", 0},
    {"DEFAULT_CHARSET", 1},
    {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},
    {"HANGUL_CHARSET", 129},
    {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},
    {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162},
    {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
}};
constexpr uint8_t kDefaultCharSet = 1;

// The X-macro expands to one {"IDS_x", &CUISTR::IDS_x} entry per key, in the header's order.
const CUISTR::Key kKeys[] = {
#define ZELVIN_UISTR_ENTRY(key) {#key, &CUISTR::key},
    ZELVIN_UISTR_KEYS(ZELVIN_UISTR_ENTRY)
#undef ZELVIN_UISTR_ENTRY
};

// The language identifier as the platform writes it: four hexadecimal digits,
// lower case ("0409", "0c04").
std::string LanguageCode(uint16_t language) {
    // "%04x" pads to four digits, and a uint16_t never needs more. For example, 0x0c04 gives
    // "0c04", which with the terminator fits the 8-byte buffer.
    char code[8];
    std::snprintf(code, sizeof code, "%04x", static_cast<unsigned>(language));
    return code;
}

// Everything up to and including the last backslash; empty when there is none.
std::string FolderOf(const std::string& path) {
    // For example, "dir\\ap.exe" gives "dir\\", and "ap.exe" gives "".
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The driver library answers whether a file exists, as for every other file
// the program looks for.
bool FileExists(const std::string& path) { return NVAPAPI.NVAP_IsFileExist(path.c_str()) != 0; }

constexpr const char* kFallbackFileName = "APStr0409.ini";

std::string LanguageFilePath() {
    // For language 0x0404 this gives "<exe folder>Languages\\APStr0404.ini". The traced path is
    // the preferred one, before any fallback is applied.
    const std::string code = LanguageCode(zelvin::CurrentPlatform().SystemDefaultLanguage());
    std::string path = FolderOf(zelvin::CurrentPlatform().ExecutablePath()) + "Languages\\APStr" + code + ".ini";
    TraceOut("[Zelvin] CUISTR::GetString(): Languages File Path = %s\n", path.c_str());
    // FolderOf(path) is the Languages folder, so the fallback lies beside the missing file.
    if (!FileExists(path)) path = FolderOf(path) + kFallbackFileName;
    return path;
}

const char* ProblemText(ProfileFileProblem problem) {
    switch (problem) {
        case ProfileFileProblem::Missing: return "cannot be read";
        case ProfileFileProblem::TooLarge: return "is too large";
        case ProfileFileProblem::NotText: return "is not UTF-8 or UTF-16 text";
        case ProfileFileProblem::None: break;
    }
    // Reached only for None, which Usable still rejects when no text was found.
    return "holds no text";
}

// A file that is too large, not text or without a single text would leave
// every window blank (or full of replacement characters).
bool Usable(const CUISTR::FileReport& report) {
    return report.problem == ProfileFileProblem::None && report.textsFound > 0;
}

void TraceMissingTexts(const std::string& file, const CUISTR::FileReport& report, size_t keys) {
    if (report.textsFound < keys)
        TraceOut("[Zelvin] CUISTR::Load(): %s has %u of %u texts; the others stay empty\n", file.c_str(),
                 static_cast<unsigned>(report.textsFound), static_cast<unsigned>(keys));
}

}  // namespace

std::span<const CUISTR::Key> CUISTR::Keys() { return kKeys; }

std::string CUISTR::GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                              const std::string& file) {
    // Only while LoadFile is parsing this same file; any other call opens and reads the file
    // again.
    if (loading_ && loading_->Path() == file) return loading_->GetString(section, key, defaultValue, kTextBufferChars);
    return GetProfileString(file, section, key, defaultValue, kTextBufferChars);
}

void CUISTR::Load() {
    const std::string file = LanguageFilePath();
    const FileReport report = LoadFile(file);
    const std::string fallback = FolderOf(file) + kFallbackFileName;
    // When the chosen file already is the fallback, no second read is made. For example, an
    // unusable APStr0409.ini is kept as it is, with only its missing texts traced.
    if (Usable(report) || file == fallback) {
        TraceMissingTexts(file, report, std::size(kKeys));
        return;
    }
    TraceOut("[Zelvin] CUISTR::Load(): %s %s; %s is read instead\n", file.c_str(), ProblemText(report.problem),
             fallback.c_str());
    // Reloading assigns every member again, so nothing from the rejected file survives.
    TraceMissingTexts(fallback, LoadFile(fallback), std::size(kKeys));
}

CUISTR::FileReport CUISTR::LoadFile(const std::string& file) {
    // Some 170 values come from one file: parse it once, not once per value.
    const ProfileFile parsed(file);
    // loading_ points at a local object. It is set before the font values are read so that they
    // too come from the parsed copy, and it is cleared before parsed is destroyed.
    loading_ = &parsed;
    m_nCharSet = GetCharSet(file);
    m_strFaceName = GetFaceName(file);
    size_t found = 0;
    for (const Key& key : kKeys) {
        // A key absent from the file gives "", which leaves the member empty and does not count it
        // as found.
        this->*key.text = GetString("Strings", key.name, "", file);
        if (!(this->*key.text).empty()) ++found;
    }
    loading_ = nullptr;
    return {parsed.Problem(), found};
}

uint8_t CUISTR::GetCharSet(const std::string& file) {
    // A missing entry reads as "DEFAULT_CHARSET", which maps to code 1. A name that matches no
    // entry exactly, case included, also gives 1.
    const std::string name = GetString("Font", "CharSet", "DEFAULT_CHARSET", file);
    for (const CharSetName& entry : kCharSets) {
        if (entry.name == name) return entry.code;
    }
    return kDefaultCharSet;
}

std::string CUISTR::GetFaceName(const std::string& file) {
    return GetString("Font", "FaceName", "Trebuchet MS", file);
}

std::optional<std::string> CUISTR::TextOf(std::string_view keyName) const {
    for (const Key& key : kKeys) {
        // A known key whose text is empty yields an empty string, not nullopt.
        if (keyName == key.name) return this->*key.text;
    }
    return std::nullopt;
}

void UseTextTableForWindows(const CUISTR& table) {
    // The table is captured by reference, so each lookup sees the members as they are at that
    // moment.
    zelvin::tk::SetTextLookup([&table](std::string_view key) { return table.TextOf(key); });
    zelvin::tk::SetLanguageFont(table.m_strFaceName, table.m_nCharSet);
}

ScopedTextTableForWindows::ScopedTextTableForWindows(const CUISTR& table) { UseTextTableForWindows(table); }

ScopedTextTableForWindows::~ScopedTextTableForWindows() {
    zelvin::tk::SetTextLookup(nullptr);
    // Leaves no lookup in place and resets the font to an empty face name with character-set code
    // 1.
    zelvin::tk::SetLanguageFont("", 1);
}
