// The watchdog and driver-ready timers, power and device-change events, and
// the radio and connection messages that the driver library posts.
#include <cstring>

#include "app/hide_dlg.h"
#include "app/ssid_text.h"
#include "core/nvap_binding.h"
#include "core/safe_format.h"
#include "core/trace.h"
#include "monitor/station_table.h"

// Set by OnDeviceChange when the adapter is gone or came back in station mode.
// WatchdogAdapterMissing reads it and clears it after InitCard.
int G_bDeviceRemoved = 0;

namespace {
constexpr unsigned kSuspendedTimers[] = {1, 2, 3, 4};
}

void CHideDlg::StartWatchdog() {
    host_.SetTimer(hidedlg::kWatchdogTimer, hidedlg::kWatchdogPeriodMs);
    m_nWatchdogTimer = hidedlg::kWatchdogTimer;
}

void CHideDlg::StartDriverPoll() {
    host_.SetTimer(hidedlg::kDriverPollTimer, hidedlg::kDriverPollPeriodMs);
    m_nDriverPollTimer = hidedlg::kDriverPollTimer;
    // driverPollRunning_ makes NoteRunning skip its note while the driver is still being waited
    // for.
    driverPollRunning_ = true;
}

void CHideDlg::StopTimers() {
    for (unsigned id : kSuspendedTimers) host_.KillTimer(id);
    driverPollRunning_ = false;
}

void CHideDlg::OnTimer(unsigned id) {
    // While a modal step runs, the tick is skipped. Timers other than the watchdog and the driver
    // poll are ignored.
    if (m_bBusy) return;
    if (id != hidedlg::kWatchdogTimer && id != hidedlg::kDriverPollTimer) return;

    if (id == hidedlg::kDriverPollTimer) {
        // The poll kills its own timer on every tick and either pushes or starts it again. Each
        // poll therefore runs once per restart.
        host_.KillTimer(hidedlg::kDriverPollTimer);
        driverPollRunning_ = false;
        ++m_nCountReconnect;
        int state = 0;
        NVAPAPI.NVAP_QueryInitialState(&state);
        // The push happens when the driver reports 1 or when the count equals the configured
        // limit. With a limit of 5, the fifth poll pushes even if the driver never becomes ready.
        if (state == 1 || m_nCountReconnect == NVAPAPI.m_Settings.waitforDriverInitialized) {
            TraceOut("[Zelvin] HideDlg::OnTimer(): NVAP_QueryInitialState return %d, m_nCountReconnect = %d --> "
                     "SetOidFromReg and reset m_nCountReconnect to zero\n",
                     state, m_nCountReconnect);
            m_nCountReconnect = 0;
            SetOidFromReg();
            NVAPAPI.NVAP_EnableDhcpServer();
        } else {
            StartDriverPoll();
        }
    }

    // A poll tick also falls through to this check, so it does a full watchdog pass as well. A
    // pending removal, a cleared adapter flag or the driver's absence all take the missing path.
    if (G_bDeviceRemoved == 0 && m_bDeviceExist && NVAPAPI.NVAP_IsDeviceExist(&NVAPAPI.m_SelectedAdapter) != 0) {
        WatchdogAdapterPresent();
    } else {
        WatchdogAdapterMissing();
    }
}

