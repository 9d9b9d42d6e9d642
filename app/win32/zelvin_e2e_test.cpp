// The program end to end under Wine: the stage folder copied to a temporary
// folder, Zelvin.exe started on the simulated adapter, its windows found by
// title, commands posted the way the tray menu and a second start post them.
// The test plays the operating system's part where the simulation cannot:
// it posts the device-change message after changing the adapter's presence.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/win32/debugged_process.h"
#include "app/win32/tray_icon_windows.h"

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kHiddenTitle = L"Norvane Wireless UI";
constexpr const wchar_t* kSheetTitle = L"Zelvin Access Point Configuration";
constexpr UINT kCommandOpen = 32771;
constexpr UINT kCommandExit = 32772;
constexpr UINT kCommandStationMode = 32773;
// Upper bound for anything the program does in reaction to one step; a
// healthy run takes a fraction of it.
constexpr DWORD kPatienceMs = 30000;

fs::path EnvPath(const char* name) {
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}

// Polls until `ready` holds or the patience runs out.
struct WindowCount {
    DWORD processId;
    int windows = 0;
};

BOOL CALLBACK CountChild(HWND, LPARAM param) {
    ++reinterpret_cast<WindowCount*>(param)->windows;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
    auto* count = reinterpret_cast<WindowCount*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != count->processId) return TRUE;
    ++count->windows;
    EnumChildWindows(window, CountChild, param);
    return TRUE;
}

// Top-level windows of one process and all their descendants.
int CountWindowsOf(DWORD processId) {
    WindowCount count{processId};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    return count.windows;
}

template <typename Predicate>
bool WaitUntil(Predicate ready, DWORD ms = kPatienceMs) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (ready()) return true;
        Sleep(50);
    }
    return ready();
}

HWND FindTitled(const wchar_t* title) { return FindWindowW(nullptr, title); }

// A top-level window of one process with exactly this title: other Windows
// tests may show a sheet with the same caption at the same time.
HWND FindTitledOf(DWORD processId, const wchar_t* title) {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, nullptr, title)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId) return window;
    }
    return nullptr;
}

using zelvin::tray_icons::NewTrayIconWindows;
using zelvin::tray_icons::TrayIconWindows;

class ZelvinEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path stage = EnvPath("ZELVIN_STAGE_DIR");
        ASSERT_TRUE(fs::exists(stage / "Zelvin.exe")) << stage;
        folder_ = EnvPath("ZELVIN_TEST_TMP") / ("e2e_" + std::to_string(GetCurrentProcessId()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "store");
        for (const char* name : {"Zelvin.exe", "NvAPAPI.dll", "NvSwap.exe"}) fs::copy_file(stage / name, folder_ / name);
        fs::copy(stage / "Languages", folder_ / "Languages", fs::copy_options::recursive);
        WriteSettings(true);
        WriteScenario("adapter_present = 1\n");
        SetEnvironmentVariableW(L"NVAPAPI_SIM_STORE_DIR", (folder_ / "store").wstring().c_str());
        SetEnvironmentVariableW(L"NVAPAPI_SIM_SCENARIO", (folder_ / "scenario.txt").wstring().c_str());
    }

    void TearDown() override {
        for (auto& p : processes_) {
            if (!p->WaitForExit(0)) {
                HWND hidden = FindTitled(kHiddenTitle);
                if (hidden) PostMessageW(hidden, WM_COMMAND, kCommandExit, 0);
                p->WaitForExit(kPatienceMs);
            }
        }
        processes_.clear();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void WriteSettings(bool debugMode) {
        std::ofstream(folder_ / "Zelvin.ini") << "[Settings]\r\nDebugMode=" << (debugMode ? 1 : 0) << "\r\n";
    }
    void WriteScenario(const std::string& text) { std::ofstream(folder_ / "scenario.txt") << text; }

    DebuggedProcess& Launch(const std::wstring& arguments = L"") {
        processes_.push_back(
            std::make_unique<DebuggedProcess>((folder_ / "Zelvin.exe").wstring(), arguments, folder_.wstring()));
        EXPECT_TRUE(processes_.back()->Started());
        return *processes_.back();
    }

    // The hidden window of a started instance once its start-up has run: a
    // message sent to it returns only when its message loop turns.
    HWND HiddenWindowAfterStartUp() {
        HWND hidden = nullptr;
        WaitUntil([&] { return (hidden = FindTitled(kHiddenTitle)) != nullptr; });
        if (hidden) {
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(hidden, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &ignored);
        }
        return hidden;
    }

    static int CountLines(const std::vector<std::string>& lines, const std::string& wanted) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), wanted));
    }
    static int CountPrefixed(const std::vector<std::string>& lines, const std::string& prefix) {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

    fs::path folder_;
    std::vector<std::unique_ptr<DebuggedProcess>> processes_;
};

