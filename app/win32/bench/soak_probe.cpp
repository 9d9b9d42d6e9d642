// Soak run of the real program: Zelvin.exe on the simulated adapter, put
// through cycles of the faults an access point has to survive, mixed in a
// seeded random order, some of them while the configuration sheet is open:
//   unplug    the adapter pulled out and plugged back in
//   sleep     suspend and resume (the driver may lose its state meanwhile)
//   late      the driver not ready for a few polls after it was initialised,
//             after a re-plug or after a resume
//   lost      the driver loses its running configuration
//   radio     the radio switched off and on again
// The faults are played through the simulated adapter's scenario file and the
// system messages the operating system would send. After each cycle the
// adapter's own state report (the scenario file's name plus ".state") must
// show that the access point runs on the stored configuration and access
// control, pushed again where the fault took them away. Each cycle also
// samples the program's memory and its count of windows (with the sheet
// closed, so like is compared with like).
//
// Usage: soak_probe [cycles] [seed]   (defaults 200 and 1)
//        soak_probe --churn <minutes>  the growth run: station churn with the
//                                      sheet open on the station list, memory,
//                                      GDI and USER objects and windows sampled
//                                      every minute; fails on growth beyond noise
// Needs ZELVIN_STAGE_DIR (the stage folder) and ZELVIN_TEST_TMP (a folder for
// the run's copy). Prints the figures; exits 1 on a missed recovery, a crash
// or a hang.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/win32/debugged_process.h"
#include "core/nvap_entry_points.h"

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kHiddenTitle = L"Norvane Wireless UI";
constexpr const wchar_t* kSheetTitle = L"Zelvin Access Point Configuration";
constexpr UINT kCommandOpen = 32771;
constexpr UINT kCommandExit = 32772;
constexpr WPARAM kDevNodesChanged = 7;
constexpr WPARAM kSuspend = 4;           // PBT_APMSUSPEND
constexpr WPARAM kResumeAutomatic = 18;  // PBT_APMRESUMEAUTOMATIC
// The stored configuration and access list the run checks for.
constexpr const char kSsid[] = "SoakNet";
constexpr const char kAccessList[] = "0011223344AA\0" "02AABBCCDDEE\0";
// Longest a recovery may take: the slowest path is a re-plug (two watchdog
// ticks of 2 s) followed by four driver polls of 1 s; a loaded machine gets
// ample room on top.
constexpr DWORD kRecoveryPatienceMs = 30000;
constexpr DWORD kStepPatienceMs = 15000;

double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

fs::path EnvPath(const char* name) {
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}

template <typename Predicate>
bool WaitUntil(Predicate ready, DWORD ms) {
    const double end = NowMs() + ms;
    while (NowMs() < end) {
        if (ready()) return true;
        Sleep(20);
    }
    return ready();
}

// The text file written whole, then moved over the old one, so the library
// never reads half of it.
// The replacement fails while the library has the file open to read it:
// it is tried again until it succeeds.
void WriteWhole(const fs::path& path, const std::string& text) {
    const fs::path temp = path.wstring() + L".new";
    std::ofstream(temp, std::ios::binary) << text;
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return;
        Sleep(10);
    }
    std::fprintf(stderr, "cannot replace %ls\n", path.c_str());
}

std::string ReadShared(const fs::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    char buffer[1024];
    DWORD got = 0;
    std::string text;
    if (ReadFile(file, buffer, sizeof buffer, &got, nullptr)) text.assign(buffer, got);
    CloseHandle(file);
    return text;
}

// --- The simulated adapter: its scenario and its state report ---------------

struct Scenario {
    bool present = true;
    int notReadyPolls = 0;
    int drops = 0;
    bool radioOn = true;
    // Station churn for the growth run; 0 keeps the adapter's default.
    int arrivalsPerMinute = 0;
    int staySeconds = 0;

    std::string Text() const {
        std::ostringstream out;
        if (arrivalsPerMinute > 0) {
            out << "station_arrivals_per_minute = " << arrivalsPerMinute << "\n"
                << "station_stay_seconds = " << staySeconds << "\n";
        }
        out << "seed = 1\n"
            << "adapter_present = " << (present ? 1 : 0) << "\n"
            << "driver_not_ready_polls = " << notReadyPolls << "\n"
            << "drop_running_config = " << drops << "\n"
            << "radio = " << (radioOn ? "on" : "off") << "\n";
        return out.str();
    }
};

