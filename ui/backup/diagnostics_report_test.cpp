// The diagnostics report over the simulated adapter, in process: every
// section with what the adapter and the program really hold, never a key,
// and the save action's dialogs and file.
#include "ui/backup/diagnostics_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/testing/scoped_globals.h"
#include "core/trace.h"
#include "platform/memory/memory_platform.h"
#include "security/access_control_store.h"
#include "simdriver/testing/sim_test_fixture.h"
#include "toolkit/memory/memory_backend.h"
#include "ui/backup/diagnostics_save.h"
#include "ui/backup/settings_file.h"

using namespace zelvin::tk;

namespace {

constexpr const char* kExe = "C:\\Program Files\\Zelvin\\Zelvin.exe";
constexpr const char* kLibrary = "C:\\Program Files\\Zelvin\\NvAPAPI.dll";
constexpr const char* kSwap = "C:\\Program Files\\Zelvin\\NvSwap.exe";
// 2026-12-12 18:30:00 UTC.
constexpr std::uint64_t kNow = 134415738000000000ull;

// Secrets no report may show, each long enough to be searched for.
constexpr const char* kPassphrase = "correct-horse-7391";
constexpr const char* kRadiusKey = "radius-shared-5150";
constexpr const char* kWepKeys[4] = {"wepA1", "wepB2wepB2wep", "0123456789", "ABCDEF0123456789ABCDEF0123"};

// The report's sections by heading, each as its lines.
std::map<std::string, std::vector<std::string>> Sections(const std::string& report) {
    // Splits on "\r\n" and files each non-empty line under the latest heading; lines before the
    // first heading go under "(top)".
    std::map<std::string, std::vector<std::string>> sections;
    std::string current = "(top)";
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find("\r\n", start);
        if (end == std::string::npos) end = report.size();
        const std::string line = report.substr(start, end - start);
        // Skipping the two line-end bytes; a last line without an ending sets start to size + 2,
        // which ends the loop.
        start = end + 2;
        // A heading is "== name ==". For example, "== Adapter ==" is 13 bytes and substr(3, 13 -
        // 6) yields "Adapter".
        if (line.rfind("== ", 0) == 0 && line.size() > 6 && line.compare(line.size() - 3, 3, " ==") == 0) {
            current = line.substr(3, line.size() - 6);
            // Creating the entry here lets a heading with no lines still be found.
            sections[current];
        } else if (!line.empty()) {
            // Blank lines are dropped, so section sizes count only lines with text.
            sections[current].push_back(line);
        }
    }
    return sections;
}

// Whole-line equality, so a line must match exactly, trailing text included.
bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    for (const std::string& line : lines)
        if (line == wanted) return true;
    return false;
}

