/*
 * Tests CUISTR, the table of UI texts: how Load picks a language file in the Languages folder
 * beside the executable from the system language or else the English one, fills each key's member
 * from the [Strings] section and takes face name and character set from [Font]. The UiStringsTest
 * fixture makes an in-memory platform current and replaces the driver's file-exist check with a
 * fake that answers from the same in-memory files and records each path asked, so tests can assert
 * both the texts and which file was checked. A second group reads the language files in the source
 * tree, found through ZELVIN_SOURCE_DIR, and checks that they hold exactly the table's keys, load
 * unchanged, carry the format conversions their callers' arguments need, and keep texts that are
 * looked up by text distinct. A last group puts hostile format texts into every formatted key and
 * checks what is shown.
 */
#include "ui/uistr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "core/nvap_binding.h"
#include "core/safe_format.h"
#include "core/testing/scoped_globals.h"
#include "platform/memory/memory_platform.h"
#include "platform/utf.h"

namespace {

const char kExecutable[] = "C:\\Apps\\Zelvin\\Zelvin.exe";
const char kLanguages[] = "C:\\Apps\\Zelvin\\Languages\\";

// kLanguages followed by "APStr" + code + ".ini"; the code goes in as given, so a case with
// lower-case hex digits names a different map key than one with upper-case digits.
std::string LanguageFile(const std::string& code) { return kLanguages + ("APStr" + code + ".ini"); }

// The driver's file check, answered from the in-memory files; it records
// every path it is asked about.
zelvin::MemoryPlatform* g_platform = nullptr;
// Cleared in SetUp and before each table case, then compared with a one-element vector to show
// that Load checks one path only.
std::vector<std::string> g_existQueries;

// Reads g_platform, so it only works between SetUp and TearDown; the lookup is an exact map-key
// match with no case folding, giving 1 or 0.
int NVAP_CALL FakeIsFileExist(const char* path) {
    g_existQueries.emplace_back(path);
    return g_platform->files.count(path) ? 1 : 0;
}

class UiStringsTest : public ::testing::Test {
protected:
    // g_platform must point at the same object made current, since the fake exist check and Load's
    // file reads have to see one set of files.
    void SetUp() override {
        platform_.executablePath = kExecutable;
        zelvin::SetCurrentPlatform(&platform_);
        g_platform = &platform_;
        g_existQueries.clear();
    }
    // Both pointers are cleared so nothing keeps pointing at platform_ once the fixture object is
    // gone.
    void TearDown() override {
        g_platform = nullptr;
        zelvin::SetCurrentPlatform(nullptr);
    }

    void AddLanguageFile(const std::string& code, const std::string& text) {
        platform_.files[LanguageFile(code)] = text;
    }