struct AdapterState {
    bool valid = false;
    int configPushes = 0;
    int aclPushes = 0;
    bool running = false;
    std::string runningConfig;  // stored, other or none
    std::string accessControl;  // stored or other

    bool RunsOnTheStoredConfiguration() const {
        return valid && running && runningConfig == "stored" && accessControl == "stored";
    }
};

AdapterState ParseState(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    AdapterState state;
    if (!values.count("config_pushes") || !values.count("access_control")) return state;
    state.valid = true;
    state.configPushes = std::atoi(values["config_pushes"].c_str());
    state.aclPushes = std::atoi(values["acl_pushes"].c_str());
    state.running = values["ap_running"] == "1";
    state.runningConfig = values["running_config"];
    state.accessControl = values["access_control"];
    return state;
}

template <typename Function>
Function Export(HMODULE dll, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

// The store the run starts from: a configuration of its own and an access
// list under the allow policy, written through the library itself.
bool SeedStore(const fs::path& library) {
    HMODULE dll = LoadLibraryW(library.c_str());
    if (!dll) return false;
    auto read = Export<int(NVAP_CALL*)(AP_CONFIG_DATA*)>(dll, "NVAP_ReadConfigData");
    auto write = Export<int(NVAP_CALL*)(AP_CONFIG_DATA, AP_CONFIG_EXT)>(dll, "NVAP_WriteandSetConfigData");
    auto policy = Export<int(NVAP_CALL*)(int)>(dll, "NVAP_WriteAccessPolicy");
    auto list = Export<int(NVAP_CALL*)(const char*, int)>(dll, "NVAP_WriteAccessList");
    bool ok = read && write && policy && list;
    if (ok) {
        AP_CONFIG_DATA config{};
        read(&config);
        // The watchdog notices a lost configuration by its authentication
        // mode, so the stored one must not be open.
        ok = config.AuthSecuData.AuthenMode != 0;
        std::memset(config.Ssid, 0, sizeof config.Ssid);
        std::memcpy(config.Ssid, kSsid, sizeof kSsid - 1);
        config.SsidLength = sizeof kSsid - 1;
        ok = ok && write(config, AP_CONFIG_EXT{}) == 1 && policy(1) == 1 &&
             list(kAccessList, static_cast<int>(sizeof kAccessList)) == 1;
    }
    FreeLibrary(dll);
    return ok;
}

// --- The program's windows and memory ---------------------------------------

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

int CountWindowsOf(DWORD processId) {
    WindowCount count{processId};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    return count.windows;
}

HWND FindTitledOf(DWORD processId, const wchar_t* title) {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, nullptr, title)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId) return window;
    }
    return nullptr;
}

struct Sample {
    size_t privateKiB = 0;
    size_t workingSetKiB = 0;
    int windows = 0;
    // The system's counts of the process's GDI and USER objects; Wine may
    // report none (0), the windows then stand for them.
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
};

// Growth within noise: at most `percent` above the start and `absolute` more.
bool Flat(double start, double end, double percent, double absolute) {
    return end <= start * (1.0 + percent / 100.0) + absolute;
}

// --- The run ------------------------------------------------------------------

enum class Fault { Unplug, Sleep, Late, Lost, Radio };
constexpr const char* kFaultNames[] = {"unplug", "sleep", "late", "lost", "radio"};

struct FaultFigures {
    int cycles = 0;
    int recovered = 0;
    int missed = 0;
    double longestMs = 0;
    double totalMs = 0;
};

class Soak {
public:
    Soak(fs::path folder, unsigned seed) : folder_(std::move(folder)), random_(seed) {}

    bool Prepare(const fs::path& stage);
    bool Start();
    // One cycle of `fault`; false when the program is gone or hangs.
    bool Cycle(Fault fault);
    bool Stop();
    void Print(int cyclesAsked) const;
    bool Passed() const { return missed_ == 0 && crashes_ == 0; }
    void RemoveFolder() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    Fault NextFault() { return static_cast<Fault>(std::uniform_int_distribution<int>(0, 4)(random_)); }
    // The growth run: station churn for `minutes` with the sheet open on the
    // station list, sampled every minute. False when the program dies or
    // grows beyond noise.
    bool Churn(int minutes);

private:
    fs::path StatePath() const { return folder_ / "scenario.txt.state"; }
    AdapterState State() const { return ParseState(ReadShared(StatePath())); }
    void Play() {
        WriteWhole(folder_ / "scenario.txt", scenario_.Text());
        if (process_) Note("scenario: " + OneLine(scenario_.Text()));
    }
    void Post(UINT message, WPARAM wParam) {
        PostMessageW(hidden_, message, wParam, 0);
        Note("posted message 0x" + Hex(message) + " " + Hex(static_cast<unsigned>(wParam)));
    }
    static std::string OneLine(std::string text) {
        std::replace(text.begin(), text.end(), '\n', ';');
        return text;
    }
    static std::string Hex(unsigned value) {
        char text[16];
        std::snprintf(text, sizeof text, "%X", value);
        return text;
    }
    int PauseMs(int highest) { return std::uniform_int_distribution<int>(0, highest)(random_); }
    bool Chance(int inN) { return std::uniform_int_distribution<int>(1, inN)(random_) == 1; }