TEST_F(ZelvinEndToEnd, StartShowsTheSheetASecondStartRaisesItAndExitEndsTheProcess) {
    DebuggedProcess& first = Launch();
    HWND hidden = HiddenWindowAfterStartUp();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden));
    const DWORD id = first.Id();
    ASSERT_TRUE(WaitUntil([&] { return FindTitledOf(id, kSheetTitle) != nullptr; }));

    // The user closes the sheet; a second start asks the first to open it again.
    PostMessageW(FindTitledOf(id, kSheetTitle), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(WaitUntil([&] { return FindTitledOf(id, kSheetTitle) == nullptr; }));
    DebuggedProcess& second = Launch();
    EXPECT_EQ(second.WaitForExit(kPatienceMs), std::optional<DWORD>(0));
    EXPECT_TRUE(WaitUntil([&] { return FindTitledOf(id, kSheetTitle) != nullptr; }));
    EXPECT_EQ(FindTitled(kHiddenTitle), hidden);  // still the first instance

    PostMessageW(hidden, WM_COMMAND, kCommandExit, 0);
    EXPECT_EQ(first.WaitForExit(kPatienceMs), std::optional<DWORD>(0));
    EXPECT_EQ(FindTitledOf(id, kSheetTitle), nullptr);
    EXPECT_FALSE(fs::exists(folder_ / "NvSwap.log"));
    std::vector<std::string> lines = first.DebugLines();
    EXPECT_EQ(CountLines(lines, "[Zelvin]--> InitCard\n"), 1);
}

TEST_F(ZelvinEndToEnd, SilentStartOpensNoSheetAndTracesNothingWithDebugModeOff) {
    WriteSettings(false);
    DebuggedProcess& process = Launch(L"-s");
    HWND hidden = HiddenWindowAfterStartUp();
    ASSERT_NE(hidden, nullptr);
    const DWORD id = process.Id();
    EXPECT_EQ(FindTitledOf(id, kSheetTitle), nullptr);

    // The open command still works after a silent start.
    PostMessageW(hidden, WM_COMMAND, kCommandOpen, 0);
    EXPECT_TRUE(WaitUntil([&] { return FindTitledOf(id, kSheetTitle) != nullptr; }));

    PostMessageW(hidden, WM_COMMAND, kCommandExit, 0);
    ASSERT_TRUE(process.WaitForExit(kPatienceMs).has_value());
    EXPECT_EQ(CountPrefixed(process.DebugLines(), "[Zelvin]"), 0);
}