    zelvin::MemoryPlatform platform_;
    CUISTR table_;

private:
    // Puts FakeIsFileExist into NVAPAPI.NVAP_IsFileExist while the fixture object exists; as a
    // member it is set up before SetUp runs.
    ScopedGlobal<nvap::NVAP_IsFileExist_fn> isFileExist_{NVAPAPI.NVAP_IsFileExist, &FakeIsFileExist};
};

struct FileChoiceCase {
    const char* name;
    uint16_t language;
    std::vector<std::string> present;  // language codes whose file exists
    // askedFile and present hold language codes, not paths; LanguageFile turns them into paths.
    const char* askedFile;             // the one path whose existence is checked
    const char* expectedText;          // IDS_OK, which each file sets to its own code
};

// Traces: with language 0x0404 and only the 0409 file present, the check for the 0404 path fails
// and IDS_OK becomes "0409", yet the queries still hold just the 0404 path, so the English
// fallback is not checked through NVAP_IsFileExist. Language 0x0C04 must lead to the file named
// "0c04", so the code is written in lower-case hex. With no readable file IDS_OK stays empty.
TEST_F(UiStringsTest, ReadsTheSystemLanguageFileOrElseTheEnglishOne) {
    const FileChoiceCase cases[] = {
        {"own language present", 0x0404, {"0404", "0409"}, "0404", "0404"},
        {"own language missing", 0x0404, {"0409"}, "0404", "0409"},
        {"English system", 0x0409, {"0404", "0409"}, "0409", "0409"},
        {"code written in lower case", 0x0C04, {"0c04", "0409"}, "0c04", "0c04"},
        {"no file at all", 0x0404, {}, "0404", ""},
        {"only another language", 0x0407, {"0404"}, "0407", ""},
    };
    for (const FileChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's files and query list outlive each loop pass, so both are reset before each
        // case.
        platform_.files.clear();
        g_existQueries.clear();
        platform_.language = c.language;
        // Each file sets IDS_OK to its own code, so the loaded text shows which file was read.
        for (const std::string& code : c.present) AddLanguageFile(code, "[Strings]\nIDS_OK=" + code + "\n");

        // A new table per case keeps texts from the previous case out of the result.
        CUISTR table;
        table.Load();

        EXPECT_EQ(table.IDS_OK, c.expectedText);
        EXPECT_EQ(g_existQueries, std::vector<std::string>{LanguageFile(c.askedFile)});
    }
}

TEST_F(UiStringsTest, TracesTheLanguageFileItLooksFor) {
    platform_.language = 0x0404;
    {
        // Debug mode is on only inside this block, while Load runs; trace lines land in
        // platform_.debugLines.
        ScopedGlobal<bool> debugMode(NVAPAPI.m_Settings.debugMode, true);
        table_.Load();
    }

    // The trace names the full path built from the executable's folder and the language code.
    const std::string line =
        "[Zelvin] CUISTR::GetString(): Languages File Path = C:\\Apps\\Zelvin\\Languages\\APStr0404.ini\n";
    EXPECT_NE(std::find(platform_.debugLines.begin(), platform_.debugLines.end(), line), platform_.debugLines.end());
}

TEST_F(UiStringsTest, LanguagesFolderIsBesideTheExecutable) {
    // Spaces, parentheses and a dot in the folder name must not change where the Languages folder
    // is looked for.
    platform_.executablePath = "D:\\Program Files (x86)\\Tools.v2\\Zelvin.exe";
    platform_.files["D:\\Program Files (x86)\\Tools.v2\\Languages\\APStr0409.ini"] = "[Strings]\nIDS_OK=found\n";

    table_.Load();

    EXPECT_EQ(table_.IDS_OK, "found");
}

TEST_F(UiStringsTest, EveryKeyIsFilledFromItsOwnEntry) {
    std::string file = "[Strings]\n";
    // Each entry's value names its own key, so a Key whose member pointer points at another member
    // shows up as a mismatch.
    for (const CUISTR::Key& key : CUISTR::Keys()) file += std::string(key.name) + "=text of " + key.name + "\n";
    AddLanguageFile("0409", file);

    table_.Load();

    std::set<std::string> names;
    for (const CUISTR::Key& key : CUISTR::Keys()) {
        // insert's second is false when the name is already in the set, which flags a name listed
        // twice in Keys().
        EXPECT_TRUE(names.insert(key.name).second) << "key listed twice: " << key.name;
        EXPECT_EQ(table_.*key.text, std::string("text of ") + key.name);
    }
    // These two members are checked directly; if either were left out of Keys(), the loop above
    // would not see it and its text would stay empty here.
    EXPECT_EQ(table_.IDS_NORVANE_CONFIG_TITLE, "text of IDS_NORVANE_CONFIG_TITLE");
    EXPECT_EQ(table_.IDS_FW_VERSION_NAME, "text of IDS_FW_VERSION_NAME");
}

TEST_F(UiStringsTest, TextsAreUsedAsReadAndCutTo511Characters) {
    const std::string long600(600, 'x');
    const std::string exactly511(511, 'y');
    // "\\n" in the literal is a backslash and an n; the reader must keep those two characters and
    // not turn them into a line break. The 600-character value is cut to 511, the 511-character
    // one kept whole.
    AddLanguageFile("0409", "[Strings]\n"
                            "IDS_MSGHEXWEPKEYINVALID=Key %d is wrong.\\nTry again\n"
                            "IDS_SSID=" + long600 + "\n"
                            "IDS_CHANNEL=" + exactly511 + "\n"
                            "IDS_EVENTMSG=\xE8\xA8\x8A\xE6\x81\xAF\n"
                            "[Other]\n"
                            "IDS_AID=not in the strings section\n");

    table_.Load();

    EXPECT_EQ(table_.IDS_MSGHEXWEPKEYINVALID, "Key %d is wrong.\\nTry again");
    EXPECT_EQ(table_.IDS_SSID, std::string(511, 'x'));
    EXPECT_EQ(table_.IDS_CHANNEL, exactly511);
    EXPECT_EQ(table_.IDS_EVENTMSG, "\xE8\xA8\x8A\xE6\x81\xAF");
    // IDS_AID appears only under [Other], so the [Strings] lookup leaves it empty; IDS_OK is in no
    // section at all.
    EXPECT_EQ(table_.IDS_AID, "");
    EXPECT_EQ(table_.IDS_OK, "");
}

TEST_F(UiStringsTest, GetStringGivesTheDefaultForMissingFileOrKey) {
    AddLanguageFile("0409", "[Strings]\nIDS_OK=OK\n");

    // GetString answers from the named file: the key's value when present, else the default, both
    // for a missing key and for a path not in the files (the 0404 file was never added).
    EXPECT_EQ(table_.GetString("Strings", "IDS_OK", "dflt", LanguageFile("0409")), "OK");
    EXPECT_EQ(table_.GetString("Strings", "IDS_NO", "dflt", LanguageFile("0409")), "dflt");
    EXPECT_EQ(table_.GetString("Strings", "IDS_OK", "dflt", LanguageFile("0404")), "dflt");
}

// Counts the file reads; a table that parses the file per key reads it ~170 times.
// A language file a user broke: one too large, binary or in another encoding
// would leave every window blank or garbled, so the English file is read
// instead; one cut short keeps what it has. Each is traced.
TEST_F(UiStringsTest, BadLanguageFilesFallBackToEnglishWithATrace) {
    const std::string chinese = "[Strings]\r\nIDS_OK=\xE7\xA2\xBA\xE5\xAE\x9A\r\nIDS_CANCEL=\xE5\x8F\x96\xE6\xB6\x88\r\n";
    // UTF-16LE bytes: the byte-order mark, then each unit written low byte first, high byte
    // second.
    std::string utf16 = "\xFF\xFE";
    for (char16_t unit : zelvin::Utf8ToUtf16(chinese)) utf16 += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    std::string binary;
    // 2048 bytes of (i * 131) & 0xFF; as 131 is odd, each run of 256 values of i gives every byte
    // value once, zero and bytes that cannot start valid UTF-8 included.
    for (int i = 0; i < 2048; ++i) binary += static_cast<char>((i * 131) & 0xFF);
    // The truncated case keeps bytes up to "IDS_C", a line with no '=', so only IDS_OK is found
    // and the trace reads "has 1 of"; the too-large case appends kMaxProfileFileBytes semicolons,
    // so the file is over the size limit whatever its text. The fallback cases expect the English
    // values "OK" and "Cancel".
    const struct {
        const char* name;
        std::string file;
        const char* ok;      // IDS_OK afterwards
        const char* cancel;  // IDS_CANCEL afterwards
        const char* traced;  // part of a trace line
    } cases[] = {
        {"intact", chinese, "\xE7\xA2\xBA\xE5\xAE\x9A", "\xE5\x8F\x96\xE6\xB6\x88", "has 2 of"},
        {"UTF-16 with a byte-order mark", utf16, "\xE7\xA2\xBA\xE5\xAE\x9A", "\xE5\x8F\x96\xE6\xB6\x88", "has 2 of"},
        {"truncated mid-line", chinese.substr(0, chinese.find("IDS_CANCEL") + 5), "\xE7\xA2\xBA\xE5\xAE\x9A", "",
         "has 1 of"},
        {"too large", chinese + std::string(kMaxProfileFileBytes, ';'), "OK", "Cancel", "is too large"},
        {"binary", binary, "OK", "Cancel", "is not UTF-8 or UTF-16 text"},
        {"Big5 instead of UTF-8", "[Strings]\r\nIDS_OK=\xBD\x54\xA9\x77\r\n", "OK", "Cancel",
         "is not UTF-8 or UTF-16 text"},
        {"no text at all", "[Font]\r\nFaceName=Tahoma\r\n", "OK", "Cancel", "holds no text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform_.files.clear();
        platform_.debugLines.clear();
        // With language 0x0404 the damaged file is the one tried first and the English one is the
        // fallback.
        platform_.language = 0x0404;
        AddLanguageFile("0404", c.file);
        AddLanguageFile("0409", "[Strings]\r\nIDS_OK=OK\r\nIDS_CANCEL=Cancel\r\n");
        // Declared in the loop body, so debug mode lasts one case.
        ScopedGlobal<bool> debugMode(NVAPAPI.m_Settings.debugMode, true);
        CUISTR table;
        table.Load();
        EXPECT_EQ(table.IDS_OK, c.ok);
        EXPECT_EQ(table.IDS_CANCEL, c.cancel);
        bool traced = false;
        // One trace line holding the fragment anywhere is enough.
        for (const std::string& line : platform_.debugLines) traced = traced || line.find(c.traced) != std::string::npos;
        EXPECT_TRUE(traced) << c.traced;
    }
}

// With the system language already English, a damaged English file has nothing to fall back on:
// texts stay empty and the trace reports 0 texts found.
TEST_F(UiStringsTest, ABrokenEnglishFileLeavesTheTextsEmptyWithATrace) {
    platform_.language = 0x0409;
    // The length is given so the four zero bytes are kept instead of ending the string at the
    // first one.
    AddLanguageFile("0409", std::string("\0\0\0\0", 4));
    ScopedGlobal<bool> debugMode(NVAPAPI.m_Settings.debugMode, true);
    table_.Load();
    EXPECT_EQ(table_.IDS_OK, "");
    bool traced = false;
    for (const std::string& line : platform_.debugLines) traced = traced || line.find("has 0 of") != std::string::npos;
    EXPECT_TRUE(traced);
}

// Counts each whole-file read, then answers from the in-memory files as usual.
class CountingPlatform : public zelvin::MemoryPlatform {
public:
    std::optional<std::string> ReadWholeFile(const std::string& path) override {
        ++reads;
        return MemoryPlatform::ReadWholeFile(path);
    }
    int reads = 0;
};

// Records each key the table asks for, then answers as the table would.
class RecordingTable : public CUISTR {
public:
    // Load has to call GetString virtually for this override to see its lookups; each key asked is
    // recorded in order.
    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          const std::string& file) override {
        asked.emplace_back(key);
        return CUISTR::GetString(section, key, defaultValue, file);
    }
    std::vector<std::string> asked;
};

TEST_F(UiStringsTest, LoadReadsTheFileOnceYetAsksForEveryKey) {
    CountingPlatform counting;
    counting.executablePath = kExecutable;
    counting.files[LanguageFile("0409")] = "[Font]\nFaceName=Tahoma\n[Strings]\nIDS_OK=OK\nIDS_FW_VERSION_NAME=FW\n";
    // Replaces the fixture's platform for this test; g_platform follows, so the fake exist check
    // answers from counting's files. TearDown still clears the current platform afterwards.
    zelvin::SetCurrentPlatform(&counting);
    g_platform = &counting;

    RecordingTable table;
    table.Load();

    // One read for all the lookups: during Load, GetString answers from the text read once.
    EXPECT_EQ(counting.reads, 1);
    EXPECT_EQ(table.m_strFaceName, "Tahoma");
    EXPECT_EQ(table.IDS_OK, "OK");
    EXPECT_EQ(table.IDS_FW_VERSION_NAME, "FW");
    // Two lookups come before the keys, CharSet then FaceName, so asked[2] is the first entry of
    // Keys().
    ASSERT_EQ(table.asked.size(), CUISTR::Keys().size() + 2);  // CharSet and FaceName first
    EXPECT_EQ(table.asked[0], "CharSet");
    EXPECT_EQ(table.asked[2], CUISTR::Keys()[0].name);

    // Outside Load every call reads the file as it is now.
    counting.files[LanguageFile("0409")] = "[Strings]\nIDS_OK=Okay\n";
    EXPECT_EQ(table.GetString("Strings", "IDS_OK", "", LanguageFile("0409")), "Okay");
    // The second read shows GetString outside Load reads the file again and sees the new contents.
    EXPECT_EQ(counting.reads, 2);
}

struct FontCase {
    const char* name;
    std::string file;
    const char* faceName;
    int charSet;
};

// Without a FaceName entry the face is "Trebuchet MS"; a CharSet that is missing, empty, unknown
// or differs in case gives 1, the DEFAULT_CHARSET code, while ANSI_CHARSET gives 0.
TEST_F(UiStringsTest, FontSectionGivesFaceNameAndCharacterSet) {
    const FontCase cases[] = {
        {"no font section", "[Strings]\nIDS_OK=OK\n", "Trebuchet MS", 1},
        {"both given", "[Font]\nFaceName=Tahoma\nCharSet=CHINESEBIG5_CHARSET\n", "Tahoma", 136},
        {"names compared case-sensitively", "[Font]\nCharSet=hangeul_charset\n", "Trebuchet MS", 1},
        {"unknown name", "[Font]\nCharSet=KOI8_CHARSET\n", "Trebuchet MS", 1},
        {"empty name", "[Font]\nCharSet=\n", "Trebuchet MS", 1},
        {"explicit ANSI", "[Font]\nCharSet=ANSI_CHARSET\n", "Trebuchet MS", 0},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same path, so the previous case's file does not remain.
        AddLanguageFile("0409", c.file);

        CUISTR table;
        table.Load();

        EXPECT_EQ(table.m_strFaceName, c.faceName);
        EXPECT_EQ(table.m_nCharSet, c.charSet);
    }
}

// The codes are those of the Windows GDI character-set constants of the same names; HANGUL and
// HANGEUL both give 129.
TEST_F(UiStringsTest, EveryCharacterSetNameHasItsPlatformCode) {
    const std::pair<const char*, int> names[] = {
        {"ANSI_CHARSET", 0},          {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},
        {"MAC_CHARSET", 77},          {"SHIFTJIS_CHARSET", 128},   {"HANGUL_CHARSET", 129},
        {"HANGEUL_CHARSET", 129},     {"JOHAB_CHARSET", 130},      {"GB2312_CHARSET", 134},
        {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},      {"TURKISH_CHARSET", 162},
        {"VIETNAMESE_CHARSET", 163},  {"HEBREW_CHARSET", 177},     {"ARABIC_CHARSET", 178},
        {"BALTIC_CHARSET", 186},      {"RUSSIAN_CHARSET", 204},    {"THAI_CHARSET", 222},
        {"EASTEUROPE_CHARSET", 238},  {"OEM_CHARSET", 255},
    };
    const std::string path = LanguageFile("0409");
    for (const auto& [name, code] : names) {
        platform_.files[path] = std::string("[Font]\nCharSet=") + name + "\n";
        // GetCharSet reads the named file itself, so no Load is needed and each new file text is
        // seen.
        EXPECT_EQ(table_.GetCharSet(path), code) << name;
    }
}

// ---- The language files the program ships ----

std::string SourceDir() {
    // Empty when the variable is not set; callers treat empty as "not found".
    const char* dir = std::getenv("ZELVIN_SOURCE_DIR");
    return dir ? dir : "";
}

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps CR bytes and a byte-order mark in the text, as the program's reader would
    // get them.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Strips spaces, tabs and CR from both ends, which removes the CR that getline leaves on CRLF
// lines; a line of only those characters gives "".
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

struct IniEntry {
    std::string key;
    std::string value;
};

// The entries of one section, in file order, read line by line.
std::vector<IniEntry> SectionEntries(std::string text, const std::string& section) {
    // A starts-with test: a UTF-8 byte-order mark at the very start is removed so the first line
    // can be a section header.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<IniEntry> entries;
    std::istringstream lines(text);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        line = Trim(line);
        // Blank lines and ';' comments are skipped; a header switches sections by exact,
        // case-sensitive match; lines without '=' are dropped. Repeated keys are all kept so
        // callers can spot them.
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            inSection = line == "[" + section + "]";
            continue;
        }
        const size_t equals = line.find('=');
        if (inSection && equals != std::string::npos)
            entries.push_back({Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))});
    }
    return entries;
}

