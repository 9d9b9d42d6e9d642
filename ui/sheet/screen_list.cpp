#include "ui/sheet/screen_list.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/nvap_records.h"
#include "monitor/event_log_page.h"
#include "ui/adapter_select_dlg.h"

namespace {

// --- Preparations ------------------------------------------------------------

// One event of each kind the page has a message for, a minute apart, from
// two stations, so every message text shows in the list.
void StoreOneEventOfEachKind(const PageContext& context) {
    const unsigned long long start = 134170743670000000ull;  // 2026-03-04 05:06:07 UTC
    constexpr unsigned long long kMinute = 60ull * 10000000ull;
    for (std::uint16_t code = 0; code <= 5; ++code) {
        KX_802_11_EVENT_LOG record{};
        const unsigned long long stamp = start + code * kMinute;
        record.EventTime.dwLowDateTime = static_cast<std::uint32_t>(stamp);
        record.EventTime.dwHighDateTime = static_cast<std::uint32_t>(stamp >> 32);
        const unsigned char mac[6] = {0x02, 0x5A, 0x45, 0x4C, 0x56, static_cast<unsigned char>(0x21 + code % 2)};
        std::copy(mac, mac + 6, record.MacAddress);
        record.Event = code;
        context.eventLog.push_back(record);
    }
    context.eventLogShown = 0;
}

// --- On the page ------------------------------------------------------------

// The rows as the page's first refresh lists them, without waiting for its timer.
bool ListStoredEvents(zelvin::tk::PropertyPage& page, const PageContext&) {
    auto* eventLog = dynamic_cast<CEventLogPage*>(&page);
    if (eventLog == nullptr) return false;
    eventLog->RefreshList();
    return true;
}

// --- Dialogs -----------------------------------------------------------------

// The adapters the simulated driver lists, as start-up offers them.
void RunAdapterSelection(const PageContext& context, zelvin::tk::WindowHandle owner) {
    constexpr std::size_t kCapacity = 3;
    std::vector<std::uint32_t> storage((AvailableDevListBytes(kCapacity) + 3) / 4, 0);
    auto* list = reinterpret_cast<AVAILABLE_DEV_LIST*>(storage.data());
    context.api.NVAP_GetAvailableAdapters(list, static_cast<int>(kCapacity));
    CSelCardDlg dialog;
    dialog.SetAdapterList(list, kCapacity);
    dialog.DoModal(owner);
}

// --- The list ----------------------------------------------------------------

constexpr ScreenEntry kScreens[] = {
    {.name = "config", .page = "config"},
    {.name = "access_control", .page = "access_control"},
    {.name = "stations", .page = "stations"},
    {.name = "event_log", .prepare = &StoreOneEventOfEachKind, .page = "event_log", .onPage = &ListStoredEvents},
    {.name = "statistics", .page = "statistics"},
    {.name = "about", .page = "about"},
    {.name = "block_ack", .page = "block_ack"},
    {.name = "adapter_select", .scenario = "adapters = 3\n", .runDialog = &RunAdapterSelection},
};

}  // namespace

std::span<const ScreenEntry> Screens() { return kScreens; }