    bool Alive();
    bool OpenSheet();
    bool CloseSheet();
    void Unplug();
    void Replug();
    // Waits for the access point to run on the stored configuration again,
    // pushed anew when `pushed`; counts the recovery and its time.
    void AwaitRecovery(Fault fault, const AdapterState& before, bool pushed, double since);
    Sample Measure();
    void ReportMiss(Fault fault);

    // The run's own steps, each at the count of program trace lines seen
    // then, so a miss can be read against the program's trace.
    void Note(const std::string& step) { notes_.emplace_back(process_->DebugLines().size(), step); }

    fs::path folder_;
    std::vector<std::pair<size_t, std::string>> notes_;
    std::mt19937 random_;
    Scenario scenario_;
    std::unique_ptr<DebuggedProcess> process_;
    HANDLE handle_ = nullptr;
    HWND hidden_ = nullptr;
    FaultFigures figures_[5];
    int cyclesRun_ = 0;
    int withSheet_ = 0;
    int missed_ = 0;
    int crashes_ = 0;
    std::string crashText_;
    Sample first_, last_;
    std::vector<Sample> samples_;
};

bool Soak::Prepare(const fs::path& stage) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    fs::create_directories(folder_ / "store");
    for (const char* name : {"Zelvin.exe", "NvAPAPI.dll", "NvSwap.exe"}) fs::copy_file(stage / name, folder_ / name);
    fs::copy(stage / "Languages", folder_ / "Languages", fs::copy_options::recursive);
    std::ofstream(folder_ / "Zelvin.ini") << "[Settings]\r\nDebugMode=1\r\n";
    SetEnvironmentVariableW(L"NVAPAPI_SIM_STORE_DIR", (folder_ / "store").wstring().c_str());
    // The store is seeded before the scenario is named, so the seeding
    // process writes no state report of its own.
    SetEnvironmentVariableW(L"NVAPAPI_SIM_SCENARIO", nullptr);
    if (!SeedStore(folder_ / "NvAPAPI.dll")) {
        std::fprintf(stderr, "the store could not be seeded\n");
        return false;
    }
    Play();
    SetEnvironmentVariableW(L"NVAPAPI_SIM_SCENARIO", (folder_ / "scenario.txt").wstring().c_str());
    return true;
}

bool Soak::Start() {
    process_ = std::make_unique<DebuggedProcess>((folder_ / "Zelvin.exe").wstring(), L"-S", folder_.wstring());
    if (!process_->Started()) return false;
    const DWORD id = process_->Id();
    handle_ = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    if (!WaitUntil([&] { return (hidden_ = FindTitledOf(id, kHiddenTitle)) != nullptr; }, kStepPatienceMs * 4)) {
        std::fprintf(stderr, "the program's hidden window never appeared\n");
        return false;
    }
    if (!Alive()) return false;
    if (!WaitUntil([&] { return State().RunsOnTheStoredConfiguration(); }, kRecoveryPatienceMs)) {
        std::fprintf(stderr, "the access point never ran on the stored configuration after start-up\n");
        return false;
    }
    // First-use allocations of the sheet settle before the first sample.
    if (!OpenSheet() || !CloseSheet()) return false;
    first_ = last_ = Measure();
    return true;
}

bool Soak::Alive() {
    if (process_->WaitForExit(0).has_value()) {
        ++crashes_;
        char text[96];
        std::snprintf(text, sizeof text, "the program ended with code 0x%08lX",
                      static_cast<unsigned long>(*process_->WaitForExit(0)));
        crashText_ = text;
        return false;
    }
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(hidden_, WM_NULL, 0, 0, SMTO_NORMAL, kRecoveryPatienceMs, &ignored)) {
        ++crashes_;
        crashText_ = "the program stopped answering messages";
        return false;
    }
    return true;
}

