// The lightness baseline: the least a tray utility on this driver library can
// be. A hidden window, the same library loaded from the program's folder, one
// tray icon and a 2-second timer that makes the watchdog's driver calls, sets
// the icon to the signal quality and collects the driver's events, like the
// watchdog. Its open command shows a plain property sheet built from dialog
// templates in its resources: the same pages with the same controls, whose
// list pages refresh on the same timers with the same driver calls, filling
// their lists with plain calls.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/win32/bench/baseline_ids.h"
#include "core/nvap_entry_points.h"

namespace {

// Declares one function-pointer type and one null pointer for each entry point of the driver
// library, named as the export, so Bind can fill them by name.
#define ZELVIN_BASELINE_SLOT(name, params) using name##_type = int(NVAP_CALL*) params; name##_type name = nullptr;
NVAP_ENTRY_POINTS(ZELVIN_BASELINE_SLOT)
#undef ZELVIN_BASELINE_SLOT

constexpr UINT kTrayMessage = 0x464;
// Nothing in this file sends these command ids; WindowProc acts on them when a WM_COMMAND carries
// them.
constexpr UINT kOpenCommand = 32771;
constexpr UINT kExitCommand = 32772;
// Cap on the events held in g_events; the events page's list is trimmed to the same number of
// rows.
constexpr size_t kMaxEvents = 100;
AVAILABLE_DEV g_adapter{};
// The modeless sheet's window, or null; it is checked with IsWindow as well, because the window
// can be gone while the handle is still stored.
HWND g_sheet = nullptr;
std::deque<KX_802_11_EVENT_LOG> g_events;
// How many of g_events the events page has already listed; RefreshEvents adds only the ones after
// it, and dropping the oldest event moves it down by one.
size_t g_eventsShown = 0;

std::wstring OwnFolder() {
    wchar_t path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    // Keeps the trailing backslash so a file name can be appended directly: a module at
    // C:\App\bench.exe gives C:\App\.
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

bool Bind() {
    // Loads the library from the executable's own folder rather than from the search path.
    HMODULE library = LoadLibraryW((OwnFolder() + L"NvAPAPI.dll").c_str());
    if (!library) return false;
#define ZELVIN_BASELINE_BIND(name, params) \
    name = reinterpret_cast<name##_type>(reinterpret_cast<void*>(GetProcAddress(library, #name)));
    // An export that is missing leaves its pointer null; Bind fails only when one of the eight
    // checked below is absent.
    NVAP_ENTRY_POINTS(ZELVIN_BASELINE_BIND)
#undef ZELVIN_BASELINE_BIND
    return NVAP_Initial && NVAP_GetAvailableAdapters && NVAP_IsDeviceExist && NVAP_QueryMacTable &&
           NVAP_QueryBATable && NVAP_QueryApWLANStatus && NVAP_GetCurrentDeviceModel && NVAP_QueryEventTable;
}

// Every call fills the whole record with the same id, icon and tooltip, so add, modify and delete
// all address the window's one icon, id 1.
void Tray(HWND window, DWORD action) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));
    lstrcpynW(data.szTip, L"Baseline", 128);
    Shell_NotifyIconW(action, &data);
}

// Runs on each 2-second tick of the main window and stops early when the adapter is not reported
// present; the tray update sends the same icon and tooltip each time.
void Watchdog(HWND window) {
    if (!NVAP_IsDeviceExist(&g_adapter)) return;
    int running = 0, stored = 0, rssi = 0;
    NVAP_QueryAuthMode(&running);
    NVAP_ReadAuthMode(&stored);
    NVAP_QuerySignalStrength(&rssi);
    NVAP_ConvertRssiToSignalQuality(rssi);
    Tray(window, NIM_MODIFY);
    KX_802_11_EVENT_TABLE table;
    std::memset(&table, 0, sizeof table);
    // Only the low byte of the result is taken as success, and at most 10 log entries are read
    // from each table.
    if (NVAP_QueryEventTable(&table) & 0xFF) {
        const size_t count = std::min<size_t>(table.EventCount, 10);
        for (size_t i = 0; i < count; ++i) {
            // Keeps g_events at kMaxEvents by dropping the oldest, and moves g_eventsShown with it
            // so it still marks the first unlisted event: with 100 held and 100 shown, a new event
            // leaves 99 shown and the new one at index 99.
            if (g_events.size() == kMaxEvents) {
                g_events.pop_front();
                if (g_eventsShown > 0) --g_eventsShown;
            }
            g_events.push_back(table.Log[i]);
        }
    }
    if (NVAP_GetWinOS() < 10 && NVAP_IsZeroConfig()) NVAP_StopXpZeroConfig();
}