void CHideDlg::WatchdogAdapterPresent() {
    // With the radio off, only the icon is set to Lost. No modes are compared and no events are
    // read.
    if (m_bRadioOn == 0) {
        SetTrayIcon(TrayState::Lost);
        return;
    }
    int running = 0;
    int stored = 0;
    NVAPAPI.NVAP_QueryAuthMode(&running);
    NVAPAPI.NVAP_ReadAuthMode(&stored);
    if (running != stored) {
        TraceOut("[Zelvin] HideDlg::On Timer : QueryAuthMode(%d) != ReadAuthMode (%d) --->SetOidFromReg\n ", running,
                 stored);
        // Lost at some time since the last tick that found it running.
        const std::uint64_t now = host_.NowFileTime();
        recovery_.Down(RecoveryReason::ConfigurationLost, recovery_.LastHealthy().value_or(now));
        SetOidFromReg();
    } else {
        NoteRunning();
    }

    int rssi = 0;
    NVAPAPI.NVAP_QuerySignalStrength(&rssi);
    // The reported signal is turned into a quality, and the quality picks Good, Normal or Weak for
    // the tray.
    unsigned quality = static_cast<unsigned>(NVAPAPI.NVAP_ConvertRssiToSignalQuality(rssi));
    SetTrayIcon(TrayStateForQuality(quality));

    CollectEvents();
    ShowJoinNotice();

    if (m_pSheet && m_pSheet->IsWindowAlive()) m_pSheet->UpdateBlockAckPage();

    if (NVAPAPI.NVAP_GetWinOS() < 10 && NVAPAPI.NVAP_IsZeroConfig() != 0) NVAPAPI.NVAP_StopXpZeroConfig();
}

void CHideDlg::CollectEvents() {
    KX_802_11_EVENT_TABLE table;
    std::memset(&table, 0, sizeof table);
    // A zero low byte in the result means no table to hand on. Otherwise the table goes to the
    // event store and to the join tracker.
    if ((NVAPAPI.NVAP_QueryEventTable(&table) & 0xFF) == 0) return;
    host_.AppendEvents(table);
    joins_.Collect(table);
}

void CHideDlg::NoteDown(RecoveryReason reason) { recovery_.Down(reason, host_.NowFileTime()); }

void CHideDlg::NoteBroughtBack() { recovery_.BroughtBack(host_.NowFileTime()); }

void CHideDlg::NoteRunning() {
    // While the driver poll is pending, no tick counts as healthy.
    if (driverPollRunning_) return;
    const std::optional<EventLogEntry> note = recovery_.Healthy(host_.NowFileTime());
    if (!note) return;
    TraceOut("[Zelvin] HideDlg: access point restored (reason %d, down %u s)\n", static_cast<int>(note->program->reason),
             static_cast<unsigned>(note->program->downSeconds));
    host_.AppendProgramEvent(*note);
}

void CHideDlg::ShowJoinNotice() {
    const bool stationListInView = m_pSheet && m_pSheet->IsWindowAlive() && m_pSheet->IsStationListActive();
    const bool suppressed = !NVAPAPI.m_Settings.joinNotice || stationListInView;
    // Take is called even when tips are suppressed, with the flag passed in. A single join names
    // the address; several give the count.
    const std::optional<std::vector<StationMac>> joined = joins_.Take(host_.NowFileTime(), suppressed);
    if (!joined) return;
    const std::string text = joined->size() == 1
                                 ? FormatText(texts_.joinOne, {FormatMacAddress(joined->front().data())})
                                 : FormatText(texts_.joinMany, {static_cast<int>(joined->size())});
    host_.ShowTrayTip(texts_.joinTitle, text);
}

void CHideDlg::WatchdogAdapterMissing() {
    // The outage is noted before the watchdog restarts around the fresh adapter detection.
    NoteDown(RecoveryReason::AdapterReturned);
    host_.KillTimer(hidedlg::kWatchdogTimer);
    DestroySheet();
    SetDeviceExistFromDriver();
    StartWatchdog();
    if (m_bDeviceExist) {
        TraceOut("[Zelvin] HideDlg::OnTimer : G_bDeviceRemoved = %d\n", G_bDeviceRemoved);
        // A flagged removal with the adapter found again needs InitCard. The flag is cleared only
        // after that.
        if (G_bDeviceRemoved == 1) {
            SetTrayIcon(TrayState::Lost);
            TraceOut("[Zelvin] HideDlg::OnTimer : G_bDeviceRemoved = TRUE : InitCard()\n");
            InitCard();
            G_bDeviceRemoved = 0;
        }
    } else {
        SetTrayIcon(TrayState::NotExist);
        TraceOut("[Zelvin] HideDlg::OnTimer : m_bDeviceExist = %d, DetectAdapter again\n ", m_bDeviceExist);
        DetectAdapter();
    }
}

