/*
 * Carries out the hidden window's platform requests on Win32: the tray icon, its menu and balloon
 * tips, timers, message boxes, adapter choice, the configuration sheet, window lookups, starting
 * programs and the event log. Nearly every call goes through the one hidden window handle window_,
 * which receives the tray callbacks, timer ticks and menu commands. EndDialog only records the
 * result and wakes the window's loop; the loop itself is elsewhere. A sheet created here sends its
 * profile requests back to that same window as WM_COPYDATA, so they are handled like requests from
 * other processes.
 */
#include "app/win32/win32_hide_host.h"

#include <shellapi.h>

#include <span>

#include "app/hide_dlg.h"
#include "app/win32/win32_config_sheet.h"
#include "monitor/event_store.h"
#include "platform/win32/win32_text.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/window_ops.h"
#include "ui/adapter_select_dlg.h"
#include "ui/uistr.h"

namespace {

// Add, modify, delete and balloon tips all use this id with window_, so they all address the same
// icon.
constexpr UINT kTrayIconId = 1;
// A help viewer gets this long to close between two requests.
constexpr DWORD kCloseWaitMs = 25;

// A WindowRef is the raw HWND value, converted both ways by reinterpret_cast.
HWND ToHwnd(WindowRef ref) { return reinterpret_cast<HWND>(ref); }
WindowRef ToRef(HWND window) { return reinterpret_cast<WindowRef>(window); }

// MessageIcon::None adds no style bits, so the box shows only its OK button.
unsigned IconStyle(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Exclamation: return zelvin::tk::kMbIconExclamation;
        case MessageIcon::Stop: return zelvin::tk::kMbIconStop;
        case MessageIcon::None: break;
    }
    return 0;
}

struct DescendantSearch {
    std::wstring className;
    HWND found = nullptr;
};

// The class name is compared exactly, case included. Returning FALSE stops EnumChildWindows at the
// first match, which covers all descendants and not only direct children.
BOOL CALLBACK MatchDescendant(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<DescendantSearch*>(param);
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    if (search->className == name) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

void Win32HideHost::SetMainIcon() {
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons_.ProgramLarge()));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons_.ProgramSmall()));
}

// ended_ and result_ are set before the wake-up message is posted, so the loop already finds them
// set when it wakes.
void Win32HideHost::EndDialog(int result) {
    ended_ = true;
    result_ = result;
    // A command posted while the tray menu is open arrives inside the menu's
    // own loop: close the menu so the window's loop can see the end.
    EndMenu();
    PostMessageW(window_, WM_NULL, 0, 0);
}

// The string table is loaded and registered for window text before the tray and dialog strings are
// copied out of it, so it must run before any of those texts are shown.
HideDlgTexts Win32HideHost::LoadStringTable() {
    g_UIStr.Load();
    UseTextTableForWindows(g_UIStr);
    HideDlgTexts t;
    t.norvaneLost = g_UIStr.IDS_NORVANE_LOST;
    t.norvaneGood = g_UIStr.IDS_NORVANE_GOOD;
    t.norvaneNormal = g_UIStr.IDS_NORVANE_NORMAL;
    t.norvaneWeak = g_UIStr.IDS_NORVANE_WEAK;
    t.norvaneNotExist = g_UIStr.IDS_NORVANE_NOTEXIST;
    t.trayLaunch = g_UIStr.IDS_TRAY_LAUNCH;
    t.traySwitchStationMode = g_UIStr.IDS_TRAY_SWITCH_STATION_MODE;
    t.trayExit = g_UIStr.IDS_TRAY_EXIT;
    t.driverNotOk = g_UIStr.IDS_DRIVER_NOTOK;
    t.apConfigMsg = g_UIStr.IDS_APCONFIGMSG;
    t.configTitle = g_UIStr.IDS_NORVANE_CONFIG_TITLE;
    t.uiLocked = g_UIStr.IDS_UI_LOCKED;
    t.apConfigHelp = g_UIStr.IDS_APCONFIG_HELP;
    t.lastRecovery = g_UIStr.IDS_TRAY_LAST_RECOVERY;
    t.joinTitle = g_UIStr.IDS_JOIN_TITLE;
    t.joinOne = g_UIStr.IDS_JOIN_ONE;
    t.joinMany = g_UIStr.IDS_JOIN_MANY;
    return t;
}