TEST_F(ZelvinEndToEnd, ProfileRequestThenStationModeSwitchEndsTheProcessAndStartsTheCompanion) {
    WriteScenario("adapter_present = 1\nos_generation = 10\n");
    DebuggedProcess& process = Launch(L"-S");
    HWND hidden = HiddenWindowAfterStartUp();
    ASSERT_NE(hidden, nullptr);

    // The configuration page's request after applying a new SSID.
    const char ssid[] = "NewNet";
    COPYDATASTRUCT request = {0x5A50, 6, const_cast<char*>(ssid)};
    EXPECT_EQ(SendMessageW(hidden, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&request)), TRUE);
    char tooLong[65] = {};
    std::memset(tooLong, 'x', sizeof tooLong);
    COPYDATASTRUCT refused = {0x5A50, sizeof tooLong, tooLong};  // longer than any SSID
    EXPECT_EQ(SendMessageW(hidden, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&refused)), FALSE);
    EXPECT_TRUE(WaitUntil([&] {
        return CountLines(process.DebugLines(),
                          "[Zelvin] HideDlg::CHideDlg::NVAPAPI.NVAP_SetVistaWindowsProfile(SSID = NewNet, length = 6)\n") == 1;
    }));

    PostMessageW(hidden, WM_COMMAND, kCommandStationMode, 0);
    EXPECT_EQ(process.WaitForExit(kPatienceMs), std::optional<DWORD>(0));

    fs::path log = folder_ / "NvSwap.log";
    std::string text;
    ASSERT_TRUE(WaitUntil([&] {
        std::ifstream in(log, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return text.find("\r\n") != std::string::npos;
    })) << "NvSwap.log never written";
    EXPECT_EQ(text,
              "\"NvSwap.exe\" OFF Corvella_WLAN_Utility Zelvin \"Corvella WLAN\" \"Corvella Wireless Utility\" "
              "\"USB\\VID_FFFF&PID_5A01\\SIM1000\"\r\n");
    std::vector<std::string> lines = process.DebugLines();
    EXPECT_GE(CountPrefixed(lines, "[Zelvin][NvCfg] Load dll Success: "), 1);
}

TEST_F(ZelvinEndToEnd, MissingLibraryShowsLoadDllFail) {
    fs::remove(folder_ / "NvAPAPI.dll");
    DebuggedProcess& process = Launch();
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = FindTitled(L"Load dll fail")) != nullptr; }));
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    // The full path of the library beside the executable, as Windows spells it.
    std::wstring shown = text;
    std::wstring tail = L"\\" + folder_.filename().wstring() + L"\\NvAPAPI.dll";
    EXPECT_EQ(shown.substr(1, 2), L":\\") << shown;
    ASSERT_GE(shown.size(), tail.size());
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(process.WaitForExit(kPatienceMs).has_value());
    EXPECT_EQ(FindTitled(kHiddenTitle), nullptr);
    EXPECT_EQ(CountPrefixed(process.DebugLines(), "[Zelvin][NvCfg] Load dll fail: "), 1);
}

TEST_F(ZelvinEndToEnd, UnpluggingClosesTheSheetAndReplugReinitialisesTheCard) {
    DebuggedProcess& process = Launch();
    HWND hidden = HiddenWindowAfterStartUp();
    ASSERT_NE(hidden, nullptr);
    const DWORD id = process.Id();
    ASSERT_TRUE(WaitUntil([&] { return FindTitledOf(id, kSheetTitle) != nullptr; }));

    WriteScenario("adapter_present = 0\n");
    PostMessageW(hidden, WM_DEVICECHANGE, 7 /* DBT_DEVNODES_CHANGED */, 0);
    EXPECT_TRUE(WaitUntil([&] { return FindTitledOf(id, kSheetTitle) == nullptr; }));
    EXPECT_TRUE(WaitUntil([&] {
        return CountLines(process.DebugLines(), "[Zelvin]WM_DEVICECHANGE : Set G_bDeviceRemoved = TRUE\n") >= 1;
    }));

    WriteScenario("adapter_present = 1\n");
    PostMessageW(hidden, WM_DEVICECHANGE, 7, 0);
    EXPECT_TRUE(WaitUntil([&] {
        return CountLines(process.DebugLines(), "[Zelvin] HideDlg::OnTimer : G_bDeviceRemoved = TRUE : InitCard()\n") >= 1;
    }));
    EXPECT_TRUE(WaitUntil([&] { return CountLines(process.DebugLines(), "[Zelvin]--> InitCard\n") == 2; }));
    EXPECT_EQ(FindTitledOf(id, kSheetTitle), nullptr);  // stays closed until opened again

    PostMessageW(hidden, WM_COMMAND, kCommandExit, 0);
    EXPECT_TRUE(process.WaitForExit(kPatienceMs).has_value());
}

