/*
 * Lists the screens that a screenshot and layout run opens, one ScreenEntry for each page state or
 * dialog, with Screens() handing out the fixed array as a span. Preparation functions write
 * settings, a stored configuration, an access list or event records through context.api and the
 * context's event store. Page actions get the shown page, check its concrete type with
 * dynamic_cast, and drive its controls or refresh it directly instead of waiting for timers.
 * Dialog runners build a dialog with fixed data and run it modally over the given owner window.
 * Per the ScreenEntry fields, the scenario applies first, then prepare, then either the page and
 * its action or the dialog.
 */
#include "ui/sheet/screen_list.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <thread>
#include <vector>

#include "aggregation/block_ack_dlgs.h"
#include "config/ap_config_record.h"
#include "config/config_page.h"
#include "config/share_dialog.h"
#include "config/wireless_rules.h"
#include "core/nvap_records.h"
#include "monitor/event_log_page.h"
#include "monitor/mac_table_page.h"
#include "monitor/statistic_page.h"
#include "security/access_control_page.h"
#include "security/auth_secu_dlg.h"
#include "ui/adapter_select_dlg.h"
#include "ui/backup/backup_dialogs.h"
#include "ui/backup/settings_backup.h"

namespace {

// --- Preparations ------------------------------------------------------------

// One event of each kind the page has a message for, a minute apart, from
// two stations, so every message text shows in the list.
void StoreOneEventOfEachKind(const PageContext& context) {
    const unsigned long long start = 134170743670000000ull;  // 2026-03-04 05:06:07 UTC
    // FILETIME counts 100-nanosecond ticks, so one minute is 60 × 10,000,000 = 600,000,000 ticks.
    constexpr unsigned long long kMinute = 60ull * 10000000ull;
    // Codes 0 to 5 give six records; code 3, for example, is stamped three minutes after start.
    for (std::uint16_t code = 0; code <= 5; ++code) {
        KX_802_11_EVENT_LOG record{};
        const unsigned long long stamp = start + code * kMinute;
        record.EventTime.dwLowDateTime = static_cast<std::uint32_t>(stamp);
        // The 64-bit stamp is split into the structure's low and high 32-bit halves.
        record.EventTime.dwHighDateTime = static_cast<std::uint32_t>(stamp >> 32);
        // Only the last byte varies: 0x21 for even codes and 0x22 for odd ones, so the records
        // alternate between two stations.
        const unsigned char mac[6] = {0x02, 0x5A, 0x45, 0x4C, 0x56, static_cast<unsigned char>(0x21 + code % 2)};
        std::copy(mac, mac + 6, record.MacAddress);
        record.Event = code;
        context.eventLog.push_back(record);
    }
    // Reset to zero after filling, so none of the stored entries counts as already shown.
    context.eventLogShown = 0;
}

// The program's note of each way the access point came back, between
// driver events, with times down from seconds to hours.
void StoreRecoveriesBetweenEvents(const PageContext& context) {
    StoreOneEventOfEachKind(context);
    // Notes are stamped start + (6 + i) minutes here, so the first falls at 6 min 30 s, after the
    // last driver event at 5 min, and the others follow a minute apart.
    const unsigned long long start = 134170743670000000ull + 30ull * 10000000ull;
    constexpr unsigned long long kMinute = 60ull * 10000000ull;
    // The second values run from 2 up to 7 × 3600 + 12 × 60 = 25,920 seconds.
    const ProgramEvent notes[] = {
        {RecoveryReason::AdapterReturned, 14}, {RecoveryReason::Resumed, 7 * 3600 + 12 * 60},
        {RecoveryReason::DriverLate, 5},       {RecoveryReason::ConfigurationLost, 2},
        {RecoveryReason::RadioOn, 125},
    };
    for (std::size_t i = 0; i < std::size(notes); ++i) {
        // Each note is appended after the six driver records, keeping the log in time order.
        context.eventLog.push_back(EventLogEntry(start + (6 + i) * kMinute, notes[i]));
    }
    context.eventLogShown = 0;
}

// A stored configuration on the given band and channel, with every optional
// row of the page shown.
AP_CONFIG_DATA StoredConfig(const PageContext& context, std::uint32_t mode, int channel) {
    // Zero-initialised, so every field not set below stays 0.
    AP_CONFIG_DATA record{};
    SsidToRecord("Zelvin Guest", record);
    record.WirelessMode = mode;
    // The frequency comes from the api's own channel conversion, so it matches what that
    // conversion yields for the channel passed in.
    record.lFreq = static_cast<std::uint32_t>(context.api.NVAP_ChannelToFrequency(channel));
    record.bAllowBW40 = 1;
    // HT_PhyMode is packed only when IsHtMode accepts the mode; otherwise it stays 0.
    record.HT_PhyMode = IsHtMode(static_cast<int>(mode)) ? PackHtPhyMode(mode, kMcsAuto, 1, 1, 1, 0, kExtChaAbove) : 0;
    record.nBeaconPeriod = 100;
    record.nRTSThreshold = 2346;
    record.nFragThreshold = 2347;
    record.bTxBurst = 1;
    record.bShortSlot = 1;
    record.AuthSecuData.AuthenMode = 7;
    record.AuthSecuData.EncryStatus = 6;
    record.AuthSecuData.GroupRekeyInterval = 60;
    record.nIdleTime = 300;
    return record;
}

void ShowEveryConfigRow(const PageContext& context) {
    ProgramSettings& settings = context.api.m_Settings;
    // The chained assignment turns all four settings on.
    settings.select11nDialog = settings.txRate = settings.htSetting = settings.showCountryRegion = true;
    g_b11nMode = 0;
}

void StoreConfig24GHz11n(const PageContext& context) {
    ShowEveryConfigRow(context);
    context.api.NVAP_WriteandSetConfigData(StoredConfig(context, 9, 6), AP_CONFIG_EXT{});
}

void StoreConfig5GHz11n(const PageContext& context) {
    ShowEveryConfigRow(context);
    context.api.NVAP_WriteandSetConfigData(StoredConfig(context, 8, 36), AP_CONFIG_EXT{});
}

void StoreConfigWithout11n(const PageContext& context) {
    ShowEveryConfigRow(context);
    context.api.NVAP_WriteandSetConfigData(StoredConfig(context, 0, 6), AP_CONFIG_EXT{});
}

// A reject list of two stations.
void StoreRejectList(const PageContext& context) {
    context.api.NVAP_WriteAccessPolicy(2);
    // Each address ends in its own NUL and the literal adds one more, so sizeof is 2 × 13 + 1 = 27
    // bytes and the list ends in a double NUL.
    const char list[] = "00E04C680001\0" "0A1B2C3D4E5F\0";
    context.api.NVAP_WriteAccessList(list, sizeof list);
}

// --- On the page ------------------------------------------------------------

bool EditFirstEntryInPlace(zelvin::tk::PropertyPage& page, const PageContext&) {
    // Each page action returns false when it is handed a page of another type.
    auto* accessControl = dynamic_cast<CAccessControlPage*>(&page);
    if (accessControl == nullptr) return false;
    // Selects row 0 and then sends a double-click on the list; success is judged only by whether
    // the in-place editor opened.
    accessControl->Item(CAccessControlPage::kIdList).Select(0);
    accessControl->SendCommand(CAccessControlPage::kIdList, zelvin::tk::Notification::DoubleClick);
    return accessControl->IsInPlaceEditOpen();
}

// The rows as the page's first refresh lists them, without waiting for its timer.
bool ListStoredEvents(zelvin::tk::PropertyPage& page, const PageContext&) {
    auto* eventLog = dynamic_cast<CEventLogPage*>(&page);
    if (eventLog == nullptr) return false;
    // RefreshList is called directly, so the rows appear without the page's timer.
    eventLog->RefreshList();
    return true;
}

// Refreshes the station list as its timer would until several stations have
// arrived from the simulated adapter; false when they did not within 30 s.
bool WaitForStations(CMacTablePage& stations) {
    constexpr int kWanted = 3;
    // 300 attempts with 100 ms between them give the 30 s limit; the loop stops as soon as 3 rows
    // are listed.
    for (int attempt = 0; attempt < 300; ++attempt) {
        stations.RefreshList();
        if (stations.Item(CMacTablePage::kIdMacList).ItemCount() >= kWanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Several stations associated. The picture is taken with whatever has
// arrived by then: the list's layout does not depend on how many rows it
// holds, and a loaded machine can keep the simulated air quiet for a while.
bool ListArrivedStations(zelvin::tk::PropertyPage& page, const PageContext&) {
    auto* stations = dynamic_cast<CMacTablePage*>(&page);
    if (stations == nullptr) return false;
    WaitForStations(*stations);
    return true;
}

// A station selected, so "Block This Device" can be used.
bool SelectAStation(zelvin::tk::PropertyPage& page, const PageContext&) {
    auto* stations = dynamic_cast<CMacTablePage*>(&page);
    // Unlike ListArrivedStations, this one gives up when too few stations came, because it selects
    // row 1 and needs the rows to be there.
    if (stations == nullptr || !WaitForStations(*stations)) return false;
    stations->Item(CMacTablePage::kIdMacList).SetFocus();
    stations->Item(CMacTablePage::kIdMacList).Select(1);
    // The ItemChanged notification lets the page react to the new selection, and the result is
    // whether the Block button became enabled.
    stations->SendCommand(CMacTablePage::kIdMacList, zelvin::tk::Notification::ItemChanged);
    return stations->Item(CMacTablePage::kIdBlock).IsEnabled();
}

// Counters that have counted for a while.
bool ShowCounters(zelvin::tk::PropertyPage& page, const PageContext&) {
    auto* statistics = dynamic_cast<CStatisticPage*>(&page);
    if (statistics == nullptr) return false;
    // RefreshCounters runs once, after a 1.5 s pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    statistics->RefreshCounters();
    return true;
}

// --- Dialogs -----------------------------------------------------------------

// The adapters the simulated driver lists, as start-up offers them.
void RunAdapterSelection(const PageContext& context, zelvin::tk::WindowHandle owner) {
    constexpr std::size_t kCapacity = 3;
    // Rounds the byte size up to whole 32-bit words, so the buffer is 4-byte aligned and zeroed;
    // for example, 10 bytes become (10 + 3) / 4 = 3 words.
    std::vector<std::uint32_t> storage((AvailableDevListBytes(kCapacity) + 3) / 4, 0);
    auto* list = reinterpret_cast<AVAILABLE_DEV_LIST*>(storage.data());
    context.api.NVAP_GetAvailableAdapters(list, static_cast<int>(kCapacity));
    CSelCardDlg dialog;
    // The same capacity of 3 goes both to the driver call and to the dialog.
    dialog.SetAdapterList(list, kCapacity);
    dialog.DoModal(owner);
}

AUTH_SECU_DATA WpaSecurity() {
    AUTH_SECU_DATA record{};
    record.AuthenMode = 7;
    record.EncryStatus = 6;
    const char passphrase[] = "correct horse battery";
    // The passphrase is copied without its terminating NUL, and PskKeyLen records its 21
    // characters.
    std::copy(passphrase, passphrase + sizeof passphrase - 1, record.PskKey);
    record.PskKeyLen = sizeof passphrase - 1;
    record.GroupRekeyInterval = 3600;
    return record;
}

AUTH_SECU_DATA WepSecurity() {
    AUTH_SECU_DATA record{};
    record.AuthenMode = 1;
    record.EncryStatus = 0;
    record.GroupRekeyInterval = 60;
    record.DefaultKeyIndex = 1;
    record.WepKeyFormat[1] = 1;
    const char hex[] = "0123456789";
    const char ascii[] = "abcde";
    // Unlike the PSK copy, these copies include the terminating NUL: 11 bytes for the
    // ten-character key and 6 for the five-character one.
    std::copy(hex, hex + sizeof hex, record.WepKey[0]);
    std::copy(ascii, ascii + sizeof ascii, record.WepKey[1]);
    return record;
}

void RunSecurityWpa2(const PageContext& context, zelvin::tk::WindowHandle owner) {
    CAuthSecuDlg dialog(context, WpaSecurity());
    dialog.DoModal(owner);
}

void RunSecurityWep(const PageContext& context, zelvin::tk::WindowHandle owner) {
    CAuthSecuDlg dialog(context, WepSecurity());
    dialog.DoModal(owner);
}

void RunAddBlockAck(const PageContext& context, zelvin::tk::WindowHandle owner) {
    CAddBlockAckDlg dialog(context);
    dialog.DoModal(owner);
}

void RunDeleteBlockAck(const PageContext& context, zelvin::tk::WindowHandle owner) {
    // The two station addresses differ only in their last byte.
    CDeleteBlockAckDlg dialog(context, {{0x02, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, {0x02, 0x1A, 0x2B, 0x3C, 0x4D, 0x6F}},
                              BlockAckDirection::Originator);
    dialog.DoModal(owner);
}

// SHARE over a stored WPA2 network, its password revealed as after a click
// on the show button.
class CShareDialogKeyShown : public CShareDialog {
public:
    using CShareDialog::CShareDialog;

protected:
    bool OnInitDialog() override {
        // The base initialisation runs first, so the show-key control exists before the click is
        // sent, and its focus result is returned unchanged.
        const bool focus = CShareDialog::OnInitDialog();
        SendCommand(kIdShowKey, zelvin::tk::Notification::Clicked);
        return focus;
    }
};

void StoreSharedWpa2(const PageContext& context) {
    AP_CONFIG_DATA record = StoredConfig(context, 9, 6);
    const AUTH_SECU_DATA security = WpaSecurity();
    // Replaces the whole AuthSecuData that StoredConfig set, so the rekey interval becomes 3600
    // instead of 60.
    record.AuthSecuData = security;
    context.api.NVAP_WriteandSetConfigData(record, AP_CONFIG_EXT{});
}

void StoreSharedEnterprise(const PageContext& context) {
    AP_CONFIG_DATA record = StoredConfig(context, 9, 6);
    record.AuthSecuData.AuthenMode = 6;  // WPA2 through a RADIUS server
    context.api.NVAP_WriteandSetConfigData(record, AP_CONFIG_EXT{});
}

void RunShareKeyShown(const PageContext& context, zelvin::tk::WindowHandle owner) {
    CShareDialogKeyShown dialog(context);
    dialog.DoModal(owner);
}

// The Back Up button's password, as an export and as an import asks for it.
void RunExportPassword(const PageContext& context, zelvin::tk::WindowHandle owner) {
    CBackupPasswordDlg dialog(context, CBackupPasswordDlg::Purpose::Export);
    dialog.DoModal(owner);
}

void RunImportPassword(const PageContext& context, zelvin::tk::WindowHandle owner) {
    CBackupPasswordDlg dialog(context, CBackupPasswordDlg::Purpose::Import);
    dialog.DoModal(owner);
}

// What an import of another network's file would change over the stored
// WPA2 configuration: name, channel, timings, keys and the access list.
std::vector<SettingChange> ChangesOfAnotherNetwork(const PageContext& context) {
    // Reads what the preparation just stored, copies it, edits the copy, and lets DiffSettings
    // list the differences between the two.
    const SettingsSnapshot current = GatherSettings(context.api);
    SettingsSnapshot imported = current;
    SsidToRecord("Zelvin Office 5th floor", imported.config);
    imported.channel = 11;
    imported.config.nBeaconPeriod = 250;
    imported.config.nIdleTime = 1800;
    imported.config.bHideSSID = 1;
    const char passphrase[] = "another long passphrase";
    // Zero-filled first, so no byte of the previous key remains past the new 23 characters.
    std::fill(std::begin(imported.config.AuthSecuData.PskKey), std::end(imported.config.AuthSecuData.PskKey), 0);
    std::copy(passphrase, passphrase + sizeof passphrase - 1, imported.config.AuthSecuData.PskKey);
    imported.config.AuthSecuData.PskKeyLen = sizeof passphrase - 1;
    imported.accessPolicy = 1;
    imported.accessList = {"00-E0-4C-68-00-01", "0A-1B-2C-3D-4E-5F", "02-5A-45-4C-56-21"};
    return DiffSettings(current, imported);
}

void RunImportConfirmation(const PageContext& context, zelvin::tk::WindowHandle owner) {
    CBackupConfirmDlg dialog(context, ChangesOfAnotherNetwork(context), false);
    dialog.DoModal(owner);
}

// A file exported without its keys: the current ones stay, and the dialog says so.
void RunImportConfirmationKeysKept(const PageContext& context, zelvin::tk::WindowHandle owner) {
    std::vector<SettingChange> changes = ChangesOfAnotherNetwork(context);
    // Drops every change flagged as secret; the remaining changes are shown with true as the third
    // argument, where the full list above passes false.
    std::erase_if(changes, [](const SettingChange& change) { return change.secret; });
    CBackupConfirmDlg dialog(context, std::move(changes), true);
    dialog.DoModal(owner);
}

// --- The list ----------------------------------------------------------------

constexpr ScreenEntry kScreens[] = {
    {.name = "config_24g_11n", .prepare = &StoreConfig24GHz11n, .page = "config"},
    {.name = "config_5g", .prepare = &StoreConfig5GHz11n, .page = "config"},
    {.name = "config_no_11n", .scenario = "supports_11n = 0\n", .prepare = &StoreConfigWithout11n, .page = "config"},
    {.name = "security_wpa2psk", .runDialog = &RunSecurityWpa2},
    {.name = "security_wep", .runDialog = &RunSecurityWep},
    {.name = "share_wpa2", .prepare = &StoreSharedWpa2, .runDialog = &RunShareDialog},
    {.name = "share_wpa2_key_shown", .prepare = &StoreSharedWpa2, .runDialog = &RunShareKeyShown},
    {.name = "share_enterprise", .prepare = &StoreSharedEnterprise, .runDialog = &RunShareDialog},
    {.name = "access_control", .prepare = &StoreRejectList, .page = "access_control"},
    {.name = "access_control_in_place_edit", .prepare = &StoreRejectList, .page = "access_control",
     .onPage = &EditFirstEntryInPlace},
    {.name = "stations", .scenario = "station_arrivals_per_minute = 600\nstation_stay_seconds = 3600\n",
     .page = "stations", .onPage = &ListArrivedStations},
    {.name = "stations_selected", .scenario = "station_arrivals_per_minute = 600\nstation_stay_seconds = 3600\n",
     .page = "stations", .onPage = &SelectAStation},
    {.name = "event_log", .prepare = &StoreOneEventOfEachKind, .page = "event_log", .onPage = &ListStoredEvents},
    {.name = "event_log_recoveries", .prepare = &StoreRecoveriesBetweenEvents, .page = "event_log",
     .onPage = &ListStoredEvents},
    {.name = "statistics", .page = "statistics", .onPage = &ShowCounters},
    {.name = "about", .page = "about"},
    {.name = "block_ack", .scenario = "station_arrivals_per_minute = 600\nstation_stay_seconds = 3600\n",
     .page = "block_ack"},
    {.name = "block_ack_add", .scenario = "station_arrivals_per_minute = 600\nstation_stay_seconds = 3600\n",
     .runDialog = &RunAddBlockAck},
    {.name = "block_ack_delete", .runDialog = &RunDeleteBlockAck},
    {.name = "adapter_select", .scenario = "adapters = 3\n", .runDialog = &RunAdapterSelection},
    {.name = "backup_export_password", .runDialog = &RunExportPassword},
    {.name = "backup_import_password", .runDialog = &RunImportPassword},
    {.name = "backup_import_confirm", .prepare = &StoreSharedWpa2, .runDialog = &RunImportConfirmation},
    {.name = "backup_import_confirm_keys_kept", .prepare = &StoreSharedWpa2,
     .runDialog = &RunImportConfirmationKeysKept},
};

}  // namespace

// The span views a static array, so it stays valid for the whole program and yields entries in
// table order.
std::span<const ScreenEntry> Screens() { return kScreens; }
