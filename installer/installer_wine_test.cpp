// The installer end to end, inside a Wine prefix made for this run
// (installer_wine_test.sh makes it and removes it): silent installation, the
// installed program started the way the logon task starts it, an upgrade
// over a running copy, and silent uninstallation that leaves nothing behind
// but the access point's settings, unless asked to remove those too.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kHiddenTitle = L"Norvane Wireless UI";
constexpr UINT kCommandExit = 32772;
constexpr const wchar_t* kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zelvin";
// Generous: the first start of anything in a new prefix is slow, and the
// machine may be loaded. A healthy run takes a fraction of each.
constexpr DWORD kInstallMs = 180000;
constexpr DWORD kStepMs = 60000;

#if defined(_WIN64)
constexpr REGSAM kOwnView = KEY_WOW64_64KEY;
constexpr REGSAM kOtherView = KEY_WOW64_32KEY;
#else
constexpr REGSAM kOwnView = KEY_WOW64_32KEY;
constexpr REGSAM kOtherView = KEY_WOW64_64KEY;
#endif

std::wstring Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
    return length > 0 && length < std::size(value) ? std::wstring(value, length) : std::wstring();
}

fs::path KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    fs::path result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
    CoTaskMemFree(path);
    return result;
}

// Where this build's installer puts the program: "Program Files" for the
// x64 installer, "Program Files (x86)" for the x86 one on 64-bit Windows.
// A process sees the folder of its own kind under FOLDERID_ProgramFiles.
fs::path InstallFolder() { return KnownFolder(FOLDERID_ProgramFiles) / L"Zelvin"; }
fs::path ShortcutFolder() { return KnownFolder(FOLDERID_CommonPrograms) / L"Zelvin"; }
fs::path SettingsStore() { return KnownFolder(FOLDERID_LocalAppData) / L"ZelvinSimAdapter"; }

// The task store of the system's own kind: a 32-bit process on 64-bit
// Windows reaches it through Sysnative.
fs::path LogonTaskFile() {
    wchar_t windows[MAX_PATH] = {};
    GetSystemWindowsDirectoryW(windows, MAX_PATH);
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    return fs::path(windows) / (wow64 ? L"Sysnative" : L"System32") / L"Tasks" / L"Zelvin";
}

std::optional<std::wstring> UninstallValue(REGSAM view, const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return std::nullopt;
    wchar_t value[512] = {};
    DWORD bytes = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    const LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return std::wstring();
    return std::wstring(value);
}

bool UninstallKeyExists(REGSAM view) { return UninstallValue(view, L"DisplayName").has_value(); }

template <typename Predicate>
bool WaitUntil(Predicate ready, DWORD ms) {
    for (DWORD waited = 0; waited < ms; waited += 100) {
        if (ready()) return true;
        Sleep(100);
    }
    return ready();
}

// Starts a program and waits for it; its exit code, or nothing when it did
// not start or did not end in time (it is then ended).
std::optional<DWORD> RunToEnd(const fs::path& exe, const std::wstring& arguments, DWORD ms) {
    std::wstring commandLine = L"\"" + exe.wstring() + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return std::nullopt;
    CloseHandle(info.hThread);
    std::optional<DWORD> result;
    if (WaitForSingleObject(info.hProcess, ms) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        result = code;
    } else {
        TerminateProcess(info.hProcess, 99);
    }
    CloseHandle(info.hProcess);
    return result;
}

// A started program that the test ends itself.
class Started {
public:
    Started(const fs::path& exe, const std::wstring& arguments) {
        std::wstring commandLine = L"\"" + exe.wstring() + L"\" " + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        const std::wstring folder = exe.parent_path().wstring();
        if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                           &startup, &info_)) {
            CloseHandle(info_.hThread);
        }
    }
    ~Started() {
        if (!info_.hProcess) return;
        if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(info_.hProcess, 99);
        CloseHandle(info_.hProcess);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    bool Ok() const { return info_.hProcess != nullptr; }
    DWORD Id() const { return info_.dwProcessId; }
    std::optional<DWORD> WaitForExit(DWORD ms) {
        if (!info_.hProcess || WaitForSingleObject(info_.hProcess, ms) != WAIT_OBJECT_0) return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION info_ = {};
};

struct ProcessWindows {
    DWORD processId;
    HWND hidden = nullptr;
    int visible = 0;
};

BOOL CALLBACK InspectTopLevel(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<ProcessWindows*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != found->processId) return TRUE;
    wchar_t title[128] = {};
    GetWindowTextW(window, title, 128);
    if (std::wstring(title) == kHiddenTitle) found->hidden = window;
    if (IsWindowVisible(window)) ++found->visible;
    return TRUE;
}

