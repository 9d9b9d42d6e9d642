/*
 * Tests the settings loader against an in-memory platform whose executable is kExecutable. The
 * SettingsTest fixture installs that platform, and Load stores a file's text at the path derived
 * from the executable before running LoadSettings on a fresh struct. Most checks walk
 * ProgramSettingEntries and compare every member that the file does not set with the value it
 * takes when absent. This way, a setting added to the list is covered without a new test.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/profile.h"
#include "platform/memory/memory_platform.h"

namespace {

const char kExecutable[] = "C:\\Apps\\my.tool.exe";
// This is what SettingsFilePath makes of kExecutable: only ".exe" is replaced, and the ".tool"
// part stays.
const char kSettingsFile[] = "C:\\Apps\\my.tool.ini";

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform_.executablePath = kExecutable;
        zelvin::SetCurrentPlatform(&platform_);
    }
    // Clearing the platform keeps a test without the fixture from running against this one's
    // files.
    void TearDown() override { zelvin::SetCurrentPlatform(nullptr); }

    // Each call replaces the file's whole text, so no earlier case leaks into the next.
    ProgramSettings Load(const std::string& file) {
        platform_.files[kSettingsFile] = file;
        ProgramSettings settings;
        LoadSettings(settings);
        return settings;
    }

    zelvin::MemoryPlatform platform_;
};

TEST(SettingsFilePath, ReplacesOnlyTheLastExtension) {
    const struct {
        const char* executable;
        const char* expected;
    } cases[] = {
        {"C:\\Apps\\my.tool.exe", "C:\\Apps\\my.tool.ini"},
        {"C:\\Apps\\Zelvin.exe", "C:\\Apps\\Zelvin.ini"},
        {"C:\\Apps\\tool.", "C:\\Apps\\tool.ini"},
        // A "." in a folder name is not the file's extension.
        {"C:\\my.dir\\tool", "C:\\my.dir\\tool.ini"},
        {"/opt/my.dir/zelvin", "/opt/my.dir/zelvin.ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsFilePath(c.executable, "ini"), c.expected) << c.executable;
}

// The list is the one place the settings are written down; this pins it to
// the documented keys, their order, kinds and values when absent.
TEST(SettingsList, HoldsTheDocumentedKeysInReadingOrder) {
    using K = SettingKind;
    const struct {
        std::string section;
        std::string key;
        SettingKind kind;
        std::string absent;
    } documented[] = {
        {"CountryRegion", "ShowCountryRegion", K::Switch, "0"},
        {"AuthEncry", "ShowPassword", K::Switch, "0"},
        {"Page", "11n Setting", K::Switch, "0"},
        {"Advance", "Select11nDialog", K::Switch, "0"},
        {"Advance", "TxRate", K::Select11nSwitch, "0"},
        {"Advance", "HT Setting", K::Select11nSwitch, "0"},
        {"Advance", "BgProtection", K::Switch, "0"},
        {"Advance", "WaitforDriverInitialized", K::Number, "5"},
        {"Statistics", "RTSSuccessCount", K::Switch, "0"},
        {"Statistics", "RTSFailureCount", K::Switch, "0"},
        {"Settings", "DebugMode", K::Switch, "0"},
        {"Settings", "JoinNotice", K::Switch, "1"},
        {"Settings", "ProhibitTKIPonHT", K::Permission, "0"},
        {"Settings", "ProhibitWEPonHT", K::Permission, "0"},
        {"NvSwap", "UTILITY_FILE_NAME", K::Text, "Corvella_WLAN_Utility"},
        {"NvSwap", "SHORTCUT_FOLDER_NAME", K::Text, "Corvella WLAN"},
        {"NvSwap", "SHORTCUT_UI_NAME", K::Text, "Corvella Wireless Utility"},
    };
    const std::span<const SettingEntry> entries = ProgramSettingEntries();
    // An assert rather than an expect, so the loop below never indexes past the documented list.
    ASSERT_EQ(entries.size(), std::size(documented));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(documented[i].key);
        EXPECT_EQ(entries[i].section, documented[i].section);
        EXPECT_EQ(entries[i].key, documented[i].key);
        EXPECT_EQ(entries[i].kind, documented[i].kind);
        EXPECT_EQ(entries[i].absent, documented[i].absent);
        EXPECT_FALSE(std::string(entries[i].comment).empty());
    }
}

// What a setting holds when the file does not give it.
void ExpectAbsentValue(const ProgramSettings& settings, const SettingEntry& entry) {
    SCOPED_TRACE(entry.key);
    // The member pointer's type decides the check, so bools, ints and texts each get their own
    // comparison.
    if (auto flag = std::get_if<bool ProgramSettings::*>(&entry.member)) {
        // A prohibition's absent "0" gives the permission; a switch is on when "1".
        const bool on = std::string(entry.absent) == "1";
        // Example: ProhibitTKIPonHT's absent "0" gives on = false, so the permission is expected
        // to be true.
        EXPECT_EQ(settings.**flag, entry.kind == SettingKind::Permission ? !on : on);
    } else if (auto number = std::get_if<int ProgramSettings::*>(&entry.member)) {
        // For the absent "5", atoi gives 5, the same result ParseWaitforDriverInitialized returns.
        EXPECT_EQ(settings.**number, std::atoi(entry.absent));
    } else {
        // Texts start empty but are expected to equal the default, because reading an empty or
        // missing key takes `absent`.
        EXPECT_EQ(settings.*std::get<std::string ProgramSettings::*>(entry.member), entry.absent);
    }
}

bool IsSwitch(const SettingEntry& entry) {
    // Select11nSwitch counts because it turns on for "1" just as a switch does.
    return entry.kind == SettingKind::Switch || entry.kind == SettingKind::Select11nSwitch;
}

TEST_F(SettingsTest, NoFileGivesEveryDefault) {
    // No file lies at the path derived from this name, so every key is missing.
    platform_.executablePath = "C:\\Elsewhere\\absent.exe";
    ProgramSettings settings;
    for (const SettingEntry& entry : ProgramSettingEntries()) {
        // Stale values from before must not survive the load.
        std::visit([&](auto member) {
            using T = std::remove_reference_t<decltype(settings.*member)>;
            // Every member is set to a value that differs from its default (flipped bools, 99 and
            // "stale"), so the check below fails if the reset is skipped.
            if constexpr (std::is_same_v<T, bool>) settings.*member = !(settings.*member);
            else if constexpr (std::is_same_v<T, int>) settings.*member = 99;
            else settings.*member = "stale";
        }, entry.member);
    }
    LoadSettings(settings);
    for (const SettingEntry& entry : ProgramSettingEntries()) ExpectAbsentValue(settings, entry);
}

TEST_F(SettingsTest, AFileTooLargeToReadGivesEveryDefault) {
    // The keys come first, yet the trailing newlines take the file past kMaxProfileFileBytes, so
    // none of the keys may be read.
    const ProgramSettings settings =
        Load("[Settings]\r\nDebugMode=1\r\n[Advance]\r\nWaitforDriverInitialized=9\r\n" +
             std::string(kMaxProfileFileBytes, '\n'));
    for (const SettingEntry& entry : ProgramSettingEntries()) ExpectAbsentValue(settings, entry);
}

TEST_F(SettingsTest, AFileInUtf16WithAByteOrderMarkIsRead) {
    // The UTF-16 little-endian byte order mark, followed by each ASCII character as two bytes with
    // a zero high byte.
    std::string file = "\xFF\xFE";
    for (char c : std::string("[Advance]\r\nWaitforDriverInitialized=9\r\n[Settings]\r\nDebugMode=1\r\n"))
        file += std::string{c, '\0'};
    const ProgramSettings settings = Load(file);
    EXPECT_EQ(settings.waitforDriverInitialized, 9);
    EXPECT_TRUE(settings.debugMode);
}

TEST_F(SettingsTest, EverySwitchIsReadFromItsOwnKey) {
    for (const SettingEntry& entry : ProgramSettingEntries()) {
        if (!IsSwitch(entry)) continue;
        // A file holding only this key set to 1, so any other member that moves away from its
        // default shows up.
        const std::string file = std::string("[") + entry.section + "]\n" + entry.key + "=1\n";
        const ProgramSettings settings = Load(file);
        const bool select11n = std::string(entry.key) == "Select11nDialog";
        // ...and no other setting follows it (Select11nDialog turns TxRate and HT Setting on).
        for (const SettingEntry& other : ProgramSettingEntries()) {
            if (&other == &entry) {
                EXPECT_TRUE(settings.*std::get<bool ProgramSettings::*>(entry.member)) << file;
            } else if (select11n && other.kind == SettingKind::Select11nSwitch) {
                EXPECT_TRUE(settings.*std::get<bool ProgramSettings::*>(other.member)) << file << other.key;
            } else {
                SCOPED_TRACE(file);
                ExpectAbsentValue(settings, other);
            }
        }
    }
}

TEST_F(SettingsTest, SwitchIsOnOnlyForExactlyOne) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {
        {"1", true},       {" 1 ", true},  // blanks around a value are not part of it
        {"\"1\"", true},   {"\" 1\"", false}, {"01", false}, {"true", false},
        {"0", false},      {"", false},       {"2", false},  {"1 1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(std::string("[Settings]\nDebugMode=") + c.value + "\n").debugMode, c.on) << c.value;
    }
}

// The one switch that is on unless the file says otherwise, before and
// after the file is read.
TEST_F(SettingsTest, JoinNoticeIsOnUnlessTheFileSwitchesItOff) {
    // JoinNotice's absent "1" makes it true in a struct that has not been loaded.
    EXPECT_TRUE(ProgramSettings{}.joinNotice);
    const struct {
        const char* file;
        bool on;
    } cases[] = {
        {"", true},
        {"[Settings]\nJoinNotice=1\n", true},
        {"[Settings]\nJoinNotice=0\n", false},
        {"[Settings]\nJoinNotice=\n", false},
        {"[Settings]\nJoinNotice=yes\n", false},
        {"[Other]\nJoinNotice=0\n", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Load(c.file).joinNotice, c.on) << c.file;
}

TEST_F(SettingsTest, WaitforDriverInitializedTakesTheLeadingInteger) {
    const struct {
        const char* file;
        int expected;
    } cases[] = {
        {"[Advance]\nWaitforDriverInitialized=10\n", 10},
        {"[Advance]\nWaitforDriverInitialized=5\n", 5},
        {"[Advance]\nWaitforDriverInitialized=0\n", 0},
        {"[Advance]\nWaitforDriverInitialized=abc\n", 0},
        {"[Advance]\nWaitforDriverInitialized=\n", 0},
        {"[Advance]\nWaitforDriverInitialized=7 polls\n", 7},
        {"[Advance]\nWaitforDriverInitialized=-3\n", -3},
        {"[Advance]\nWaitforDriverInitialized=99999999999999999999\n", INT_MAX},
        {"[Advance]\nOther=1\n", 5},
    };
    for (const auto& c : cases) EXPECT_EQ(Load(c.file).waitforDriverInitialized, c.expected) << c.file;
}

TEST_F(SettingsTest, Select11nDialogForcesTxRateAndHtSetting) {
    // Both keys say 0, yet both members turn on because Select11nDialog is 1.
    const ProgramSettings forced = Load("[Advance]\nSelect11nDialog=1\nTxRate=0\nHT Setting=0\n");
    EXPECT_TRUE(forced.txRate);
    EXPECT_TRUE(forced.htSetting);
    // With Select11nDialog off, each member follows its own key.
    const ProgramSettings own = Load("[Advance]\nSelect11nDialog=0\nTxRate=1\nHT Setting=0\n");
    EXPECT_TRUE(own.txRate);
    EXPECT_FALSE(own.htSetting);
}

TEST_F(SettingsTest, ProhibitionsBecomePermissions) {
    for (const SettingEntry& entry : ProgramSettingEntries()) {
        if (entry.kind != SettingKind::Permission) continue;
        const std::string section = std::string("[") + entry.section + "]\n";
        const ProgramSettings prohibited = Load(section + entry.key + "=1\n");
        // "yes" is not "1", so it prohibits nothing and every member must keep its absent value.
        const ProgramSettings unclear = Load(section + entry.key + "=yes\n");
        for (const SettingEntry& other : ProgramSettingEntries()) {
            SCOPED_TRACE(std::string(entry.key) + " / " + other.key);
            if (&other == &entry) {
                EXPECT_FALSE(prohibited.*std::get<bool ProgramSettings::*>(entry.member));
            } else {
                ExpectAbsentValue(prohibited, other);
            }
            ExpectAbsentValue(unclear, other);
        }
    }
    const ProgramSettings both = Load("[Settings]\nProhibitTKIPonHT=1\nProhibitWEPonHT=1\n");
    EXPECT_FALSE(both.tkipAllowedOnHt);
    EXPECT_FALSE(both.wepAllowedOnHt);
}

TEST_F(SettingsTest, TextsTakeDefaultsWhenEmptyAndKeep63Characters) {
    for (const SettingEntry& entry : ProgramSettingEntries()) {
        if (entry.kind != SettingKind::Text) continue;
        SCOPED_TRACE(entry.key);
        const auto member = std::get<std::string ProgramSettings::*>(entry.member);
        const std::string line = std::string("[") + entry.section + "]\n" + entry.key + "=";
        EXPECT_EQ(Load(line + "\n").*member, entry.absent);
        EXPECT_EQ(Load(line + "My Folder\n").*member, "My Folder");
        // A 100-character value is cut to 63 by the 64-character read buffer.
        EXPECT_EQ(Load(line + std::string(100, 'n') + "\n").*member, std::string(63, 'n'));
    }
}

// The sample shipped beside the program is the list written out: every key
// in its section, below its comment, with the value it takes when absent.
TEST_F(SettingsTest, ShippedSampleFileIsTheListWrittenOut) {
    const char* sourceDir = std::getenv("ZELVIN_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr) << "ZELVIN_SOURCE_DIR is not set: the sample cannot be found";
    // Binary mode, so line endings are compared byte for byte with the generated text.
    std::ifstream in(std::string(sourceDir) + "/resources/Zelvin.ini", std::ios::binary);
    ASSERT_TRUE(in) << "resources/Zelvin.ini";
    std::ostringstream sample;
    sample << in.rdbuf();

    EXPECT_EQ(sample.str(), SampleSettingsText()) << "resources/Zelvin.ini differs from the settings list";

    // Loading the sample must give the same struct as having no file at all. This holds only if
    // each value written in the sample is what the key takes when absent.
    const ProgramSettings loaded = Load(sample.str());
    platform_.files.clear();
    // Pointing elsewhere leaves no file at the derived path, so `defaults` comes from absent
    // values alone.
    platform_.executablePath = "C:\\Elsewhere\\absent.exe";
    ProgramSettings defaults;
    LoadSettings(defaults);
    EXPECT_TRUE(loaded == defaults);
}

// A section given twice would be read only where it first appears.
TEST(SettingsList, KeepsEachSectionTogether) {
    std::vector<std::string> runs;
    for (const SettingEntry& entry : ProgramSettingEntries()) {
        // Collects runs of equal sections; for example, sections A, A, B, A give the runs A, B, A.
        if (runs.empty() || runs.back() != entry.section) runs.push_back(entry.section);
    }
    // A section split into two runs gives fewer distinct names than runs: in the A, B, A example,
    // 2 against 3.
    EXPECT_EQ(std::set<std::string>(runs.begin(), runs.end()).size(), runs.size());
}

TEST_F(SettingsTest, GetINIStrReadsTheFileBesideTheExecutable) {
    platform_.files[kSettingsFile] = "[A]\nK=value\n";
    // The same key under another extension, to show the extension argument picks the file.
    platform_.files["C:\\Apps\\my.tool.cfg"] = "[A]\nK=other\n";
    std::string out = "stale";
    GetINIStr("A", "K", "d", out, "ini");
    EXPECT_EQ(out, "value");
    GetINIStr("A", "K", "d", out, "cfg");
    EXPECT_EQ(out, "other");
    // A missing key overwrites `out` with the default rather than leaving the earlier value.
    GetINIStr("A", "Missing", "d", out, "ini");
    EXPECT_EQ(out, "d");
    platform_.files[kSettingsFile] = "[A]\nK=" + std::string(300, 'x') + "\n";
    // 1000 is asked for, but the read goes through the 256-character buffer.
    GetINIStr("A", "K", "d", out, "ini", 1000);
    EXPECT_EQ(out, std::string(255, 'x'));  // read through a 256-character buffer
}

}  // namespace