void CHideDlg::OnPowerBroadcast(unsigned event) {
    if (event == hidedlg::kPowerSuspend) {
        // The outage is noted before the timers stop, so it is dated at the suspend.
        NoteDown(RecoveryReason::Resumed);
        StopTimers();
    } else if (event == hidedlg::kPowerResumeAutomatic) {
        StartWatchdog();
        m_nCountReconnect = 0;
        int state = 0;
        NVAPAPI.NVAP_QueryInitialState(&state);
        // A driver that is ready at resume gets its configuration at once, and its DHCP server too
        // when GetWinOS reports 7 or more. Otherwise the poll waits for it.
        if (state == 1) {
            SetOidFromReg();
            TraceOut("[Zelvin]Detect PBT_APMRESUMEAUTOMATIC: NVAP_QueryInitialState return %d --> SetOidFromReg\n",
                     state);
            if (NVAPAPI.NVAP_GetWinOS() >= 7) NVAPAPI.NVAP_EnableDhcpServer();
        } else {
            StartDriverPoll();
        }
    }
}

void CHideDlg::OnDeviceChange() {
    TraceOut("[Zelvin]Detect WM_DEVICECHANGE\n");
    if (NVAPAPI.NVAP_IsDeviceExist(&NVAPAPI.m_SelectedAdapter) == 0) {
        TraceOut("[Zelvin]WM_DEVICECHANGE : Set G_bDeviceRemoved = TRUE\n");
        NoteDown(RecoveryReason::AdapterReturned);
        G_bDeviceRemoved = 1;
        CloseHelpWindows();
    } else if (m_bDeviceExist && NVAPAPI.NVAP_QueryOPMode() == 0) {
        // Pulled and plugged back before the removal's message was handled:
        // the adapter is there again, but as a fresh device in station mode,
        // and only a new card initialisation brings the access point back.
        TraceOut("[Zelvin]WM_DEVICECHANGE : adapter back in station mode, Set G_bDeviceRemoved = TRUE\n");
        NoteDown(RecoveryReason::AdapterReturned);
        G_bDeviceRemoved = 1;
    }
}

void CHideDlg::OnConnectComplete() {
    // Below 10, nothing is done, and m_bProfilePending is left unchanged.
    if (NVAPAPI.NVAP_GetWinOS() < 10) return;
    if (m_bProfilePending == 1) {
        AP_CONFIG_DATA record;
        std::memset(&record, 0, sizeof record);
        NVAPAPI.NVAP_ReadConfigData(&record);
        std::string ssid = SsidTextOf(record);
        // The SSID length is clamped to the size of the Ssid array before the key is set.
        int length = static_cast<int>(record.SsidLength < sizeof record.Ssid ? record.SsidLength : sizeof record.Ssid);
        NVAPAPI.NVAP_SetAuthSecuKey(&record.AuthSecuData, record.Ssid, length);
        TraceOut("[Zelvin] HideDlg::OnConnectComplete(): strSSID = %s\n", ssid.c_str());
    }
    m_bProfilePending = 0;
}

void CHideDlg::OnTurnOnRadio() {
    if (m_bRadioOn != 0) return;
    TraceOut("[Zelvin] HideDlg::OnTurnOnRadio() --> SetVistaWindowsProfile(strSSID = %s)\n", "getUpdatedSSID");
    UpdateVistaProfile("getUpdatedSSID");
    m_bRadioOn = 1;
    // The recovery is dated at the switch-on itself, not at the next tick.
    NoteBroughtBack();
}

void CHideDlg::OnTurnOffRadio() {
    if (m_bRadioOn != 1) return;
    // The outage is noted before the icon goes to Lost and the radio flag is cleared.
    NoteDown(RecoveryReason::RadioOn);
    SetTrayIcon(TrayState::Lost);
    m_bRadioOn = 0;
}
