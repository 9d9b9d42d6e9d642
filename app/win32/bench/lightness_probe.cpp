// Measures one tray program under Wine, started minimal (no sheet at start):
//   startup   from process start until its icon is in the notification area
//             (a new tray icon window there) and its hidden window answers;
//   open      from posting the open command until the sheet of that process
//             is shown and painted (no window of it waits for painting);
//   visit     the time to show every other page once, each until painted;
//   pages     per page, the number of controls of each kind (so the two
//             sheets can be seen to be alike);
//   peak      the peak working set at the end.
// Idle phases, measured from the host (Wine reports no figures for another
// process): with ZELVIN_PROBE_SYNC naming a folder, the probe marks the
// start and end of each phase there as files mark-1, mark-2, ... holding
// "begin <phase>" or "end <phase>", and waits for the script's ".ack" to
// each. The phases are "closed" (sheet closed) and "page-<i>" (the sheet open
// on page i, the focus on its tabs), each `idle seconds` long.
// Usage: lightness_probe <exe> <arguments> <hidden title> <sheet title> <idle seconds>
// Prints "key value..." lines.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/win32/tray_icon_windows.h"

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

HWND FindOf(DWORD processId, const wchar_t* title) {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, nullptr, title)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId) return window;
    }
    return nullptr;
}

bool HasNewIcon(const std::vector<HWND>& before) { return !zelvin::tray_icons::NewTrayIconWindows(before).empty(); }

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class Marks {
public:
    Marks() {
        wchar_t sync[MAX_PATH] = {};
        GetEnvironmentVariableW(L"ZELVIN_PROBE_SYNC", sync, MAX_PATH);
        folder_ = sync;
    }
    // Tells the script a mark was reached and waits (bounded) for its reading.
    void Mark(const std::string& text) {
        if (folder_.empty()) return;
        const std::wstring path = folder_ + L"\\mark-" + std::to_wstring(++count_);
        const std::wstring temp = path + L".new";
        HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
            CloseHandle(file);
        }
        // Renamed whole, so the script never reads half a mark.
        MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
        for (int i = 0; i < 3000 && !Exists(path + L".ack"); ++i) Sleep(10);
    }

private:
    std::wstring folder_;
    int count_ = 0;
};

template <typename Predicate>
bool Poll(Predicate ready, DWORD limitMs) {
    for (DWORD waited = 0; waited <= limitMs; waited += 2) {
        if (ready()) return true;
        Sleep(2);
    }
    return false;
}

BOOL CALLBACK AnyUnpainted(HWND window, LPARAM result) {
    if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(result) = true;
        return FALSE;
    }
    return TRUE;
}

