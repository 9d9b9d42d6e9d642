// The tray icon, its menu and commands, the configuration sheet's creation,
// and the hidden window's shutdown and station-mode switch.
#include <cstring>

#include "app/hide_dlg.h"
#include "app/station_mode_command.h"
#include "app/tooltip_text.h"
#include "core/nvap_binding.h"
#include "core/safe_format.h"
#include "monitor/event_log_format.h"
#include "platform/platform.h"

namespace {

// A help viewer that ignores close requests must not hang the interface:
// ask a bounded number of times, pausing briefly between requests.
constexpr int kCloseAttempts = 20;
// Space added below the help button's bottom edge when ShowConfigSheet resizes the sheet. A help
// button ending at y 372 gives a sheet bottom of 382.
constexpr int kHelpMarginBelowPx = 10;

}  // namespace

CHideDlg::CHideDlg(HideDlgHost& host) : host_(host) {}

CHideDlg::~CHideDlg() { RefreshTrayArea(); }

// The recovery line is added only in the Good, Normal and Weak states, and only once a recovery
// time exists. Lost and NotExist always show their plain text.
std::string CHideDlg::TooltipFor(TrayState state) const {
    const bool running = state == TrayState::Good || state == TrayState::Normal || state == TrayState::Weak;
    const std::optional<std::uint64_t> recovered = recovery_.LastRecovery();
    if (!running || !recovered) return TooltipText(texts_.TooltipFormat(state));
    return TooltipText(texts_.TooltipFormat(state), FormatText(texts_.lastRecovery, {FormatLocalFileTime(*recovered)}));
}

bool CHideDlg::AddTrayIcon() {
    // trayState_ is set even when adding fails, so OnTaskbarCreated can add the icon back later in
    // this state.
    TrayState state = m_bDeviceExist ? TrayState::Lost : TrayState::NotExist;
    trayState_ = state;
    bool added = host_.TrayAdd(state, TooltipFor(state));
    if (added) m_bTrayIconAdded = 1;
    return added;
}

bool CHideDlg::SetTrayIcon(TrayState state) {
    trayState_ = state;
    std::string tooltip = TooltipFor(state);
    // If modifying fails, for example because the notification area dropped the icon, the icon is
    // deleted and added again. m_bTrayIconAdded then follows the result of the new add.
    bool result = host_.TrayModify(state, tooltip);
    if (!result) {
        host_.TrayDelete();
        result = host_.TrayAdd(state, tooltip);
        m_bTrayIconAdded = result ? 1 : 0;
    }
    // The open sheet's small icon follows every state change of the tray icon.
    if (m_pSheet && m_pSheet->IsWindowAlive()) m_pSheet->SetSmallIcon(state);
    return result;
}

void CHideDlg::RemoveTrayIcon() {
    if (host_.TrayDelete()) m_bTrayIconAdded = 0;
}

void CHideDlg::OnTaskbarCreated() {
    // After OnTrayExit has removed the icon, a restarted taskbar must not get it back.
    if (ended_) return;
    m_bTrayIconAdded = host_.TrayAdd(trayState_, TooltipFor(trayState_)) ? 1 : 0;
}

int CHideDlg::OnTrayNotify(unsigned mouseMessage) {
    // While a modal step runs, every click is ignored. Double-click also needs the adapter flag
    // and the driver's presence check. The result is 0 in every case.
    if (m_bBusy) return 0;
    if (mouseMessage == hidedlg::kMouseLeftButtonDoubleClick) {
        if (m_bDeviceExist && NVAPAPI.NVAP_IsDeviceExist(&NVAPAPI.m_SelectedAdapter) != 0) ShowConfigSheet();
    } else if (mouseMessage == hidedlg::kMouseRightButtonDown) {
        ShowTrayMenu();
    }
    return 0;
}

void CHideDlg::ShowTrayMenu() {
    host_.ShowTrayMenu({
        {hidedlg::kCmdLaunchConfig, texts_.trayLaunch},
        {hidedlg::kCmdSwitchStationMode, texts_.traySwitchStationMode},
        {hidedlg::kCmdExit, texts_.trayExit},
    });
}

void CHideDlg::OnCommand(unsigned id) {
    switch (id) {
        case hidedlg::kCmdLaunchConfig: OnLaunchConfig(); break;
        case hidedlg::kCmdExit: OnTrayExit(); break;
        case hidedlg::kCmdSwitchStationMode: OnSwitchToStationMode(); break;
        default: break;
    }
}

void CHideDlg::OnLaunchConfig() {
    if (m_bBusy || !m_bDeviceExist) return;
    if (NVAPAPI.NVAP_IsDeviceExist(&NVAPAPI.m_SelectedAdapter) == 0) return;
    ShowConfigSheet();
}