// --- The pages ----------------------------------------------------------------

std::wstring Mac(const unsigned char* mac) {
    wchar_t text[24];
    // Six bytes as uppercase hex pairs joined by dashes, 17 characters, which fits the
    // 24-character buffer.
    swprintf(text, 24, L"%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

// Widths are percentages of the list's outer width at the time of the call: on a 400-pixel list,
// 36 gives a 144-pixel column.
void AddColumns(HWND list, std::initializer_list<std::pair<const wchar_t*, int>> columns) {
    ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    RECT r;
    GetWindowRect(list, &r);
    int index = 0;
    for (const auto& [title, percent] : columns) {
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(title);
        column.cx = (r.right - r.left) * percent / 100;
        column.iSubItem = index;
        ListView_InsertColumn(list, index++, &column);
    }
}

// Returns the index the list actually gave the row, and later cells must use that index.
int AddRow(HWND list, int row, const std::wstring& first) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(first.c_str());
    return ListView_InsertItem(list, &item);
}

void SetCell(HWND list, int row, int column, const std::wstring& text) {
    ListView_SetItemText(list, row, column, const_cast<wchar_t*>(text.c_str()));
}

void RefreshStations(HWND page) {
    int model = 0;
    // Only models 4 through 8 list stations; any other model, or a failed query, leaves the list
    // as it was.
    if (!NVAP_GetCurrentDeviceModel(&model) || model < 4 || model > 8) return;
    KX_802_11_MAC_TABLE table;
    std::memset(&table, 0, sizeof table);
    if ((NVAP_QueryMacTable(&table) & 0xFF) == 0) return;
    HWND list = GetDlgItem(page, IDC_BASE_LIST);
    ListView_DeleteAllItems(list);
    // At most 32 entries are listed, whatever count the table reports.
    const unsigned count = std::min<unsigned>(table.EntryCount, 32);
    for (unsigned i = 0; i < count; ++i) {
        const KX_802_11_MAC_ENTRY& entry = table.Entry[i];
        const int row = AddRow(list, static_cast<int>(i), Mac(entry.MacAddress));
        SetCell(list, row, 1, std::to_wstring(entry.AssocId));
        SetCell(list, row, 2, entry.PowerSave ? L"Yes" : L"No");
        wchar_t rate[64];
        // The bits of TxRate: the low seven give the MCS, bit 7 picks 40 over 20 for BW, and bit 8
        // picks 400 over 800 for GI.
        swprintf(rate, 64, L"N: MCS = %d, BW = %d, GI = %d, Rate = %.2f", entry.TxRate & 0x7F,
                 (entry.TxRate & 0x80) ? 40 : 20, (entry.TxRate & 0x100) ? 400 : 800, 0.0);
        SetCell(list, row, 3, rate);
    }
}

void RefreshEvents(HWND page) {
    HWND list = GetDlgItem(page, IDC_BASE_LIST);
    const int rows = ListView_GetItemCount(list);
    // Appends only the events not yet listed, below the existing rows, so a refresh never rebuilds
    // the list.
    for (size_t i = g_eventsShown; i < g_events.size(); ++i) {
        const KX_802_11_EVENT_LOG& event = g_events[i];
        // Event times are UTC FILETIME values and are shown in local time.
        FILETIME utc{event.EventTime.dwLowDateTime, event.EventTime.dwHighDateTime}, local;
        SYSTEMTIME t{};
        FileTimeToLocalFileTime(&utc, &local);
        FileTimeToSystemTime(&local, &t);
        wchar_t when[48];
        swprintf(when, 48, L"%04d / %02d / %02d - %02d : %02d : %02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                 t.wSecond);
        const int row = AddRow(list, rows + static_cast<int>(i - g_eventsShown), when);
        SetCell(list, row, 1, L" " + Mac(event.MacAddress) + L" event " + std::to_wstring(event.Event));
    }
    g_eventsShown = g_events.size();
    while (ListView_GetItemCount(list) > static_cast<int>(kMaxEvents)) ListView_DeleteItem(list, 0);
}

void RefreshStatistics(HWND page) {
    AP_WLAN_STATUS status;
    std::memset(&status, 0, sizeof status);
    NVAP_QueryApWLANStatus(&status);
    NVAP_GetWinOS();
    const unsigned long long values[] = {status.TransmittedFragmentCount, status.FailedCount, status.RetryCount,
                                         status.RTSSuccessCount, status.RTSFailureCount, status.ReceivedFrameCount64,
                                         status.FCSErrorCount, status.RxDropNoResourceCount,
                                         status.FrameDuplicateCount};
    // Each value goes to the third control of its group of three statics counted from
    // IDC_BASE_STATIC: the retry count, i = 2, lands on IDC_BASE_STATIC + 8.
    for (int i = 0; i < 9; ++i) SetDlgItemTextW(page, IDC_BASE_STATIC + 3 * i + 2, std::to_wstring(values[i]).c_str());
}

void ShowSessions(HWND list, const KX_802_11_BLOCK_ACK_ENTRY* entries, unsigned count) {
    ListView_DeleteAllItems(list);
    int rows = 0;
    // Scans the 32 slots but stops once count rows are shown; a slot whose TID bitmap is empty is
    // skipped without using a row.
    for (unsigned i = 0; i < 32 && rows < static_cast<int>(count); ++i) {
        if (entries[i].TidBitmap == 0) continue;
        const int row = AddRow(list, rows++, Mac(entries[i].MacAddress));
        for (int tid = 0; tid < 8; ++tid) {
            // A set bit shows that TID's value, a clear bit shows a dash.
            SetCell(list, row, tid + 1,
                    (entries[i].TidBitmap >> tid) & 1 ? std::to_wstring(entries[i].TidValue[tid]) : L"-");
        }
    }
}

void RefreshBlockAck(HWND page) {
    KX_802_11_BLOCK_ACK_TABLE table;
    std::memset(&table, 0, sizeof table);
    // A zero result leaves both session lists as they were.
    if (NVAP_QueryBATable(&table) == 0) return;
    ShowSessions(GetDlgItem(page, IDC_BASE_LIST), table.Originator, table.OriginatorCount);
    ShowSessions(GetDlgItem(page, IDC_BASE_LIST + 1), table.Recipient, table.RecipientCount);
}

void RefreshAbout(HWND page) {
    // Fills four statics, IDC_BASE_STATIC + 18 to + 21, with the same fixed text.
    for (int i = 0; i < 4; ++i) SetDlgItemTextW(page, IDC_BASE_STATIC + 18 + i, L"192.168.0.1");
}

// The configuration page's 1-second timer shows the 40 MHz box again.
void ShowConfigBox(HWND page) { ShowWindow(GetDlgItem(page, IDC_BASE_CHECK + 3), SW_SHOW); }

// One entry for each page, in tab order; the entry's index travels as the page's lParam and is how
// PageProc finds the page's kind.
struct PageKind {
    int templateId;
    UINT periodMs;  // 0: no timer
    void (*refresh)(HWND page);
};

constexpr PageKind kPages[] = {
    {IDD_BASE_CONFIG, 1000, ShowConfigBox},        {IDD_BASE_ACCESS, 0, nullptr},
    {IDD_BASE_STATIONS, 2000, RefreshStations},  {IDD_BASE_EVENTS, 2000, RefreshEvents},
    {IDD_BASE_STATISTICS, 2000, RefreshStatistics}, {IDD_BASE_ABOUT, 5000, RefreshAbout},
    {IDD_BASE_BLOCK_ACK, 1000, RefreshBlockAck},
};

// Runs once for each page, when its dialog is first created; pages not named here need no set-up.
void InitPage(HWND page, const PageKind& kind) {
    switch (kind.templateId) {
        case IDD_BASE_STATIONS:
            AddColumns(GetDlgItem(page, IDC_BASE_LIST), {{L"MAC Address", 36}, {L"AID", 13}, {L"Power Saving", 13},
                                                         {L"Rate", 108}});
            break;
        case IDD_BASE_EVENTS:
            AddColumns(GetDlgItem(page, IDC_BASE_LIST), {{L"Time", 40}, {L"Message", 59}});
            break;
        case IDD_BASE_BLOCK_ACK:
            for (int list = 0; list < 2; ++list) {
                AddColumns(GetDlgItem(page, IDC_BASE_LIST + list),
                           {{L"MAC", 33}, {L"TID=0", 12}, {L"1", 8}, {L"2", 8}, {L"3", 8}, {L"4", 8}, {L"5", 8},
                            {L"6", 8}, {L"7", 8}});
            }
            // The combo offers the values 0 to 7.
            for (int density = 0; density <= 7; ++density) {
                SendDlgItemMessageW(page, IDC_BASE_COMBO, CB_ADDSTRING, 0,
                                    reinterpret_cast<LPARAM>(std::to_wstring(density).c_str()));
            }
            break;
        case IDD_BASE_ABOUT:
            SendDlgItemMessageW(page, IDC_BASE_ICON, STM_SETICON,
                                reinterpret_cast<WPARAM>(LoadIconW(nullptr, MAKEINTRESOURCEW(32512))), 0);
            break;
        default: break;
    }
}

INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            const auto* sheetPage = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
            // Stores the page's index in its dialog data so that later timer and notify messages
            // can find its kPages entry.
            SetWindowLongPtrW(page, DWLP_USER, sheetPage->lParam);
            InitPage(page, kPages[sheetPage->lParam]);
            return TRUE;
        }
        case WM_TIMER: {
            const PageKind& kind = kPages[GetWindowLongPtrW(page, DWLP_USER)];
            if (kind.refresh) kind.refresh(page);
            return TRUE;
        }
        case WM_NOTIFY: {
            const PageKind& kind = kPages[GetWindowLongPtrW(page, DWLP_USER)];
            const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
            // Only the visible page runs a timer: it starts when the page becomes active and is
            // killed when another page takes over, so hidden pages make no driver calls.
            if (code == static_cast<UINT>(PSN_SETACTIVE) && kind.periodMs) SetTimer(page, 1, kind.periodMs, nullptr);
            if (code == static_cast<UINT>(PSN_KILLACTIVE)) KillTimer(page, 1);
            // Returning FALSE leaves the result at zero, which lets the page change go ahead.
            return FALSE;
        }
        default: return FALSE;
    }
}