// Every text the program uses as a format, with what its caller passes.
struct FormattedKey {
    const char* name;
    // A pointer to the member holding the text, read as table.*text.
    std::string CUISTR::*text;
    // FormatArg values built from 2 (signed), 2u (unsigned) or "\n" (text), standing for what the
    // key's caller passes.
    std::vector<FormatArg> arguments;
};

const std::vector<FormattedKey>& FormattedKeys() {
    static const std::vector<FormattedKey> keys = {
        // The tray tooltips, formatted without arguments.
        {"IDS_NORVANE_LOST", &CUISTR::IDS_NORVANE_LOST, {}},
        {"IDS_NORVANE_GOOD", &CUISTR::IDS_NORVANE_GOOD, {}},
        {"IDS_NORVANE_NORMAL", &CUISTR::IDS_NORVANE_NORMAL, {}},
        {"IDS_NORVANE_WEAK", &CUISTR::IDS_NORVANE_WEAK, {}},
        {"IDS_NORVANE_NOTEXIST", &CUISTR::IDS_NORVANE_NOTEXIST, {}},
        // The security dialog's WEP key prompts, given the key number.
        {"IDS_MSGHEXWEPKEYINVALID", &CUISTR::IDS_MSGHEXWEPKEYINVALID, {2}},
        {"IDS_MSGASCIIWEPKEYINVALID", &CUISTR::IDS_MSGASCIIWEPKEYINVALID, {2}},
        // Its key-length note, given the line break.
        {"IDS_KEY_LENGTH_DESCRIPTION_HEX", &CUISTR::IDS_KEY_LENGTH_DESCRIPTION_HEX, {"\n"}},
        // The event log's notes of a recovery, given how long the access point
        // was down, and that time in seconds, minutes or hours.
        {"IDS_RECOVERY_ADAPTER_RETURNED", &CUISTR::IDS_RECOVERY_ADAPTER_RETURNED, {"\n"}},
        {"IDS_RECOVERY_RESUMED", &CUISTR::IDS_RECOVERY_RESUMED, {"\n"}},
        {"IDS_RECOVERY_DRIVER_LATE", &CUISTR::IDS_RECOVERY_DRIVER_LATE, {"\n"}},
        {"IDS_RECOVERY_CONFIG_LOST", &CUISTR::IDS_RECOVERY_CONFIG_LOST, {"\n"}},
        {"IDS_RECOVERY_RADIO_ON", &CUISTR::IDS_RECOVERY_RADIO_ON, {"\n"}},
        {"IDS_DOWNTIME_SECONDS", &CUISTR::IDS_DOWNTIME_SECONDS, {2u}},
        {"IDS_DOWNTIME_MINUTES", &CUISTR::IDS_DOWNTIME_MINUTES, {2u, 2u}},
        {"IDS_DOWNTIME_HOURS", &CUISTR::IDS_DOWNTIME_HOURS, {2u, 2u}},
        // The tray's line with the time of the last recovery.
        {"IDS_TRAY_LAST_RECOVERY", &CUISTR::IDS_TRAY_LAST_RECOVERY, {"\n"}},
        // The notice of a device that joined (its address), or of several (their number).
        {"IDS_JOIN_ONE", &CUISTR::IDS_JOIN_ONE, {"\n"}},
        {"IDS_JOIN_MANY", &CUISTR::IDS_JOIN_MANY, {2}},
    };
    return keys;
}