// Shown, and neither it nor any window in it waits for painting.
bool Painted(HWND sheet) {
    if (!sheet || !IsWindowVisible(sheet) || GetUpdateRect(sheet, nullptr, FALSE)) return false;
    bool unpainted = false;
    EnumChildWindows(sheet, AnyUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

HWND CurrentPage(HWND sheet) {
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

int PageCount(HWND sheet) {
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    return tabs ? static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
}

// Shows page `index` and waits until it is painted; false when it never is.
bool ShowPage(HWND sheet, int index) {
    SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return Poll([&] { return Painted(sheet); }, 30000);
}

std::string KindOf(HWND control) {
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    const std::wstring cls = name;
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    if (_wcsicmp(name, L"Button") == 0) {
        switch (style & BS_TYPEMASK) {
            case BS_GROUPBOX: return "group";
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE: return "check";
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON: return "radio";
            default: return "button";
        }
    }
    if (_wcsicmp(name, L"Static") == 0) return (style & SS_TYPEMASK) == SS_ICON ? "icon" : "static";
    if (_wcsicmp(name, L"Edit") == 0) return "edit";
    if (_wcsicmp(name, L"ComboBox") == 0) return (style & 3) == CBS_DROPDOWNLIST ? "droplist" : "combo";
    if (_wcsicmp(name, L"ListBox") == 0) return "listbox";
    if (_wcsicmp(name, WC_LISTVIEWW) == 0) return "listview";
    if (_wcsicmp(name, WC_IPADDRESSW) == 0) return "ipaddress";
    return "other";
}

struct Census {
    HWND page;
    std::map<std::string, int> kinds;
};

BOOL CALLBACK CountControl(HWND control, LPARAM param) {
    auto* census = reinterpret_cast<Census*>(param);
    if (GetParent(control) == census->page) ++census->kinds[KindOf(control)];
    return TRUE;
}

std::string Controls(HWND page) {
    Census census{page, {}};
    EnumChildWindows(page, CountControl, reinterpret_cast<LPARAM>(&census));
    std::string text;
    for (const auto& [kind, count] : census.kinds) text += " " + kind + "=" + std::to_string(count);
    return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: lightness_probe exe arguments hidden-title sheet-title idle-seconds\n");
        return 2;
    }
    std::wstring exe = argv[1];
    std::wstring commandLine = L"\"" + exe + L"\" " + argv[2];
    std::wstring folder = exe.substr(0, exe.find_last_of(L'\\') + 1);
    const wchar_t* hiddenTitle = argv[3];
    const wchar_t* sheetTitle = argv[4];
    const DWORD idleMs = static_cast<DWORD>(_wtoi(argv[5])) * 1000;

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    const std::vector<HWND> iconsBefore = zelvin::tray_icons::TrayIconWindows();
    LARGE_INTEGER t0 = Now();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info)) {
        std::fprintf(stderr, "cannot start the program\n");
        return 1;
    }
    HWND hidden = nullptr;
    if (!Poll([&] { return (hidden = FindOf(info.dwProcessId, hiddenTitle)) != nullptr; }, 60000)) return 1;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(hidden, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
    // Without an observable notification area this is the reply alone.
    Poll([&] { return HasNewIcon(iconsBefore); }, 10000);
    std::printf("startup %.0f\n", Milliseconds(t0, Now(), frequency));

    Marks marks;
    if (idleMs > 0) {
        marks.Mark("begin closed");
        Sleep(idleMs);
        marks.Mark("end closed");
    }

    LARGE_INTEGER t1 = Now();
    PostMessageW(hidden, WM_COMMAND, 32771, 0);
    HWND sheet = nullptr;
    const bool shown = Poll([&] { return (sheet = FindOf(info.dwProcessId, sheetTitle)) != nullptr && Painted(sheet); },
                            60000);
    std::printf("open %.0f\n", shown ? Milliseconds(t1, Now(), frequency) : -1.0);

    // A page that the watchdog adds to an open sheet (block-ack) is there
    // after its next tick.
    Sleep(2500);
    const int pages = shown ? PageCount(sheet) : 0;
    std::printf("pages %d\n", pages);
    if (pages > 0) {
        std::printf("controls 0%s\n", Controls(CurrentPage(sheet)).c_str());
        LARGE_INTEGER t2 = Now();
        bool visited = true;
        for (int i = 1; i < pages && visited; ++i) visited = ShowPage(sheet, i);
        std::printf("visit %.0f\n", visited ? Milliseconds(t2, Now(), frequency) : -1.0);
        for (int i = 1; i < pages; ++i) {
            ShowPage(sheet, i);
            std::printf("controls %d%s\n", i, Controls(CurrentPage(sheet)).c_str());
        }
        for (int i = 0; i < pages && idleMs > 0; ++i) {
            ShowPage(sheet, i);
            // The focus on the tabs in both sheets: a caret blinking in
            // whichever edit a page focuses is the system's work, not the
            // program's, and would be counted for one sheet and not the other.
            HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
            SendMessageW(sheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tabs), TRUE);
            // The first refresh of a list page fills it; the phase measures the refreshes after.
            Sleep(2500);
            marks.Mark("begin page-" + std::to_string(i));
            Sleep(idleMs);
            marks.Mark("end page-" + std::to_string(i));
        }
    }

    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(info.hProcess, &memory, sizeof memory);
    std::printf("peak %.0f\n", static_cast<double>(memory.PeakWorkingSetSize) / 1024.0);

    PostMessageW(hidden, WM_COMMAND, 32772, 0);
    if (WaitForSingleObject(info.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return 0;
}