void OpenSheet(HWND owner) {
    // One sheet at a time: opening while a sheet exists does nothing.
    if (g_sheet && IsWindow(g_sheet)) return;
    // A new sheet's events list starts empty, so its first refresh must list every event held.
    g_eventsShown = 0;
    PROPSHEETPAGEW pages[std::size(kPages)] = {};
    for (size_t i = 0; i < std::size(kPages); ++i) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].hInstance = GetModuleHandleW(nullptr);
        pages[i].pszTemplate = MAKEINTRESOURCEW(kPages[i].templateId);
        pages[i].pfnDlgProc = PageProc;
        // The page's index in kPages, handed to PageProc through WM_INITDIALOG.
        pages[i].lParam = static_cast<LPARAM>(i);
    }
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_NOAPPLYNOW;
    header.hwndParent = owner;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = L"Baseline Sheet";
    header.nPages = static_cast<UINT>(std::size(kPages));
    header.ppsp = pages;
    // With PSH_MODELESS, PropertySheetW returns the sheet's window at once and the program's own
    // message loop serves it.
    g_sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER: Watchdog(window); return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kOpenCommand) OpenSheet(window);
            if (LOWORD(wParam) == kExitCommand) DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            // The sheet goes first, then the tray icon, then the library, and only then is the
            // loop told to end.
            if (g_sheet && IsWindow(g_sheet)) DestroyWindow(g_sheet);
            Tray(window, NIM_DELETE);
            if (NVAP_DeInitial) NVAP_DeInitial();
            PostQuitMessage(0);
            return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    if (!Bind()) return 1;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"ZelvinBaseline";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"ZelvinBaseline", L"Zelvin Baseline", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                instance, nullptr);
    NVAP_Initial("Norvane", window);
    // A buffer with room for one adapter; only the first adapter found is used, and with none
    // g_adapter stays zeroed.
    std::vector<unsigned char> list(AvailableDevListBytes(1), 0);
    auto* devices = reinterpret_cast<AVAILABLE_DEV_LIST*>(list.data());
    if (NVAP_GetAvailableAdapters(devices, 1) >= 0 && devices->nCount >= 1) {
        g_adapter = devices->adapter[0];
        NVAP_AdapterSelect(&g_adapter, 0, window);
        // The access point runs on the stored configuration, as the program
        // starts it, so stations associate and the lists fill alike.
        if (NVAP_SetOPMode && NVAP_InitAPSettings && NVAP_ReadConfigData && NVAP_SetConfigData) {
            NVAP_SetOPMode(1);
            NVAP_InitAPSettings();
            // The stored configuration is applied together with an extension left at its default
            // values.
            AP_CONFIG_DATA config{};
            AP_CONFIG_EXT extension{};
            NVAP_ReadConfigData(&config);
            NVAP_SetConfigData(&config, &extension);
        }
    }
    Tray(window, NIM_ADD);
    // Timer id 1 drives Watchdog every 2 seconds; WindowProc treats any WM_TIMER as this timer.
    SetTimer(window, 1, 2000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Messages for the sheet go through it first so its keyboard handling works, and ones it
        // takes are not dispatched again.
        if (g_sheet && PropSheet_IsDialogMessage(g_sheet, &message)) {
            // The sheet's own close button ends a modeless sheet this way.
            if (PropSheet_GetCurrentPageHwnd(g_sheet) == nullptr) {
                DestroyWindow(g_sheet);
                // Clearing the handle lets the next open command build a new sheet.
                g_sheet = nullptr;
            }
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