// Reduces the arguments to their kinds, which is what FormatAccepts and the hostile test's choice
// of expected text compare.
std::vector<FormatArgKind> KindsOf(const std::vector<FormatArg>& arguments) {
    std::vector<FormatArgKind> kinds;
    for (const FormatArg& argument : arguments) kinds.push_back(argument.Kind());
    return kinds;
}

// The language files of the source tree. Finding none fails the test that
// asks: its loops over the files would pass having checked nothing.
std::vector<std::filesystem::path> ShippedLanguageFiles() {
    // The error_code overload leaves an empty loop for a missing folder instead of throwing; the
    // empty check below then reports it.
    std::vector<std::filesystem::path> files;
    if (SourceDir().empty()) {
        ADD_FAILURE() << "ZELVIN_SOURCE_DIR is not set: the shipped language files cannot be found";
        return files;
    }
    const std::filesystem::path dir = std::filesystem::path(SourceDir()) / "resources" / "Languages";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().extension() == ".ini") files.push_back(entry.path());
    }
    if (files.empty()) ADD_FAILURE() << "no language file in " << dir.string();
    return files;
}

TEST(ShippedLanguageFiles, EnglishFileIsThere) {
    ASSERT_FALSE(SourceDir().empty()) << "ZELVIN_SOURCE_DIR is not set";
    bool english = false;
    // The filename must match exactly, case included.
    for (const auto& file : ShippedLanguageFiles()) english = english || file.filename() == "APStr0409.ini";
    EXPECT_TRUE(english);
}