bool Soak::OpenSheet() {
    const DWORD id = process_->Id();
    Post(WM_COMMAND, kCommandOpen);
    return WaitUntil([&] { return FindTitledOf(id, kSheetTitle) != nullptr; }, kStepPatienceMs);
}

bool Soak::CloseSheet() {
    const DWORD id = process_->Id();
    if (HWND sheet = FindTitledOf(id, kSheetTitle)) PostMessageW(sheet, WM_SYSCOMMAND, SC_CLOSE, 0);
    return WaitUntil([&] { return FindTitledOf(id, kSheetTitle) == nullptr; }, kStepPatienceMs);
}

void Soak::Unplug() {
    scenario_.present = false;
    Play();
    Post(WM_DEVICECHANGE, kDevNodesChanged);
    // The program has seen the adapter go once the library has (its
    // device-change handler asks it); only then may it come back.
    if (!WaitUntil([&] { return !State().running; }, kStepPatienceMs))
        std::fprintf(stderr, "cycle %d: the adapter never reported its removal\n", cyclesRun_);
    Note("the adapter reports its removal: " + OneLine(ReadShared(StatePath())));
}

void Soak::Replug() {
    scenario_.present = true;
    Play();
    Post(WM_DEVICECHANGE, kDevNodesChanged);
}

Sample Soak::Measure() {
    Sample sample;
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(handle_, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
        sample.privateKiB = memory.PagefileUsage / 1024;
        sample.workingSetKiB = memory.WorkingSetSize / 1024;
    }
    sample.windows = CountWindowsOf(process_->Id());
    sample.gdiObjects = GetGuiResources(handle_, GR_GDIOBJECTS);
    sample.userObjects = GetGuiResources(handle_, GR_USEROBJECTS);
    return sample;
}

bool Soak::Churn(int minutes) {
    // Stations come every two seconds and stay half a minute on average:
    // the list is rebuilt every refresh with rows coming and going.
    scenario_.arrivalsPerMinute = 30;
    scenario_.staySeconds = 30;
    Play();
    if (!OpenSheet()) {
        std::fprintf(stderr, "the sheet did not open\n");
        return false;
    }
    // The station list is the sheet's third page.
    HWND sheet = FindTitledOf(process_->Id(), kSheetTitle);
    SendMessageW(sheet, PSM_SETCURSEL, 2, 0);
    // The list fills and the first refreshes settle before the first sample.
    Sleep(30000);
    std::vector<Sample> samples{Measure()};
    std::printf("%7s %12s %14s %8s %8s %8s\n", "minute", "private KiB", "working set", "GDI", "USER", "windows");
    auto print = [](int minute, const Sample& x) {
        std::printf("%7d %12zu %14zu %8lu %8lu %8d\n", minute, x.privateKiB, x.workingSetKiB,
                    static_cast<unsigned long>(x.gdiObjects), static_cast<unsigned long>(x.userObjects), x.windows);
        std::fflush(stdout);
    };
    print(0, samples.back());
    for (int minute = 1; minute <= minutes; ++minute) {
        Sleep(60000);
        if (!Alive()) {
            std::fprintf(stderr, "%s\n", crashText_.c_str());
            return false;
        }
        samples.push_back(Measure());
        print(minute, samples.back());
    }
    const Sample& start = samples.front();
    const Sample& end = samples.back();
    // The noise of a heap that settles: 10 % and 2 MiB of memory, 10 % and
    // 10 objects, and the windows exactly.
    struct Figure {
        const char* name;
        double start, end, percent, absolute;
    };
    const Figure figures[] = {
        {"private memory", static_cast<double>(start.privateKiB), static_cast<double>(end.privateKiB), 10, 2048},
        {"working set", static_cast<double>(start.workingSetKiB), static_cast<double>(end.workingSetKiB), 10, 2048},
        {"GDI objects", static_cast<double>(start.gdiObjects), static_cast<double>(end.gdiObjects), 10, 10},
        {"USER objects", static_cast<double>(start.userObjects), static_cast<double>(end.userObjects), 10, 10},
        {"windows", static_cast<double>(start.windows), static_cast<double>(end.windows), 0, 0},
    };
    bool flat = true;
    for (const Figure& f : figures) {
        const bool ok = Flat(f.start, f.end, f.percent, f.absolute);
        flat = flat && ok;
        std::printf("%-16s start %.0f, end %.0f: %s\n", f.name, f.start, f.end, ok ? "flat" : "GROWS");
    }
    CloseSheet();
    return flat;
}