class DiagnosticsTest : public simdrv::SimDriverTest {
protected:
    void SetUp() override {
        SimDriverTest::SetUp();
        zelvin::SetCurrentPlatform(&platform_);
        SetCurrentBackend(&backend_);
        texts_.LoadFile(ZELVIN_LANGUAGES_DIR "/APStr0409.ini");
        ASSERT_FALSE(texts_.IDS_SAVE_DIAGNOSTICS.empty()) << "the English language file did not load";
// Points each entry of the API table at the simulated function of the same name, so every call
// through api_ reaches the simulated driver.
#define ZELVIN_BIND_SIMULATED(name, params) api_.name = &::name;
        NVAP_ENTRY_POINTS(ZELVIN_BIND_SIMULATED)
#undef ZELVIN_BIND_SIMULATED
        api_.m_SelectedAdapter = Adapter(0);
        // Only these three paths have versions; the executable path is what the report starts
        // from.
        platform_.executablePath = kExe;
        platform_.fileVersions[kExe] = {0x00010002, 0x00030004, ""};
        platform_.fileVersions[kLibrary] = {0x00020000, 0x00000007, ""};
        platform_.fileVersions[kSwap] = {0x00030001, 0x00000009, ""};
        // Only the swap program has a modification time, so its line shows a date and the other
        // two show "(none)".
        platform_.fileModificationTimes[kSwap] = kNow;
        // Emptying the trace ring keeps lines from earlier tests out of the trace section.
        ClearRecentTraceLines();
        BringUp();
    }
    // The globals are cleared before the fixture's platform and backend are destroyed, so no later
    // test reaches them.
    void TearDown() override {
        ClearRecentTraceLines();
        SetCurrentBackend(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
        SimDriverTest::TearDown();
    }

    PageContext Context() { return PageContext{api_, texts_, events_, shown_, {}}; }
    // A fixed time makes the written stamp, the dates and the suggested file name repeatable.
    DiagnosticsOptions Options() { return DiagnosticsOptions{kNow, FsRedirection{[] { return 1; }, [] { return 1; }}}; }
    std::string Report() { return BuildDiagnosticsReport(Context(), Options()); }

    // Stores a configuration that holds every kind of secret at once.
    void StoreSecrets(std::uint32_t authenMode, std::uint32_t encryStatus) {
        // Starting from the stored record keeps every field other than the SSID and the keys.
        AP_CONFIG_DATA cfg = Stored();
        SetSsid(cfg, "Diag Net");
        AUTH_SECU_DATA& security = cfg.AuthSecuData;
        security.AuthenMode = authenMode;
        security.EncryStatus = encryStatus;
        // Zeroing each field first leaves nothing of a longer earlier value behind the new text.
        std::memset(security.PskKey, 0, sizeof security.PskKey);
        std::memcpy(security.PskKey, kPassphrase, std::strlen(kPassphrase));
        // The length is set explicitly because StoredSecrets takes the passphrase by PskKeyLen.
        security.PskKeyLen = static_cast<std::uint32_t>(std::strlen(kPassphrase));
        std::memset(security.RadiusKey, 0, sizeof security.RadiusKey);
        std::memcpy(security.RadiusKey, kRadiusKey, std::strlen(kRadiusKey));
        // All four WEP keys are stored whatever the mode, so every mode must hide all of them.
        for (int key = 0; key < 4; ++key) {
            std::memset(security.WepKey[key], 0, sizeof security.WepKey[key]);
            std::memcpy(security.WepKey[key], kWepKeys[key], std::strlen(kWepKeys[key]));
        }
        WriteConfig(cfg);
    }

    static void ExpectNoSecret(const std::string& text) {
        EXPECT_EQ(text.find(kPassphrase), std::string::npos);
        EXPECT_EQ(text.find(kRadiusKey), std::string::npos);
        // The streamed key names which of the four leaked.
        for (const char* key : kWepKeys) EXPECT_EQ(text.find(key), std::string::npos) << key;
    }

    zelvin::MemoryPlatform platform_;
    MemoryBackend backend_;
    CNvApApi api_;
    CUISTR texts_;
    std::vector<EventLogEntry> events_;
    std::size_t shown_ = 0;
    ScopedGlobal<ProgramSettings> settings_{NVAPAPI.m_Settings};
};

TEST_F(DiagnosticsTest, EverySectionHoldsWhatTheAdapterAndTheProgramHold) {
    // The pair (7, 6) is the one NoKeyOrPassphraseReachesTheReport labels WPA2-PSK AES.
    StoreSecrets(7, 6);
    ApplyAccessControl(api_, 2, {"0A-1B-2C-3D-4E-5F", "02-11-22-33-44-55"});
    KX_802_11_EVENT_LOG joined{};
    const unsigned char station[6] = {0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
    std::memcpy(joined.MacAddress, station, 6);
    joined.Event = 1;
    // The event time is the file time kNow split into its low and high 32-bit halves.
    joined.EventTime.dwLowDateTime = static_cast<std::uint32_t>(kNow);
    joined.EventTime.dwHighDateTime = static_cast<std::uint32_t>(kNow >> 32);
    events_.push_back(joined);
    events_.push_back(EventLogEntry(kNow, ProgramEvent{RecoveryReason::Resumed, 75}));
    api_.m_Settings.debugMode = false;
    // Only this line is traced after SetUp emptied the ring, so the heading reads "newest 1
    // lines".
    TraceOut("[Zelvin] marker for the report %d\n", 4711);

    const auto sections = Sections(Report());
    const struct {
        const char* section;
        std::string line;
    } cases[] = {
        {"(top)", "Written: 2026-12-12 18:30:00 (local time)"},
        {"Program files", "Zelvin.exe: version 1.2.3.4, date (none), " + std::string(kExe)},
        {"Program files", "NvAPAPI.dll: version 2.0.0.7, date (none), " + std::string(kLibrary)},
        {"Program files", "NvSwap.exe: version 3.1.0.9, date 12-12-2026, " + std::string(kSwap)},
        {"Operating system", "Generation code: 10"},
        {"Operating system", "System wireless profile (code 10 or more): yes"},
        {"Adapter", "MAC address: 02-5A-45-4C-56-10"},
        {"Adapter", "EEPROM version: 1.4"},
        {"Adapter", "Firmware version: 2.5"},
        {"Adapter", "Device model: 4"},
        {"Adapter", "802.11n: yes"},
        {"Adapter", "5 GHz (802.11a): yes"},
        {"Adapter", "Operation mode: access point"},
        {"Country regions and channels", "Hardware 2.4 GHz / 5 GHz: yes / yes"},
        {"Country regions and channels", "Highest region 2.4 GHz / 5 GHz: 7 / 16"},
        {"Country regions and channels", "Stored 2.4 GHz region 0: 1 2 3 4 5 6 7 8 9 10 11"},
        {"Configuration, access control and block-ack (keys left out)", "SSID=\"Diag Net\""},
        {"Configuration, access control and block-ack (keys left out)", "AuthenticationMode=7"},
        {"Configuration, access control and block-ack (keys left out)", "Policy=2"},
        {"Configuration, access control and block-ack (keys left out)", "Address1=0A-1B-2C-3D-4E-5F"},
        {"Configuration, access control and block-ack (keys left out)", "Address2=02-11-22-33-44-55"},
        {"Configuration, access control and block-ack (keys left out)", "MpduDensity=5"},
        {"Block-ack capability", "Stored: policy 1, density 5, A-MSDU 0, A-MSDU size 0, power save 3, automatic 1 "
                                 "(bytes 32 32 1 5 0 0 3 1)"},
        {"Country regions and channels", "2.4 GHz region 4: 14"},
        {"Country regions and channels", "5 GHz region 4: 149 153 157 161 165"},
        {"Program settings", "Settings/DebugMode: 0"},
        {"Program settings", "Settings/ProhibitTKIPonHT: 0"},
        {"Program settings", "Advance/WaitforDriverInitialized: 5"},
        {"Event log", "2026 / 12 / 12 - 18 : 30 : 00   02-AA-BB-CC-DD-EE " + texts_.IDS_EVENTMSG1},
        {"Trace (newest 1 lines, oldest first)", "[Zelvin] marker for the report 4711"},
    };
    // SCOPED_TRACE names the section in any failure; a missing section ends the test at the
    // ASSERT.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        const auto found = sections.find(c.section);
        ASSERT_NE(found, sections.end());
        EXPECT_TRUE(HasLine(found->second, c.line)) << "missing: " << c.line;
    }
    // The program's own note is listed as the event log page lists it.
    ASSERT_EQ(sections.at("Event log").size(), 2u);
    // The program's note is matched by its timestamp alone, followed by the event page's spacing.
    EXPECT_NE(sections.at("Event log")[1].find("2026 / 12 / 12 - 18 : 30 : 00  "), std::string::npos);
}

TEST_F(DiagnosticsTest, NoKeyOrPassphraseReachesTheReport) {
    const struct {
        const char* name;
        std::uint32_t authenMode, encryStatus;
    } modes[] = {
        {"WPA2-PSK AES", 7, 6},
        {"WPA-PSK TKIP", 4, 4},
        {"shared WEP", 1, 0},
        {"open WEP", 0, 0},
        {"open", 0, 1},
    };
    // The same fixture is reused, so each mode overwrites the previous mode's stored secrets.
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        StoreSecrets(mode.authenMode, mode.encryStatus);
        const std::string report = Report();
        // Requiring the configuration section keeps an empty report from passing the secret
        // checks.
        ASSERT_NE(report.find("SSID=\"Diag Net\""), std::string::npos) << "the configuration section is there";
        ExpectNoSecret(report);
        // The configuration is rendered without them, not merely masked afterwards.
        ExpectNoSecret(RenderSettingsWithoutSecrets(GatherSettings(api_)));
        ExpectNoSecret(DiagnosticsFileBytes(report));
    }
}