void CHideDlg::ShowConfigSheet() {
    if (m_bBusy) return;
    // With no adapter, a stop message is shown. m_bBusy is raised while it is up, so tray clicks
    // and timers are ignored during the modal box.
    if (!m_bDeviceExist) {
        m_bBusy = 1;
        host_.ShowMessage({true, texts_.driverNotOk, texts_.apConfigMsg, MessageIcon::Stop});
        m_bBusy = 0;
        return;
    }
    if (m_pSheet && m_pSheet->IsWindowAlive()) {
        m_pSheet->BringToForeground();
        return;
    }
    // Resetting the event log view happens only for a new sheet, not when an existing one is
    // raised.
    host_.ResetEventLogShown();
    m_pSheet.reset();  // a sheet the user closed leaves its object behind
    m_pSheet = host_.CreateSheet(texts_.configTitle);
    if (!m_pSheet) return;
    ScreenRect rect = m_pSheet->WindowRect();
    // Only the bottom edge moves. The sheet is shrunk or grown to end kHelpMarginBelowPx below its
    // help button, for example from 900 down to 130 when the help button ends at 120.
    rect.bottom = m_pSheet->HelpButtonRect().bottom + kHelpMarginBelowPx;
    m_pSheet->MoveTo(rect);
    m_pSheet->BringToForeground();
}

void CHideDlg::DestroySheet() {
    if (!m_pSheet) return;
    if (m_pSheet->IsWindowAlive()) m_pSheet->DestroyWindow();
    m_pSheet.reset();
}

void CHideDlg::OnTrayExit() {
    if (m_bBusy) return;
    // The sheet and help windows are closed first, then the icon is removed and ended_ is set
    // before EndDialog(1). Library teardown is left to OnDestroy.
    DestroySheet();
    CloseHelpWindows();
    RemoveTrayIcon();
    ended_ = true;
    host_.EndDialog(1);
}

void CHideDlg::OnSwitchToStationMode() {
    // A modal step of start-up or of the watchdog is still running: ending the
    // window is refused then, so handing the adapter over would leave this
    // program running on an adapter in station mode.
    if (m_bBusy) return;
    // When another process uses the library, the switch is refused with a message and nothing is
    // changed.
    if (NVAPAPI.NVAP_DetectMoreThanOneProcess() != 0) {
        host_.ShowMessage({true, texts_.uiLocked, texts_.apConfigMsg, MessageIcon::Exclamation});
        return;
    }
    // The order is: operating mode 0, end the window, then restore the station settings, and
    // delete the profile only when GetWinOS reports 10 or more.
    NVAPAPI.NVAP_SetOPMode(0);
    OnTrayExit();
    NVAPAPI.NVAP_RestoreStationSetting();
    if (NVAPAPI.NVAP_GetWinOS() >= 10) NVAPAPI.NVAP_DeleteVistaWindowsProfile();

    const auto& settings = NVAPAPI.m_Settings;
    // The driver filled the field: a 64-byte ID has no terminator inside it.
    const auto& field = NVAPAPI.m_SelectedAdapter.HardwareId;
    // strnlen stops at the field's size, so a full 64-byte ID gives exactly 64 characters.
    const std::string hardwareId(field, strnlen(field, sizeof field));
    StationModeLaunch launch = BuildStationModeLaunch(zelvin::CurrentPlatform().ExecutablePath(),
                                                      settings.utilityFileName, settings.shortcutFolderName,
                                                      settings.shortcutUiName, hardwareId);
    host_.StartProgram(launch.programPath, launch.commandLine, launch.workingFolder);
}

// With untilGone false, only the first match gets a single request. With true, requests repeat
// until no window has the title or kCloseAttempts is spent, with a pause between them.
void CHideDlg::CloseWindowsTitled(const std::string& title, bool untilGone) {
    // An empty title would match every untitled window of the desktop.
    if (title.empty()) return;
    for (int attempt = 0; attempt < kCloseAttempts; ++attempt) {
        WindowRef window = host_.FindTopLevelWindow(title);
        if (window == 0) return;
        host_.PostCloseRequest(window);
        if (!untilGone) return;
        host_.PauseBriefly();
    }
}

void CHideDlg::CloseHelpWindows() {
    // The message box gets one request. Each help viewer is asked until it is gone.
    CloseWindowsTitled(texts_.apConfigMsg, false);
    CloseWindowsTitled("SoftAP Utility Help", true);
    CloseWindowsTitled("HTML Help", true);
    CloseWindowsTitled(texts_.apConfigHelp, true);
}

void CHideDlg::OnDestroy() {
    // If the library never loaded, there is nothing to disable or deinitialise.
    if (NVAPAPI.m_hLibrary == nullptr) return;
    if (NVAPAPI.NVAP_GetWinOS() >= 7) NVAPAPI.NVAP_DisableDhcpServer();
    NVAPAPI.NVAP_DeInitial();
}

void CHideDlg::RefreshTrayArea() {
    // Either lookup failing ends the sweep quietly.
    WindowRef tray = host_.FindTopLevelWindowByClass("Shell_TrayWnd");
    if (tray == 0) return;
    WindowRef toolbar = host_.FindDescendantByClass(tray, "ToolbarWindow32");
    if (toolbar == 0) return;
    int width = host_.ClientWidth(toolbar);
    // Posts a move at x = 1 for each y from 1 to width - 1. A width of 5 gives y = 1, 2, 3 and 4.
    for (int y = 1; y < width; ++y) host_.PostMouseMove(toolbar, 1, y);
}