void Soak::ReportMiss(Fault fault) {
    std::fprintf(stderr, "cycle %d (%s): no recovery within %lu ms; the adapter reports: %s\n", cyclesRun_,
                 kFaultNames[static_cast<int>(fault)], static_cast<unsigned long>(kRecoveryPatienceMs),
                 ReadShared(StatePath()).c_str());
    const std::vector<std::string> lines = process_->DebugLines();
    const size_t from = lines.size() > 25 ? lines.size() - 25 : 0;
    std::fprintf(stderr, "last trace lines:\n");
    for (size_t i = from; i < lines.size(); ++i) std::fprintf(stderr, "  %s", lines[i].c_str());
    // The whole trace with the run's steps between its lines.
    std::ofstream trace(folder_ / "trace.txt", std::ios::binary);
    size_t note = 0;
    for (size_t i = 0; i <= lines.size(); ++i) {
        for (; note < notes_.size() && notes_[note].first == i; ++note) trace << "#### " << notes_[note].second << "\n";
        if (i < lines.size()) trace << lines[i];
    }
    std::fprintf(stderr, "the whole trace with the run's steps: %ls\n", (folder_ / "trace.txt").c_str());
}

void Soak::AwaitRecovery(Fault fault, const AdapterState& before, bool pushed, double since) {
    FaultFigures& figures = figures_[static_cast<int>(fault)];
    AdapterState seen;
    const bool back = WaitUntil(
        [&] {
            seen = State();
            if (!seen.RunsOnTheStoredConfiguration()) return false;
            return !pushed || (seen.configPushes > before.configPushes && seen.aclPushes > before.aclPushes);
        },
        kRecoveryPatienceMs);
    if (!back) {
        ++figures.missed;
        ++missed_;
        ReportMiss(fault);
        return;
    }
    const double took = NowMs() - since;
    ++figures.recovered;
    figures.totalMs += took;
    figures.longestMs = std::max(figures.longestMs, took);
}

bool Soak::Cycle(Fault fault) {
    ++cyclesRun_;
    Note("cycle " + std::to_string(cyclesRun_) + ": " + kFaultNames[static_cast<int>(fault)]);
    ++figures_[static_cast<int>(fault)].cycles;
    // The sheet cannot be opened while the adapter is out, so it is opened
    // before the fault, as a user would have it open.
    if (Chance(3)) {
        ++withSheet_;
        OpenSheet();
    }
    const AdapterState before = State();
    double since = 0;
    bool pushed = true;
    switch (fault) {
        case Fault::Unplug:
            Unplug();
            Sleep(static_cast<DWORD>(PauseMs(3000)));
            Replug();
            since = NowMs();
            break;
        case Fault::Sleep:
            Post(WM_POWERBROADCAST, kSuspend);
            // Asleep, the adapter may lose what it ran.
            if (Chance(2)) {
                ++scenario_.drops;
                Play();
            }
            Sleep(static_cast<DWORD>(PauseMs(2000)));
            Post(WM_POWERBROADCAST, kResumeAutomatic);
            since = NowMs();
            break;
        case Fault::Late:
            // The driver answers "not ready" for a few polls after it comes
            // back, fewer than the program waits for.
            if (Chance(2)) {
                Unplug();
                scenario_.notReadyPolls = 1 + PauseMs(3);
                Play();
                Sleep(static_cast<DWORD>(PauseMs(1000)));
                Replug();
            } else {
                Post(WM_POWERBROADCAST, kSuspend);
                scenario_.notReadyPolls = 1 + PauseMs(3);
                Play();
                Sleep(static_cast<DWORD>(PauseMs(1000)));
                Post(WM_POWERBROADCAST, kResumeAutomatic);
            }
            since = NowMs();
            break;
        case Fault::Lost:
            ++scenario_.drops;
            Play();
            since = NowMs();
            break;
        case Fault::Radio:
            scenario_.radioOn = false;
            Play();
            WaitUntil([&] { return !State().running; }, kStepPatienceMs);
            Sleep(static_cast<DWORD>(PauseMs(2000)));
            scenario_.radioOn = true;
            Play();
            since = NowMs();
            // The driver keeps its configuration while the radio is off.
            pushed = false;
            break;
    }
    AwaitRecovery(fault, before, pushed, since);
    if (scenario_.notReadyPolls != 0) {
        scenario_.notReadyPolls = 0;
        Play();
    }
    if (!Alive()) return false;
    CloseSheet();
    last_ = Measure();
    samples_.push_back(last_);
    return true;
}