// Add, modify and delete share this one path. For NIM_DELETE only the window and the id are filled
// in, because the shell identifies the icon by those two.
bool Win32HideHost::Notify(DWORD action, TrayState state, const std::string& tooltip) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = kTrayIconId;
    if (action != NIM_DELETE) {
        data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
        data.uCallbackMessage = hidedlg::kMsgTrayNotify;
        data.hIcon = icons_.Small(state);
        // The tooltip text is already cut to the field's 127 characters.
        std::wstring tip = zelvin::ToWide(tooltip);
        // Example: a 200-character tooltip gives n = 127, and szTip[127] receives the terminator.
        size_t n = tip.size() < 127 ? tip.size() : 127;
        tip.copy(data.szTip, n);
        data.szTip[n] = L'\0';
    }
    return Shell_NotifyIconW(action, &data) != FALSE;
}

bool Win32HideHost::TrayAdd(TrayState state, const std::string& tooltip) { return Notify(NIM_ADD, state, tooltip); }

bool Win32HideHost::TrayModify(TrayState state, const std::string& tooltip) {
    return Notify(NIM_MODIFY, state, tooltip);
}

// The state and the empty tooltip passed here are ignored on the delete path.
bool Win32HideHost::TrayDelete() { return Notify(NIM_DELETE, TrayState::Lost, {}); }