// The icon is looked for where the shell keeps it, not taken from the
// program's word: a new icon window must appear in the notification area, a
// double click on it must reach this program (its sheet opens), and the icon
// must go when the program ends.
TEST_F(ZelvinEndToEnd, StartUpPutsAnIconIntoTheNotificationAreaThatReachesTheProgram) {
    const std::vector<HWND> before = TrayIconWindows();
    DebuggedProcess& process = Launch(L"-S");
    HWND hidden = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hidden = FindTitled(kHiddenTitle)) != nullptr; }));
    const DWORD id = process.Id();

    // A posted command is taken only by the window's own loop, which runs
    // once start-up is over (a sent message may be answered in the middle of
    // it). The shell is then given the usual patience to show the icon: a
    // tight deadline would make a loaded machine fail a sound program.
    PostMessageW(hidden, WM_COMMAND, kCommandOpen, 0);
    ASSERT_TRUE(WaitUntil([&] { return FindTitledOf(id, kSheetTitle) != nullptr; }));
    std::vector<HWND> added;
    WaitUntil([&] { return !(added = NewTrayIconWindows(before)).empty(); });
    ASSERT_FALSE(added.empty()) << "no icon in the notification area after start-up";
    PostMessageW(FindTitledOf(id, kSheetTitle), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(WaitUntil([&] { return FindTitledOf(id, kSheetTitle) == nullptr; }));

    // Other programs may add icons meanwhile: one of the new ones is ours, and
    // a double click on it opens the sheet again.
    HWND ours = nullptr;
    for (HWND icon : added) {
        PostMessageW(icon, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 4));
        if (WaitUntil([&] { return FindTitledOf(id, kSheetTitle) != nullptr; }, 5000)) {
            ours = icon;
            break;
        }
    }
    ASSERT_NE(ours, nullptr) << "no new icon relays to the program";

    PostMessageW(hidden, WM_COMMAND, kCommandExit, 0);
    EXPECT_TRUE(process.WaitForExit(kPatienceMs).has_value());
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(ours); })) << "the icon outlived the program";
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Utf16WithMark(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

// Files a user can break, all at once: the settings in UTF-16, the language
// file binary, the store far too large. The program runs on what it can read
// and on defaults for the rest, says so in its trace, and the access point
// comes up on the factory configuration.
TEST_F(ZelvinEndToEnd, BadSettingsLanguageAndStoreFilesLeaveItRunningOnDefaults) {
    std::ofstream(folder_ / "Zelvin.ini", std::ios::binary) << Utf16WithMark("[Settings]\r\nDebugMode=1\r\n");
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131) & 0xFF);
    for (const auto& entry : fs::directory_iterator(folder_ / "Languages"))
        std::ofstream(entry.path(), std::ios::binary) << binary;
    const fs::path store = folder_ / "store" / "NvAPAPI-sim-store.txt";
    std::ofstream(store, std::ios::binary) << std::string(2 * 1024 * 1024, '#');

    DebuggedProcess& process = Launch(L"-S");
    HWND hidden = HiddenWindowAfterStartUp();
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        const std::string state = ReadAll(folder_ / "scenario.txt.state");
        return state.find("ap_running=1\n") != std::string::npos &&
               state.find("running_config=stored\n") != std::string::npos;
    }));
    EXPECT_LT(fs::file_size(store), 64u * 1024) << "the store is replaced by the factory defaults";

    PostMessageW(hidden, WM_COMMAND, kCommandExit, 0);
    EXPECT_EQ(process.WaitForExit(kPatienceMs), std::optional<DWORD>(0));
    const std::vector<std::string> lines = process.DebugLines();
    auto traced = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(traced("[Zelvin]")) << "DebugMode is read from the UTF-16 settings file";
    EXPECT_TRUE(traced("is not UTF-8 or UTF-16 text"));
    EXPECT_TRUE(traced("[Zelvin] CUISTR::Load(): "));
    EXPECT_TRUE(traced("cannot be read or holds more than"));
}