bool Soak::Stop() {
    Post(WM_COMMAND, kCommandExit);
    const std::optional<DWORD> code = process_->WaitForExit(kRecoveryPatienceMs);
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
    return code == std::optional<DWORD>(0);
}

void Soak::Print(int cyclesAsked) const {
    int recovered = 0;
    double longest = 0;
    const char* longestFault = "-";
    for (int f = 0; f < 5; ++f) {
        recovered += figures_[f].recovered;
        if (figures_[f].longestMs > longest) {
            longest = figures_[f].longestMs;
            longestFault = kFaultNames[f];
        }
    }
    std::printf("cycles run              %d of %d (%d with the sheet open)\n", cyclesRun_, cyclesAsked, withSheet_);
    std::printf("recoveries seen         %d\n", recovered);
    std::printf("recoveries missed       %d\n", missed_);
    std::printf("crashes                 %d%s%s\n", crashes_, crashes_ ? ": " : "", crashText_.c_str());
    std::printf("longest recovery (ms)   %.0f (%s)\n", longest, longestFault);
    std::printf("%-8s %7s %10s %10s %12s\n", "fault", "cycles", "recovered", "missed", "mean/max ms");
    for (int f = 0; f < 5; ++f) {
        const FaultFigures& x = figures_[f];
        std::printf("%-8s %7d %10d %10d %6.0f/%-6.0f\n", kFaultNames[f], x.cycles, x.recovered, x.missed,
                    x.recovered ? x.totalMs / x.recovered : 0.0, x.longestMs);
    }
    size_t highest = first_.privateKiB;
    for (const Sample& s : samples_) highest = std::max(highest, s.privateKiB);
    std::printf("private memory (KiB)    start %zu, end %zu, highest %zu\n", first_.privateKiB, last_.privateKiB,
                highest);
    // Growth that goes on shows as a slope over the run, not as its first steps.
    std::printf("private memory by cycle");
    for (size_t part = 1; part <= 4 && !samples_.empty(); ++part) {
        const size_t at = std::max<size_t>(1, samples_.size() * part / 4);
        std::printf("%s %zu: %zu", part == 1 ? "" : ",", at, samples_[at - 1].privateKiB);
    }
    std::printf("\n");
    std::printf("working set (KiB)       start %zu, end %zu\n", first_.workingSetKiB, last_.workingSetKiB);
    std::printf("windows                 start %d, end %d\n", first_.windows, last_.windows);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool churn = argc > 2 && std::wstring(argv[1]) == L"--churn";
    const int cycles = churn ? 0 : argc > 1 ? _wtoi(argv[1]) : 200;
    const unsigned seed = !churn && argc > 2 ? static_cast<unsigned>(_wtoi(argv[2])) : 1u;
    const fs::path stage = EnvPath("ZELVIN_STAGE_DIR");
    if (!fs::exists(stage / "Zelvin.exe") || EnvPath("ZELVIN_TEST_TMP").empty()) {
        std::fprintf(stderr, "set ZELVIN_STAGE_DIR to the stage folder and ZELVIN_TEST_TMP to a work folder\n");
        return 2;
    }
    Soak soak(EnvPath("ZELVIN_TEST_TMP") / ("soak_" + std::to_string(GetCurrentProcessId())), seed);
    if (!soak.Prepare(stage)) return 1;
    if (churn) {
        const int minutes = std::max(1, _wtoi(argv[2]));
        std::printf("growth run: %d minutes of station churn with the sheet open on the station list\n", minutes);
        std::fflush(stdout);
        const bool passed = soak.Start() && soak.Churn(minutes) && soak.Stop();
        if (passed) soak.RemoveFolder();
        return passed ? 0 : 1;
    }
    std::printf("soak: %d cycles, seed %u\n", cycles, seed);
    std::fflush(stdout);
    bool alive = soak.Start();
    for (int i = 0; alive && i < cycles; ++i) {
        alive = soak.Cycle(soak.NextFault());
        if ((i + 1) % 20 == 0) {
            std::printf("... %d cycles\n", i + 1);
            std::fflush(stdout);
        }
    }
    const bool endedCleanly = alive && soak.Stop();
    soak.Print(cycles);
    if (alive && !endedCleanly) std::printf("the program did not end cleanly on its exit command\n");
    const bool passed = soak.Passed() && alive && endedCleanly;
    // A failed run's folder (store, scenario, state report) stays for a look.
    if (passed) soak.RemoveFolder();
    return passed ? 0 : 1;
}