// The menu is built fresh on every call and destroyed once TrackPopupMenu returns. Without
// TPM_RETURNCMD, the chosen item arrives at window_ as a WM_COMMAND carrying its commandId.
void Win32HideHost::ShowTrayMenu(const std::vector<TrayMenuItem>& items) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (const TrayMenuItem& item : items) {
        AppendMenuW(menu, MF_STRING, item.commandId, zelvin::ToWide(item.text).c_str());
    }
    POINT cursor = {};
    GetCursorPos(&cursor);
    SetForegroundWindow(window_);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window_, nullptr);
    // Lets the menu close when the user clicks elsewhere next time.
    PostMessageW(window_, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

void Win32HideHost::ShowTrayTip(const std::string& title, const std::string& text) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = kTrayIconId;
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_INFO;
    // The fields hold 63 and 255 characters; a longer text is cut.
    const std::wstring wideTitle = zelvin::ToWide(title).substr(0, std::size(data.szInfoTitle) - 1);
    const std::wstring wideText = zelvin::ToWide(text).substr(0, std::size(data.szInfo) - 1);
    wideTitle.copy(data.szInfoTitle, wideTitle.size());
    wideText.copy(data.szInfo, wideText.size());
    // NIM_MODIFY means the tip shows only on an icon that TrayAdd has already added.
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

// Joins the two 32-bit halves into one count of 100-nanosecond intervals since 1601.
std::uint64_t Win32HideHost::NowFileTime() {
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// Ticks arrive as WM_TIMER on window_. Calling again with the same id replaces that timer's
// period.
void Win32HideHost::SetTimer(unsigned id, unsigned periodMs) { ::SetTimer(window_, id, periodMs, nullptr); }

void Win32HideHost::KillTimer(unsigned id) { ::KillTimer(window_, id); }

void Win32HideHost::ShowMessage(const MessageBoxRequest& request) {
    // Without the hidden window as owner, the message box has no owner window.
    zelvin::tk::WindowHandle owner = request.ownedByHiddenWindow ? zelvin::tk::FromHwnd(window_) : nullptr;
    zelvin::tk::ShowMessageBox(owner, request.text, request.caption, zelvin::tk::kMbOk | IconStyle(request.icon));
}

std::optional<int> Win32HideHost::ChooseAdapter(const std::vector<AVAILABLE_DEV>& adapters) {
    return ::ChooseAdapter(std::span<const AVAILABLE_DEV>(adapters.data(), adapters.size()),
                           zelvin::tk::FromHwnd(window_));
}

// Returns nullptr when the sheet's window cannot be created.
std::unique_ptr<ConfigSheet> Win32HideHost::CreateSheet(const std::string& caption) {
    PageContext context = ProcessPageContext();
    // The configuration page's profile request takes the same road as one
    // from outside: the hidden window's WM_COPYDATA, which bounds it.
    context.updateVistaProfile = [hidden = window_](const std::string& ssid) {
        // cbData is the SSID's length with no terminator counted. SendMessageW blocks until the
        // hidden window has handled the request, so ssid stays valid throughout.
        COPYDATASTRUCT request{hidedlg::kCopyDataUpdateProfile, static_cast<DWORD>(ssid.size()),
                               const_cast<char*>(ssid.data())};
        SendMessageW(hidden, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&request));
    };
    auto sheet = std::make_unique<CNvPropSheet>(caption, zelvin::tk::FromHwnd(window_), context);
    // The header always uses the Lost state's small icon, whatever the current tray state.
    sheet->SetHeaderIcon(zelvin::tk::FromHicon(icons_.Small(TrayState::Lost)));
    if (!sheet->Create()) return nullptr;
    return std::make_unique<Win32ConfigSheet>(std::move(sheet), icons_);
}

// FindWindowW matches the whole title exactly and gives a null ref when no window matches.
WindowRef Win32HideHost::FindTopLevelWindow(const std::string& title) {
    return ToRef(FindWindowW(nullptr, zelvin::ToWide(title).c_str()));
}

WindowRef Win32HideHost::FindTopLevelWindowByClass(const std::string& className) {
    return ToRef(FindWindowW(zelvin::ToWide(className).c_str(), nullptr));
}

WindowRef Win32HideHost::FindDescendantByClass(WindowRef parent, const std::string& className) {
    DescendantSearch search{zelvin::ToWide(className)};
    EnumChildWindows(ToHwnd(parent), MatchDescendant, reinterpret_cast<LPARAM>(&search));
    return ToRef(search.found);
}

// Gives 0 both for a failed lookup and for a window with no client width.
int Win32HideHost::ClientWidth(WindowRef window) {
    RECT rect = {};
    if (!GetClientRect(ToHwnd(window), &rect)) return 0;
    return rect.right - rect.left;
}

void Win32HideHost::PostCloseRequest(WindowRef window) { PostMessageW(ToHwnd(window), WM_CLOSE, 0, 0); }

void Win32HideHost::PostMouseMove(WindowRef window, int x, int y) {
    PostMessageW(ToHwnd(window), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

void Win32HideHost::PauseBriefly() { Sleep(kCloseWaitMs); }

bool Win32HideHost::StartProgram(const std::string& fullPath, const std::string& commandLine,
                                 const std::string& workingFolder) {
    std::wstring application = zelvin::ToWide(fullPath);
    // The arguments string is passed through data() because CreateProcessW requires a writable
    // command line.
    std::wstring arguments = zelvin::ToWide(commandLine);  // CreateProcessW may write into it
    std::wstring folder = zelvin::ToWide(workingFolder);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    // The program starts minimized and without taking activation.
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(application.c_str(), arguments.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        return false;
    }
    // Both handles are closed at once, so the started program is neither waited for nor tracked.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void Win32HideHost::AppendEvents(const KX_802_11_EVENT_TABLE& table) { AppendEventTable(table); }

void Win32HideHost::AppendProgramEvent(const EventLogEntry& note) {
    // Adds exactly one entry to the global event log array.
    AppendEventEntries(G_EventLogArray, G_nEventLogShown, &note, 1);
}

// Clearing the shown count marks every logged event as not yet shown.
void Win32HideHost::ResetEventLogShown() { G_nEventLogShown = 0; }