// Three checks per file: no key twice in [Strings], no key the table lacks, and no table key
// missing.
TEST(ShippedLanguageFiles, HoldExactlyTheKeysOfTheTable) {
    std::set<std::string> tableKeys;
    for (const CUISTR::Key& key : CUISTR::Keys()) tableKeys.insert(key.name);

    for (const auto& path : ShippedLanguageFiles()) {
        SCOPED_TRACE(path.filename().string());
        std::set<std::string> fileKeys;
        for (const IniEntry& entry : SectionEntries(ReadFile(path), "Strings")) {
            EXPECT_TRUE(fileKeys.insert(entry.key).second) << "key given twice: " << entry.key;
            EXPECT_TRUE(tableKeys.count(entry.key)) << "key the table lacks: " << entry.key;
        }
        for (const std::string& key : tableKeys) EXPECT_TRUE(fileKeys.count(key)) << "missing key: " << key;
    }
}

class ShippedLanguageFileTest : public UiStringsTest {
protected:
    // Loads a shipped file the way the program does and remembers its raw values.
    void LoadShipped(const std::filesystem::path& path) {
        const std::string text = ReadFile(path);
        AddLanguageFile("0409", text);
        raw_.clear();
        for (const IniEntry& entry : SectionEntries(text, "Strings")) raw_.emplace(entry.key, entry.value);
        // Each file starts from a fresh table.
        table_ = CUISTR();
        table_.Load();
    }
    std::map<std::string, std::string> raw_;
};