// Should a secret ever reach a trace line or the SSID, the report still
// hides it.
TEST_F(DiagnosticsTest, ASecretThatSlipsIntoTheTraceOrTheSsidIsMasked) {
    StoreSecrets(7, 6);
    TraceOut("[Zelvin] leaked %s and %s and %s\n", kPassphrase, kWepKeys[3], kRadiusKey);
    AP_CONFIG_DATA cfg = Stored();
    SetSsid(cfg, kPassphrase);
    WriteConfig(cfg);
    const std::string report = Report();
    ExpectNoSecret(report);
    // Every secret becomes exactly eight asterisks whatever its length: 18, 26 and 18 bytes here.
    // The mask therefore reveals no length.
    EXPECT_NE(report.find("[Zelvin] leaked ******** and ******** and ********"), std::string::npos);
    // The SSID equals the passphrase, so the last-guard redaction masks it inside the
    // configuration section too.
    EXPECT_NE(report.find("SSID=\"********\""), std::string::npos);
}

TEST_F(DiagnosticsTest, TheTraceSectionHoldsTheNewestLinesInOrder) {
    NVAPAPI.m_Settings.debugMode = false;
    // Twenty lines more than the ring holds, so the first twenty are overwritten.
    for (std::size_t i = 0; i < kTraceRingLines + 20; ++i) TraceOut("[Zelvin] step %u\n", static_cast<unsigned>(i));
    const auto sections = Sections(Report());
    // Building the report traces nothing of its own before it reads the ring,
    // so the section ends with the newest step.
    const auto found = sections.find("Trace (newest 300 lines, oldest first)");
    ASSERT_NE(found, sections.end());
    const std::vector<std::string>& lines = found->second;
    ASSERT_FALSE(lines.empty());
    // The last index traced is kTraceRingLines + 19, and it must be the section's final line.
    EXPECT_EQ(lines.back(), "[Zelvin] step " + std::to_string(kTraceRingLines + 19));
    std::vector<std::string> steps;
    for (const std::string& line : lines)
        if (line.rfind("[Zelvin] step ", 0) == 0) steps.push_back(line);
    ASSERT_FALSE(steps.empty());
    for (std::size_t i = 1; i < steps.size(); ++i) {
        // Each step follows its predecessor by one; a gap or reversal would show a lost or
        // reordered line.
        EXPECT_EQ(std::stoul(steps[i].substr(14)), std::stoul(steps[i - 1].substr(14)) + 1) << steps[i];
    }
    // A nonzero first step shows the oldest lines were dropped rather than the newest.
    EXPECT_NE(std::stoul(steps.front().substr(14)), 0u) << "the oldest lines are gone";
}