ProcessWindows WindowsOf(DWORD processId) {
    ProcessWindows found{processId};
    EnumWindows(InspectTopLevel, reinterpret_cast<LPARAM>(&found));
    return found;
}

// "a.b.c.d" from a file's fixed version, or nothing without a version resource.
std::wstring FileVersion(const fs::path& file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<unsigned char> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || length < sizeof *info)
        return {};
    return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(info->dwFileVersionMS)) +
           L"." + std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." + std::to_wstring(LOWORD(info->dwFileVersionLS));
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class InstallerUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        setup_ = Environment(L"ZELVIN_SETUP");
        ASSERT_FALSE(setup_.empty()) << "ZELVIN_SETUP names the installer to test";
        ASSERT_TRUE(fs::exists(setup_)) << setup_;
        version_ = Environment(L"ZELVIN_VERSION");
        ASSERT_FALSE(InstallFolder().empty());
        ASSERT_FALSE(fs::exists(InstallFolder())) << "the prefix must be fresh";
    }

    void Install(const std::wstring& options) {
        ASSERT_EQ(RunToEnd(setup_, L"/S " + options, kInstallMs), std::optional<DWORD>(0)) << "installer " << options;
    }

    // The uninstaller copies itself away and runs from there, so its own
    // process ends before the work is done: wait for the result instead.
    void UninstallAndWaitForNothingLeft(const fs::path& folder, const std::wstring& options) {
        const fs::path uninstaller = folder / L"Uninstall.exe";
        ASSERT_TRUE(fs::exists(uninstaller));
        ASSERT_EQ(RunToEnd(uninstaller, L"/S " + options, kInstallMs), std::optional<DWORD>(0));
        WaitUntil([&] { return NothingLeft(folder); }, kInstallMs);
        EXPECT_FALSE(fs::exists(folder)) << "program folder left behind";
        EXPECT_FALSE(fs::exists(ShortcutFolder())) << "Start-menu folder left behind";
        EXPECT_FALSE(fs::exists(LogonTaskFile())) << "logon task left behind";
        EXPECT_FALSE(UninstallKeyExists(kOwnView)) << "uninstall key left behind";
    }

    static bool NothingLeft(const fs::path& folder) {
        return !fs::exists(folder) && !fs::exists(ShortcutFolder()) && !fs::exists(LogonTaskFile()) &&
               !UninstallKeyExists(kOwnView);
    }

    // Starts the installed program as the logon task does, and finds its
    // hidden window once start-up is over.
    HWND StartInstalledSilently(Started& program) {
        EXPECT_TRUE(program.Ok());
        HWND hidden = nullptr;
        WaitUntil([&] { return (hidden = WindowsOf(program.Id()).hidden) != nullptr; }, kStepMs);
        if (hidden) {
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(hidden, WM_NULL, 0, 0, SMTO_NORMAL, kStepMs, &ignored);
        }
        return hidden;
    }

    fs::path setup_;
    std::wstring version_;
};