TEST_F(ShippedLanguageFileTest, EveryTextLoadsUnchangedAndNotEmpty) {
    for (const auto& path : ShippedLanguageFiles()) {
        SCOPED_TRACE(path.filename().string());
        LoadShipped(path);
        for (const CUISTR::Key& key : CUISTR::Keys()) {
            const std::string& text = table_.*key.text;
            EXPECT_FALSE(text.empty()) << key.name;
            // Equality with the raw value shows the reader neither changes escapes nor cuts the
            // text at 511 characters.
            EXPECT_EQ(text, raw_[key.name]) << key.name << " is changed by the reader or cut";
        }
        const std::string charSetName = table_.GetString("Font", "CharSet", "DEFAULT_CHARSET", LanguageFile("0409"));
        // An unknown name also gives 1, so 1 is accepted only when the file really says
        // DEFAULT_CHARSET.
        EXPECT_TRUE(table_.m_nCharSet != 1 || charSetName == "DEFAULT_CHARSET") << "unknown CharSet " << charSetName;
        EXPECT_FALSE(table_.m_strFaceName.empty());
    }
}

TEST_F(ShippedLanguageFileTest, FormatTextsCarryTheArgumentsTheirCallersPass) {
    for (const auto& path : ShippedLanguageFiles()) {
        SCOPED_TRACE(path.filename().string());
        LoadShipped(path);
        for (const FormattedKey& key : FormattedKeys()) {
            const std::string& text = table_.*key.text;
            // FormatAccepts compares the text's conversions with the kinds the caller passes; a
            // text with none suits no arguments.
            EXPECT_TRUE(FormatAccepts(text, KindsOf(key.arguments))) << key.name << ": " << text;
        }
        const std::string* tooltips[] = {&table_.IDS_NORVANE_LOST, &table_.IDS_NORVANE_GOOD, &table_.IDS_NORVANE_NORMAL,
                                         &table_.IDS_NORVANE_WEAK, &table_.IDS_NORVANE_NOTEXIST};
        for (const std::string* tooltip : tooltips) {
            // The tray keeps 127 UTF-16 units of the formatted text.
            EXPECT_LE(zelvin::Utf8ToUtf16(FormatText(*tooltip, {})).size(), 127u) << *tooltip;
        }
    }
}