TEST_F(ZelvinEndToEnd, ASettingsFileTooLargeToReadLeavesItRunningOnDefaults) {
    std::ofstream(folder_ / "Zelvin.ini", std::ios::binary)
        << "[Settings]\r\nDebugMode=1\r\n" << std::string(2 * 1024 * 1024, ';');
    DebuggedProcess& process = Launch(L"-S");
    HWND hidden = HiddenWindowAfterStartUp();
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(WaitUntil(
        [&] { return ReadAll(folder_ / "scenario.txt.state").find("ap_running=1\n") != std::string::npos; }));
    PostMessageW(hidden, WM_COMMAND, kCommandExit, 0);
    EXPECT_EQ(process.WaitForExit(kPatienceMs), std::optional<DWORD>(0));
    // Not read, so DebugMode keeps its default: off.
    EXPECT_EQ(CountPrefixed(process.DebugLines(), "[Zelvin]"), 0);
}

// Wine reports no handle or GDI counts for another process (they read 0), so
// what is measured is what it does report: the windows the process owns. A
// sheet hidden instead of destroyed, or a page left behind, shows up here.
TEST_F(ZelvinEndToEnd, OpeningAndClosingTheSheetAgainAndAgainLeavesNoWindowsBehind) {
    DebuggedProcess& process = Launch(L"-S");
    HWND hidden = HiddenWindowAfterStartUp();
    ASSERT_NE(hidden, nullptr);
    const DWORD id = process.Id();
    auto cycle = [&] {
        PostMessageW(hidden, WM_COMMAND, kCommandOpen, 0);
        ASSERT_TRUE(WaitUntil([&] { return FindTitledOf(id, kSheetTitle) != nullptr; }));
        PostMessageW(FindTitledOf(id, kSheetTitle), WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(WaitUntil([&] { return FindTitledOf(id, kSheetTitle) == nullptr; }));
    };
    cycle();  // first-use allocations settle
    int settled = CountWindowsOf(id);
    for (int i = 0; i < 6; ++i) cycle();
    EXPECT_EQ(CountWindowsOf(id), settled);
    EXPECT_GT(settled, 0);  // the hidden window at least: the count is real

    PostMessageW(hidden, WM_COMMAND, kCommandExit, 0);
    EXPECT_TRUE(process.WaitForExit(kPatienceMs).has_value());
}


// The sheet's Help button (the standard sheet button 9) is there exactly when
// the help file it would open is in the program's folder. Generation code 10
// asks for the English file whatever the system's language.
TEST_F(ZelvinEndToEnd, TheHelpButtonShowsOnlyWhenItsHelpFileIsBesideTheProgram) {
    const fs::path stage = EnvPath("ZELVIN_STAGE_DIR");
    struct Case {
        const char* what;
        std::vector<const char*> helpFiles;
        bool shown;
    };
    const Case cases[] = {
        {"no help file", {}, false},
        {"the English help file", {"APCONFIGENG.chm"}, true},
        {"only the Chinese file, where the English one is wanted", {"APCONFIGCHN.chm"}, false},
    };
    WriteScenario("adapter_present = 1\nos_generation = 10\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"APCONFIGENG.chm", "APCONFIGCHN.chm"}) fs::remove(folder_ / name);
        for (const char* name : c.helpFiles) {
            ASSERT_TRUE(fs::exists(stage / name)) << "the build stages " << name;
            fs::copy_file(stage / name, folder_ / name);
        }
        DebuggedProcess& process = Launch();
        HWND hidden = HiddenWindowAfterStartUp();
        ASSERT_NE(hidden, nullptr);
        const DWORD id = process.Id();
        HWND sheet = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (sheet = FindTitledOf(id, kSheetTitle)) != nullptr; }));
        HWND help = GetDlgItem(sheet, 9);
        ASSERT_NE(help, nullptr) << "the sheet has its standard Help button";
        EXPECT_EQ(IsWindowVisible(help) != FALSE, c.shown);
        if (c.shown) {
            // Shown means seen: the sheet ends below the button.
            RECT button = {}, frame = {};
            GetWindowRect(help, &button);
            GetWindowRect(sheet, &frame);
            EXPECT_LE(button.bottom, frame.bottom);
            EXPECT_TRUE(IsWindowEnabled(help));
        }
        PostMessageW(hidden, WM_COMMAND, kCommandExit, 0);
        ASSERT_EQ(process.WaitForExit(kPatienceMs), std::optional<DWORD>(0));
    }
}