TEST(RedactSecrets, MasksEveryOccurrenceOfLongEnoughSecrets) {
    const struct {
        std::string text;
        std::vector<std::string> secrets;
        std::string expected;
    } cases[] = {
        {"key=abcdef; again abcdef", {"abcdef"}, "key=********; again ********"},
        {"abc is too short to hunt", {"abc"}, "abc is too short to hunt"},
        {"outer-secret-long", {"secret", "outer-secret-long"}, "********"},
        {"nothing here", {}, "nothing here"},
        {"aaaaaaaa", {"aaaa"}, "****************"},
    };
    for (const auto& c : cases) EXPECT_EQ(RedactSecrets(c.text, c.secrets), c.expected) << c.text;
}

TEST(StoredSecrets, TakesThePassphraseByItsLengthAndTheKeysAsTexts) {
    AP_CONFIG_DATA record{};
    // Nineteen bytes are copied, but PskKeyLen of 10 limits the passphrase to "passphrase".
    std::memcpy(record.AuthSecuData.PskKey, "passphrase-and-more", 19);
    record.AuthSecuData.PskKeyLen = 10;
    std::memcpy(record.AuthSecuData.RadiusKey, "radius", 6);
    std::memcpy(record.AuthSecuData.WepKey[2], "wepkey", 6);
    // WEP keys 0, 1 and 3 stay empty and are left out of the list.
    EXPECT_EQ(StoredSecrets(record), (std::vector<std::string>{"passphrase", "radius", "wepkey"}));
    record.AuthSecuData.PskKeyLen = 1000;  // the driver's word, held to the field
    // A length beyond the field is cut to the field's 64 bytes.
    EXPECT_EQ(StoredSecrets(record).front().size(), 64u);
}