// A user-edited language file may put anything into a text the program
// formats. Each hostile text goes into every formatted key; it is formatted
// only when it asks for exactly what the key's caller passes, and otherwise
// shown as written ("%%" as "%").
TEST_F(UiStringsTest, HostileFormatTextsInEveryFormattedKey) {
    struct Hostile {
        const char* text;
        const char* withoutArguments;  // shown for a tooltip
        const char* withKeyNumber;     // shown for a WEP key prompt, key 2
        const char* withLineBreak;     // shown for the key-length note
        const char* withTwoNumbers;    // shown for a time down in minutes or hours, 2 and 2
    } cases[] = {
        {"%s", "%s", "%s", "\n", "%s"},
        {"%d", "%d", "2", "%d", "%d"},
        {"%n", "%n", "%n", "%n", "%n"},
        {"%d%n", "%d%n", "%d%n", "%d%n", "%d%n"},
        {"%*d", "%*d", "%*d", "%*d", "%*d"},
        {"%.*s", "%.*s", "%.*s", "%.*s", "%.*s"},
        {"%I64d", "%I64d", "%I64d", "%I64d", "%I64d"},
        {"%p", "%p", "%p", "%p", "%p"},
        {"%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s", "%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s",
         "%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s", "%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s", "%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s"},
        {"%d %d", "%d %d", "%d %d", "%d %d", "2 2"},
        {"%", "%", "%", "%", "%"},
        {"Signal at 100%", "Signal at 100%", "Signal at 100%", "Signal at 100%", "Signal at 100%"},
        {"Key %d, 100%% sure", "Key %d, 100% sure", "Key 2, 100% sure", "Key %d, 100% sure", "Key %d, 100% sure"},
        {"50% off", "50% off", "502ff", "50% off", "50% off"},  // "% o" is a conversion
        {"%-3d|", "%-3d|", "2  |", "%-3d|", "%-3d|"},
    };
    for (const Hostile& c : cases) {
        std::string file = "[Strings]\n";
        // The same hostile text goes into every formatted key at once.
        for (const FormattedKey& key : FormattedKeys()) file += std::string(key.name) + "=" + c.text + "\n";
        AddLanguageFile("0409", file);
        CUISTR table;
        table.Load();
        for (const FormattedKey& key : FormattedKeys()) {
            // Formatted with the very arguments the key's caller passes, as listed in
            // FormattedKeys.
            const std::string shown = FormatText(table.*key.text, std::span<const FormatArg>(key.arguments));
            const std::vector<FormatArgKind> kinds = KindsOf(key.arguments);
            // The column follows the argument kinds: none is a tooltip, a text first is a line
            // break, two are the two numbers, any single number is a key number.
            // IDS_DOWNTIME_SECONDS (2u) and IDS_JOIN_MANY (2) share that last column, so signed
            // and unsigned must show alike; for "50% off", "% o" with 2 gives "2" and the text
            // becomes "502ff".
            const char* expected = kinds.empty()                          ? c.withoutArguments
                                   : kinds[0] == FormatArgKind::Text ? c.withLineBreak
                                   : kinds.size() == 2               ? c.withTwoNumbers
                                                                          : c.withKeyNumber;
            EXPECT_EQ(shown, expected) << key.name << " = " << c.text;
        }
    }
}