// The program's manifest, as Windows reads it from the built executable: it
// asks for administrator rights (it drives the adapter) and keeps common
// controls 6 and per-monitor DPI awareness. The manifest the test programs
// share keeps the same settings without asking for rights.
std::string ManifestOf(const fs::path& exe) {
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return {};
    std::string text;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const DWORD size = SizeofResource(module, found);
        HGLOBAL loaded = LoadResource(module, found);
        if (const void* bytes = loaded ? LockResource(loaded) : nullptr) text.assign(static_cast<const char*>(bytes), size);
    }
    FreeLibrary(module);
    return text;
}

// The whole start tag of the element that holds `marker`, or nothing.
std::string ElementHolding(const std::string& xml, const std::string& marker) {
    const std::size_t at = xml.find(marker);
    if (at == std::string::npos) return {};
    const std::size_t open = xml.rfind('<', at);
    const std::size_t close = xml.find('>', at);
    return open == std::string::npos || close == std::string::npos ? std::string() : xml.substr(open, close - open + 1);
}

TEST(ZelvinManifest, TheProgramAsksForAdministratorRightsAndKeepsCommonControlsAndDpiAwareness) {
    const fs::path stage = EnvPath("ZELVIN_STAGE_DIR");
    const fs::path source = EnvPath("ZELVIN_SOURCE_DIR");
    struct Case {
        const char* what;
        std::string manifest;
        bool elevated;
    };
    const Case cases[] = {
        {"Zelvin.exe", ManifestOf(stage / "Zelvin.exe"), true},
        {"the test programs' manifest", ReadAll(source / "resources" / "zelvin.manifest"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& xml = c.manifest;
        ASSERT_FALSE(xml.empty());
        const std::string controls = ElementHolding(xml, "\"Microsoft.Windows.Common-Controls\"");
        EXPECT_NE(controls.find("version=\"6.0.0.0\""), std::string::npos) << controls;
        EXPECT_NE(controls.find("publicKeyToken=\"6595b64144ccf1df\""), std::string::npos) << controls;
        const std::size_t dpi = xml.find("<dpiAwareness");
        ASSERT_NE(dpi, std::string::npos);
        EXPECT_EQ(xml.compare(xml.find('>', dpi) + 1, 12, "PerMonitorV2"), 0) << xml.substr(dpi, 120);

        const std::string level = ElementHolding(xml, "<requestedExecutionLevel");
        if (!c.elevated) {
            EXPECT_EQ(level, "") << "test programs must start without asking for rights";
            continue;
        }
        EXPECT_NE(level.find("level=\"requireAdministrator\""), std::string::npos) << level;
        EXPECT_NE(level.find("uiAccess=\"false\""), std::string::npos) << level;
        // Inside the assembly, once: a second request or one after the end is ignored.
        EXPECT_LT(xml.find("<trustInfo"), xml.find("</assembly>"));
        EXPECT_EQ(xml.find("<trustInfo", xml.find("<trustInfo") + 1), std::string::npos);
    }
}

// --- The sheet's lists, read from outside the program --------------------------

constexpr UINT kSheetSetCurrentPage = WM_USER + 101;  // PSM_SETCURSEL
constexpr int kAccessControlTab = 1;
constexpr int kStationsTab = 2;
constexpr int kEventLogTab = 3;
constexpr int kListViewId = 1001;        // the station list's and the event log's list
constexpr int kBlockButtonId = 1002;     // "Block This Device"
constexpr int kAccessListBoxId = 1007;   // the access control page's address list

struct ControlSearch {
    int id;
    HWND found = nullptr;
};

BOOL CALLBACK MatchVisibleControl(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<ControlSearch*>(param);
    if (GetDlgCtrlID(window) == search->id && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The control with this id on the page in front (the others are hidden).
HWND VisibleControl(HWND sheet, int id) {
    ControlSearch search{id};
    EnumChildWindows(sheet, MatchVisibleControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Memory inside the program, for the list view messages whose pointers the
// system does not carry from one process to another.
class RemoteBuffer {
public:
    RemoteBuffer(DWORD processId, std::size_t bytes) : bytes_(bytes) {
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
        if (process_) address_ = VirtualAllocEx(process_, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool Ok() const { return address_ != nullptr; }
    char* At(std::size_t offset) const { return static_cast<char*>(address_) + offset; }
    bool Write(std::size_t offset, const void* data, std::size_t size) {
        return offset + size <= bytes_ && WriteProcessMemory(process_, At(offset), data, size, nullptr);
    }
    bool Read(std::size_t offset, void* data, std::size_t size) {
        return offset + size <= bytes_ && ReadProcessMemory(process_, At(offset), data, size, nullptr);
    }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    std::size_t bytes_;
};

// One cell of a list view in the program; empty when it cannot be read.
std::string ListViewCell(DWORD processId, HWND list, int row, int column) {
    constexpr int kChars = 512;
    RemoteBuffer remote(processId, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    if (!remote.Ok()) return {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(remote.At(sizeof item));
    item.cchTextMax = kChars;
    if (!remote.Write(0, &item, sizeof item)) return {};
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.At(0)));
    std::wstring text(kChars, L'\0');
    if (!remote.Read(sizeof item, text.data(), kChars * sizeof(wchar_t))) return {};
    text.resize(wcsnlen(text.c_str(), kChars));
    std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(std::strlen(utf8.c_str()));
    return utf8;
}

std::vector<std::string> ListViewColumn(DWORD processId, HWND list, int column) {
    std::vector<std::string> cells;
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) cells.push_back(ListViewCell(processId, list, row, column));
    return cells;
}

bool SelectListViewRow(DWORD processId, HWND list, int row) {
    RemoteBuffer remote(processId, sizeof(LVITEMW));
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    return remote.Ok() && remote.Write(0, &item, sizeof item) &&
           SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.At(0)));
}

std::vector<std::string> ListBoxTexts(HWND list) {
    std::vector<std::string> texts;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 255) SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        std::string ascii;  // addresses are ASCII
        for (const wchar_t* c = text; *c != L'\0'; ++c) ascii += static_cast<char>(*c < 0x80 ? *c : '?');
        texts.push_back(ascii);
    }
    return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

// The adapter pulled and plugged back: once the access point runs again, the
// event log page lists when and why it came back, and for how long it was down.
TEST_F(ZelvinEndToEnd, PullingAndRepluggingTheAdapterShowsTheRecoveryOnTheEventLogPage) {
    DebuggedProcess& process = Launch(L"-S");
    HWND hidden = HiddenWindowAfterStartUp();
    ASSERT_NE(hidden, nullptr);
    const DWORD id = process.Id();
    // A tick that finds the access point running.
    ASSERT_TRUE(WaitUntil([&] { return CountPrefixed(process.DebugLines(), "[Zelvin] SetOidFromReg(): NVAP_SetConfigData()") >= 1; }));
    Sleep(2500);

    WriteScenario("adapter_present = 0\n");
    PostMessageW(hidden, WM_DEVICECHANGE, 7 /* DBT_DEVNODES_CHANGED */, 0);
    ASSERT_TRUE(WaitUntil([&] {
        return CountLines(process.DebugLines(), "[Zelvin]WM_DEVICECHANGE : Set G_bDeviceRemoved = TRUE\n") >= 1;
    }));
    Sleep(3000);
    WriteScenario("adapter_present = 1\n");
    PostMessageW(hidden, WM_DEVICECHANGE, 7, 0);
    ASSERT_TRUE(WaitUntil([&] { return CountPrefixed(process.DebugLines(), "[Zelvin] HideDlg: access point restored (reason 0, down ") == 1; }));

    PostMessageW(hidden, WM_COMMAND, kCommandOpen, 0);
    HWND sheet = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (sheet = FindTitledOf(id, kSheetTitle)) != nullptr; }));
    SendMessageW(sheet, kSheetSetCurrentPage, kEventLogTab, 0);
    const std::string wanted = "Access point restored after the adapter returned (down ";
    std::vector<std::string> messages;
    EXPECT_TRUE(WaitUntil([&] {
        HWND list = VisibleControl(sheet, kListViewId);
        messages = list ? ListViewColumn(id, list, 1) : std::vector<std::string>{};
        return std::count_if(messages.begin(), messages.end(), [&](const std::string& m) { return m.rfind(wanted, 0) == 0; }) == 1;
    })) << "the event log lists " << messages.size() << " rows, none or several of them the recovery";
    for (const std::string& m : messages) {
        if (m.rfind(wanted, 0) == 0) {
            EXPECT_EQ(m.substr(m.size() - 3), " s)") << m;
        }
    }

    PostMessageW(hidden, WM_COMMAND, kCommandExit, 0);
    EXPECT_TRUE(process.WaitForExit(kPatienceMs).has_value());
}

// An associated station blocked with the station list's button: its row
// goes, the access control page lists it under the reject policy, and it is
// still listed after the program starts again.
TEST_F(ZelvinEndToEnd, BlockingAStationFromTheStationListMovesItToTheAccessControlPage) {
    WriteScenario("adapter_present = 1\nseed = 7\nstation_arrivals_per_minute = 600\nstation_stay_seconds = 3600\n");
    DebuggedProcess& process = Launch();
    HWND hidden = HiddenWindowAfterStartUp();
    ASSERT_NE(hidden, nullptr);
    const DWORD id = process.Id();
    HWND sheet = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (sheet = FindTitledOf(id, kSheetTitle)) != nullptr; }));
    SendMessageW(sheet, kSheetSetCurrentPage, kStationsTab, 0);
    HWND list = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        list = VisibleControl(sheet, kListViewId);
        return list != nullptr && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) >= 3;
    }));
    const std::string station = ListViewCell(id, list, 1, 0);
    ASSERT_EQ(station.size(), 17u) << station;
    ASSERT_TRUE(SelectListViewRow(id, list, 1));
    HWND block = VisibleControl(sheet, kBlockButtonId);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(block) != FALSE; }));
    SendMessageW(block, BM_CLICK, 0, 0);

    EXPECT_TRUE(WaitUntil([&] { return !Contains(ListViewColumn(id, list, 0), station); }));
    Sleep(2500);  // the next refresh, too
    EXPECT_FALSE(Contains(ListViewColumn(id, list, 0), station));

    SendMessageW(sheet, kSheetSetCurrentPage, kAccessControlTab, 0);
    std::vector<std::string> entries;
    EXPECT_TRUE(WaitUntil([&] {
        HWND addresses = VisibleControl(sheet, kAccessListBoxId);
        entries = addresses ? ListBoxTexts(addresses) : std::vector<std::string>{};
        return entries == std::vector<std::string>{station};
    })) << entries.size() << " entries, the first \"" << (entries.empty() ? "" : entries[0]) << "\", not " << station;

    PostMessageW(hidden, WM_COMMAND, kCommandExit, 0);
    ASSERT_TRUE(process.WaitForExit(kPatienceMs).has_value());

    DebuggedProcess& again = Launch();
    ASSERT_NE(HiddenWindowAfterStartUp(), nullptr);
    const DWORD secondId = again.Id();
    ASSERT_TRUE(WaitUntil([&] { return (sheet = FindTitledOf(secondId, kSheetTitle)) != nullptr; }));
    SendMessageW(sheet, kSheetSetCurrentPage, kAccessControlTab, 0);
    EXPECT_TRUE(WaitUntil([&] {
        HWND addresses = VisibleControl(sheet, kAccessListBoxId);
        return addresses != nullptr && ListBoxTexts(addresses) == std::vector<std::string>{station};
    })) << "blocked after a restart";
    PostMessageW(FindTitled(kHiddenTitle), WM_COMMAND, kCommandExit, 0);
    EXPECT_TRUE(again.WaitForExit(kPatienceMs).has_value());
}

}  // namespace