TEST_F(InstallerUnderWine, InstallsRunsAndUninstallsLeavingOnlyTheAccessPointSettings) {
    Install(L"");
    const fs::path folder = InstallFolder();
    for (const wchar_t* file : {L"Zelvin.exe", L"NvAPAPI.dll", L"NvSwap.exe", L"Zelvin.ini", L"ReadMe.txt",
                                L"APCONFIGENG.chm", L"APCONFIGCHN.chm", L"Languages\\APStr0409.ini",
                                L"Languages\\APStr0404.ini", L"Uninstall.exe"}) {
        EXPECT_TRUE(fs::exists(folder / file)) << fs::path(file);
    }
    EXPECT_NE(ReadAll(folder / L"Zelvin.ini").find("DebugMode"), std::string::npos) << "the commented sample";
    EXPECT_TRUE(fs::exists(ShortcutFolder() / L"Zelvin.lnk"));
    EXPECT_TRUE(fs::exists(ShortcutFolder() / L"Uninstall Zelvin.lnk"));
    EXPECT_TRUE(fs::exists(LogonTaskFile())) << LogonTaskFile();
    // Registered in the view of the installer's own kind only.
    EXPECT_EQ(UninstallValue(kOwnView, L"DisplayName"), std::optional<std::wstring>(L"Zelvin"));
    EXPECT_EQ(UninstallValue(kOwnView, L"DisplayVersion"), std::optional<std::wstring>(version_));
    EXPECT_EQ(UninstallValue(kOwnView, L"UninstallString"),
              std::optional<std::wstring>(L"\"" + (folder / L"Uninstall.exe").wstring() + L"\""));
    EXPECT_FALSE(UninstallKeyExists(kOtherView));
    // One version throughout: the installer, the program it installed, the entry.
    EXPECT_EQ(FileVersion(setup_), version_);
    EXPECT_EQ(FileVersion(folder / L"Zelvin.exe"), version_);

    {
        Started program(folder / L"Zelvin.exe", L"-S");
        HWND hidden = StartInstalledSilently(program);
        ASSERT_NE(hidden, nullptr) << "the installed program's hidden window";
        EXPECT_EQ(WindowsOf(program.Id()).visible, 0) << "-S opens no window";
        PostMessageW(hidden, WM_COMMAND, kCommandExit, 0);
        EXPECT_EQ(program.WaitForExit(kStepMs), std::optional<DWORD>(0));
    }
    // The simulated adapter keeps the access point's configuration here; the
    // program made it when it started the access point.
    const fs::path store = SettingsStore();
    ASSERT_TRUE(fs::exists(store)) << store;

    UninstallAndWaitForNothingLeft(folder, L"");
    EXPECT_TRUE(fs::exists(store)) << "a plain uninstall keeps the access point's settings";
    EXPECT_FALSE(UninstallKeyExists(kOtherView));
}

TEST_F(InstallerUnderWine, UpgradeClosesTheRunningProgramKeepsItsFolderAndSettingsFileAndCanRemoveTheSettings) {
    // A folder of the user's choice (/D takes the rest of the line, blanks included).
    const fs::path folder = L"C:\\Apps\\Zelvin AP";
    Install(L"/D=" + folder.wstring());
    ASSERT_TRUE(fs::exists(folder / L"Zelvin.exe"));
    const fs::path ini = folder / L"Zelvin.ini";
    { std::ofstream(ini, std::ios::app) << "; kept by the user\r\n"; }

    // A second installation over a running copy, without the logon task: it
    // goes to the same folder.
    Started program(folder / L"Zelvin.exe", L"-S");
    ASSERT_NE(StartInstalledSilently(program), nullptr);
    Install(L"/NOLOGON");
    EXPECT_EQ(program.WaitForExit(kStepMs), std::optional<DWORD>(0)) << "the installer asked the program to exit";
    EXPECT_FALSE(fs::exists(InstallFolder())) << "the upgrade went to the default folder";
    EXPECT_NE(ReadAll(ini).find("; kept by the user"), std::string::npos) << "the user's settings file survives";
    EXPECT_TRUE(fs::exists(folder / L"Zelvin.exe"));
    EXPECT_FALSE(fs::exists(LogonTaskFile())) << "an upgrade without the option removes the task";

    const fs::path store = SettingsStore();
    ASSERT_TRUE(fs::exists(store)) << store;
    UninstallAndWaitForNothingLeft(folder, L"/REMOVESETTINGS");
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(store); }, kStepMs)) << "asked to, it removes the settings";
}

}  // namespace