TEST_F(DiagnosticsTest, SavingWritesTheReportWithAByteOrderMarkAndSaysWhere) {
    StoreSecrets(7, 6);
    const std::string path = "C:\\Users\\me\\Zelvin diagnostics 2026-12-12.txt";
    // The queued answer is the path the simulated dialog returns.
    backend_.fileDialogAnswers.push_back(path);
    SaveDiagnostics(Context(), nullptr, Options());

    ASSERT_EQ(backend_.fileDialogs.size(), 1u);
    const FileDialogRequest& request = backend_.fileDialogs[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, texts_.IDS_DIAGNOSTICS_TITLE);
    EXPECT_EQ(request.filterName, "Text files (*.txt)");
    EXPECT_EQ(request.extension, "txt");
    EXPECT_EQ(request.suggestedName, "Zelvin diagnostics 2026-12-12.txt");

    ASSERT_EQ(platform_.files.count(path), 1u);
    const std::string& bytes = platform_.files[path];
    ASSERT_GT(bytes.size(), 3u);
    // The UTF-8 byte-order mark comes first, and the report's title starts right after it.
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.substr(3, 25), "Zelvin diagnostics report");
    ExpectNoSecret(bytes);

    ASSERT_EQ(backend_.messageBoxes.size(), 1u);
    EXPECT_NE(backend_.messageBoxes[0].text.find(path), std::string::npos);
    // Only the icon bits are compared, so the button bits do not matter.
    EXPECT_EQ(backend_.messageBoxes[0].style & kMbIconMask, static_cast<unsigned>(kMbIconInformation));
}

TEST_F(DiagnosticsTest, CancelOrAFailedWriteLeavesNoFileBehind) {
    const struct {
        const char* name;
        std::optional<std::string> answer;
        bool unwritable;
        std::size_t messages;
    } cases[] = {
        {"cancelled", std::nullopt, false, 0},
        {"write fails", "Z:\\read-only\\report.txt", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files and message boxes are cleared, so each case counts only its own.
        platform_.files.clear();
        backend_.messageBoxes.clear();
        // An empty answer is what the backend returns for a cancelled dialog.
        backend_.fileDialogAnswers.push_back(c.answer);
        // Marking the path unwritable makes the platform's WriteWholeFile fail for it.
        if (c.unwritable) platform_.unwritablePaths.push_back(*c.answer);
        SaveDiagnostics(Context(), nullptr, Options());
        EXPECT_TRUE(platform_.files.empty());
        ASSERT_EQ(backend_.messageBoxes.size(), c.messages);
        // A cancelled save shows no message, so there is nothing more to check.
        if (c.messages == 0) continue;
        EXPECT_NE(backend_.messageBoxes[0].text.find(*c.answer), std::string::npos);
        EXPECT_NE(backend_.messageBoxes[0].text.find("could not be written"), std::string::npos);
        EXPECT_EQ(backend_.messageBoxes[0].style & kMbIconMask, static_cast<unsigned>(kMbIconExclamation));
    }
}

TEST(DiagnosticsFileName, CarriesTheLocalDate) {
    zelvin::MemoryPlatform platform;
    // DiagnosticsFileName reads the UTC offset from the current platform, so this test installs
    // its own.
    zelvin::SetCurrentPlatform(&platform);
    const struct {
        std::int64_t offsetSeconds;
        std::uint64_t fileTime;
        const char* expected;
    } cases[] = {
        {0, kNow, "Report 2026-12-12.txt"},
        {6 * 3600, kNow, "Report 2026-12-13.txt"},   // already the next day east of UTC
        {-19 * 3600, kNow, "Report 2026-12-11.txt"},
        {0, ~0ull, "Report.txt"},                    // a time the calendar cannot hold
    };
    for (const auto& c : cases) {
        platform.utcOffsetSeconds = c.offsetSeconds;
        EXPECT_EQ(DiagnosticsFileName("Report", c.fileTime), c.expected) << c.offsetSeconds;
    }
    // Uninstalling the platform keeps later tests from reaching this local object.
    zelvin::SetCurrentPlatform(nullptr);
}

TEST(SystemNowFileTime, CountsHundredNanosecondsSince1601) {
    // A wrong epoch or unit would land centuries away from the present.
    const auto calendar = zelvin::CalendarFromFileTime(SystemNowFileTime(), 0);
    ASSERT_TRUE(calendar.has_value());
    // The lower bound fails if the epoch or the tick unit is wrong, as the clock would read far in
    // the past.
    EXPECT_GE(calendar->year, 2025);
    EXPECT_LT(calendar->year, 2200);
}

}  // namespace