// Reports each text equal to an earlier one in the list, with the group's name.
void ExpectDistinct(const std::vector<const std::string*>& texts, const char* what) {
    std::set<std::string> seen;
    for (const std::string* text : texts) EXPECT_TRUE(seen.insert(*text).second) << what << ": \"" << *text << "\" twice";
}

// Windows are found by title and list entries turn back into codes by text,
// so texts that share such a lookup must differ.
TEST_F(ShippedLanguageFileTest, TextsThatAreLookedUpDiffer) {
    // Titles of windows outside the table, which a translated title must also not equal.
    const std::string hiddenWindow = "Norvane Wireless UI";
    const std::string helpTitles[] = {"SoftAP Utility Help", "HTML Help"};
    for (const auto& path : ShippedLanguageFiles()) {
        SCOPED_TRACE(path.filename().string());
        LoadShipped(path);
        CUISTR& t = table_;
        ExpectDistinct({&t.IDS_APCONFIGMSG, &t.IDS_NORVANE_CONFIG_TITLE, &t.IDS_APCONFIG_HELP, &hiddenWindow,
                        &helpTitles[0], &helpTitles[1]},
                       "window titles");
        ExpectDistinct({&t.IDS_PHY_24G, &t.IDS_PHY_5G}, "bands");
        ExpectDistinct({&t.IDS_AUTO, &t.IDS_1MBPS, &t.IDS_2MBPS, &t.IDS_55MBPS, &t.IDS_11MBPS, &t.IDS_6MBPS,
                        &t.IDS_9MBPS, &t.IDS_12MBPS, &t.IDS_18MBPS, &t.IDS_24MBPS, &t.IDS_36MBPS, &t.IDS_48MBPS,
                        &t.IDS_54MBPS},
                       "rates");
        ExpectDistinct({&t.IDS_OPENSYSTEM, &t.IDS_SHARED, &t.IDS_WPAPSK, &t.IDS_WPA2PSK, &t.IDS_WPAPSK_WPA2PSK},
                       "authentication");
        ExpectDistinct({&t.IDS_NOTUSE, &t.IDS_WEP, &t.IDS_TKIP, &t.IDS_AES, &t.IDS_BOTH}, "encryption");
        ExpectDistinct({&t.IDS_DISABLE, &t.IDS_ALLOWALL, &t.IDS_REJECTALL}, "access policies");
        ExpectDistinct({&t.IDS_100PERCENT, &t.IDS_75PERCENT, &t.IDS_50PERCENT, &t.IDS_25PERCENT, &t.IDS_LOWEST},
                       "transmit power");
        ExpectDistinct({&t.IDS_10Seconds, &t.IDS_KPackets}, "rekey units");
        // The MCS list holds the auto entry beside the numbers 0 to 32.
        EXPECT_EQ(t.IDS_AUTO.find_first_not_of("0123456789"), 0u) << t.IDS_AUTO;
    }
}

#if defined(_WIN32)
// The real platform: the executable's own path and the file read of Windows.
// The build copies the language files beside this test's executable.
TEST(ShippedLanguageFiles, LoadFindsTheEnglishFileBesideTheRealExecutable) {
    // Not a fixture test, so no in-memory platform or fake exist check is in place; null is set so
    // nothing left current takes their place.
    zelvin::SetCurrentPlatform(nullptr);
    std::map<std::string, std::string> raw;
    const auto english = std::filesystem::path(SourceDir()) / "resources" / "Languages" / "APStr0409.ini";
    for (const IniEntry& entry : SectionEntries(ReadFile(english), "Strings")) raw.emplace(entry.key, entry.value);

    CUISTR table;
    table.Load();

    EXPECT_EQ(table.IDS_APCONFIGMSG, raw["IDS_APCONFIGMSG"]);
    EXPECT_EQ(table.IDS_FW_VERSION_NAME, raw["IDS_FW_VERSION_NAME"]);
    EXPECT_FALSE(table.IDS_APCONFIGMSG.empty());
}
#endif

}  // namespace
