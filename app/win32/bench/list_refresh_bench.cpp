// CPU per refresh of a list rebuilt on a timer: the toolkit's list view (as
// every page has it) against the same list filled by plain Win32 calls, both
// shown in a dialog of the same size and font. One refresh of the station
// list empties it and adds 32 rows of four columns; one of the event log
// appends 10 rows of two columns and trims it to 100. Each refresh is
// followed by the message loop running until idle, so painting is counted.
// Prints the CPU (user + kernel of this thread) and the time per refresh.
// Usage: list_refresh_bench [refreshes]   (default 300)
#include "toolkit/win32/win32_headers.h"

#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>

#include "toolkit/dialog.h"
#include "toolkit/win32/win32_backend.h"

namespace {

using namespace zelvin::tk;

// Control id of the list in the toolkit layout, used again to fetch it with Item.
constexpr int kList = 10;
constexpr int kStations = 32;
// Each event refresh adds 10 rows. After the 20 warm-up rounds the log holds 100, so each measured
// refresh erases 10 rows from the front.
constexpr int kMaxEvents = 100;

// Drains every queued message without waiting, including the paint messages a refresh leaves
// behind, so their cost lands in the refresh that caused them.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// FILETIME counts 100 ns units, so dividing by 10000 gives milliseconds: 25,000,000 units is 2500
// ms. Only this thread's time is counted.
double ThreadCpuMs() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto value = [](FILETIME t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(value(kernel) + value(user)) / 10000.0;
}

// Absolute counter time in milliseconds; only differences of two calls mean anything.
double NowMs() {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// The last two groups are i / 256 and i % 256 in hex: i = 31 ends in "-00-1F". The 24-byte buffer
// holds the 17 characters and the terminator.
std::string Station(int i) {
    char text[24];
    std::snprintf(text, sizeof text, "00-11-22-33-%02X-%02X", i / 256, i % 256);
    return text;
}

// The refreshes as a list takes them, whoever fills it.
struct Filler {
    std::function<void()> clear;
    std::function<int()> count;
    // Returns the row actually given, which set then uses.
    std::function<int(int row, const std::string& first)> insert;
    std::function<void(int row, int column, const std::string& text)> set;
    std::function<void(int row)> erase;
};

// Rows get "Yes" where (i + round) % 3 is 0, e.g. rows 0, 3, 6 in round 0 and rows 2, 5, 8 in
// round 1, so the text changes from round to round.
void StationRefresh(const Filler& list, int round) {
    list.clear();
    for (int i = 0; i < kStations; ++i) {
        const int row = list.insert(i, Station(i));
        list.set(row, 1, std::to_string(i + 1));
        list.set(row, 2, (i + round) % 3 ? "No" : "Yes");
        list.set(row, 3, "N: MCS = 7, BW = 40, GI = 400, Rate = 150.00");
    }
}

void EventRefresh(const Filler& list, int round) {
    // The count is read once, so the 10 new rows go after the existing ones, at rows, rows + 1 and
    // so on.
    const int rows = list.count();
    for (int i = 0; i < 10; ++i) {
        const int row = list.insert(rows + i, "2026 / 01 / 01 - 12 : 00 : " + std::to_string(round % 60));
        list.set(row, 1, " " + Station(i) + " associated");
    }
    while (list.count() > kMaxEvents) list.erase(0);
}

struct Figures {
    double cpuMs = 0, wallMs = 0;
};

// The round index restarts at 0 on each call, and the list keeps its rows from the previous call.
Figures Measure(const Filler& list, void (*refresh)(const Filler&, int), int refreshes) {
    for (int i = 0; i < 20; ++i) {  // warm: the event log full, caches filled
        refresh(list, i);
        Pump();
    }
    // The warm-up rounds above are excluded from both figures.
    const double cpu0 = ThreadCpuMs(), wall0 = NowMs();
    for (int i = 0; i < refreshes; ++i) {
        refresh(list, i);
        Pump();
    }
    // Per-refresh averages of thread CPU and wall time.
    return {(ThreadCpuMs() - cpu0) / refreshes, (NowMs() - wall0) / refreshes};
}

// Both list kinds get a dialog of the same size; only the caption differs.
DialogLayout ListLayout(int columns) {
    DialogLayout layout;
    layout.caption = columns == 4 ? "Toolkit stations" : "Toolkit events";
    layout.cx = 276;
    layout.cy = 190;
    layout.Add(kList, ControlKind::ListView, "", 7, 7, 262, 154, kBorder | kShowSelectionAlways);
    return layout;
}

const wchar_t* const kTitles[] = {L"MAC Address", L"AID", L"Power Saving", L"Rate"};

// Captures the control by reference, so the Filler must not outlive the list; main uses it only
// within one Measure call.
Filler ToolkitFiller(Control& list) {
    return {[&list] { list.ClearItems(); }, [&list] { return list.ItemCount(); },
            [&list](int row, const std::string& first) { return list.InsertItem(row, first); },
            [&list](int row, int column, const std::string& text) { list.SetSubItemText(row, column, text); },
            [&list](int row) { list.DeleteItem(row); }};
}

Filler PlainFiller(HWND list) {
    // Each byte becomes one wide character, which matches for the ASCII texts built here.
    auto wide = [](const std::string& text) { return std::wstring(text.begin(), text.end()); };
    return {[list] { ListView_DeleteAllItems(list); }, [list] { return ListView_GetItemCount(list); },
            [list, wide](int row, const std::string& first) {
                std::wstring text = wide(first);
                LVITEMW item = {};
                item.mask = LVIF_TEXT;
                item.iItem = row;
                item.pszText = text.data();
                return ListView_InsertItem(list, &item);
            },
            [list, wide](int row, int column, const std::string& text) {
                std::wstring w = wide(text);
                ListView_SetItemText(list, row, column, w.data());
            },
            [list](int row) { ListView_DeleteItem(list, row); }};
}

// The same dialog as the toolkit's, its list filled by plain calls.
HWND PlainDialog(const Dialog& like) {
    RECT r;
    GetWindowRect(ToHwnd(like.Handle()), &r);
    // Same outer size as the toolkit dialog, offset by 20 so both are visible.
    HWND dialog = CreateWindowExW(0, L"#32770", L"Plain", WS_POPUP | WS_CAPTION | WS_VISIBLE, r.left + 20, r.top + 20,
                                  r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    HWND toolkitList = ToHwnd(const_cast<Dialog&>(like).Item(kList).Handle());
    RECT lr;
    GetWindowRect(toolkitList, &lr);
    // The toolkit list's screen rectangle, mapped into the toolkit dialog's client coordinates,
    // puts the plain list at the same place and size.
    MapWindowPoints(nullptr, ToHwnd(like.Handle()), reinterpret_cast<POINT*>(&lr), 2);
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, lr.left, lr.top,
                                lr.right - lr.left, lr.bottom - lr.top, dialog, nullptr, nullptr, nullptr);
    // Takes the toolkit list's font so text measures the same in both.
    SendMessageW(list, WM_SETFONT, SendMessageW(toolkitList, WM_GETFONT, 0, 0), TRUE);
    return list;
}

// Four columns get width × 30 / 100 each and two get width × 49 / 100: a width of 400 gives 120 or
// 196.
void Columns(const std::function<void(int, const wchar_t*, int)>& add, int columns, int width) {
    for (int c = 0; c < columns; ++c) {
        add(c, columns == 4 ? kTitles[c] : (c == 0 ? L"Time" : L"Message"), width * (columns == 4 ? 30 : 49) / 100);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Counts below 1 become 1; with no argument the count is 300.
    const int refreshes = argc > 1 ? std::max(1, _wtoi(argv[1])) : 300;
    Win32Backend backend;
    // The backend must be current before any toolkit dialog is created; it is cleared after the
    // last one is gone.
    SetCurrentBackend(&backend);
    std::printf("%-10s %14s %14s %14s %14s\n", "list", "toolkit CPU", "plain CPU", "toolkit wall", "plain wall");
    // First the four-column station list, then the two-column event log.
    for (int columns : {4, 2}) {
        Dialog dialog(ListLayout(columns));
        if (!dialog.CreateModeless(nullptr)) return 1;
        ShowWindow(ToHwnd(dialog.Handle()), SW_SHOWNA);
        Control& list = dialog.Item(kList);
        list.SetExtendedStyle(kLvGridLines | kLvFullRowSelect | kLvInfoTip);
        const int width = list.WindowRect().Width();
        Columns([&](int c, const wchar_t* title, int w) {
            std::wstring t = title;
            list.InsertColumn(c, std::string(t.begin(), t.end()), w);
        }, columns, width);
        HWND plain = PlainDialog(dialog);
        // The plain list gets the same grid lines, full-row selection and info tips as the toolkit
        // list.
        ListView_SetExtendedListViewStyle(plain, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
        Columns([&](int c, const wchar_t* title, int w) {
            LVCOLUMNW column = {};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            column.pszText = const_cast<wchar_t*>(title);
            column.cx = w;
            column.iSubItem = c;
            ListView_InsertColumn(plain, c, &column);
        }, columns, width);
        // Lets both dialogs finish creation and first paint before anything is timed.
        Pump();
        auto refresh = columns == 4 ? StationRefresh : EventRefresh;
        // Taking turns, so a busy moment of the machine falls on both.
        Figures toolkit{}, plainFigures{};
        // With 300 refreshes each Measure runs 150 measured rounds. Halving each average and
        // adding the two halves gives their mean.
        for (int half = 0; half < 2; ++half) {
            Figures t = Measure(ToolkitFiller(list), refresh, refreshes / 2);
            Figures p = Measure(PlainFiller(plain), refresh, refreshes / 2);
            toolkit.cpuMs += t.cpuMs / 2, toolkit.wallMs += t.wallMs / 2;
            plainFigures.cpuMs += p.cpuMs / 2, plainFigures.wallMs += p.wallMs / 2;
        }
        std::printf("%-10s %11.2f ms %11.2f ms %11.2f ms %11.2f ms\n", columns == 4 ? "stations" : "events",
                    toolkit.cpuMs, plainFigures.cpuMs, toolkit.wallMs, plainFigures.wallMs);
        // Destroying the plain dialog takes its list with it.
        DestroyWindow(GetParent(plain));
        dialog.DestroyWindow();
        // Processes the destruction messages before the next list kind is built.
        Pump();
    }
    SetCurrentBackend(nullptr);
    return 0;
}
