#include "monitor/about_page.h"

#include "platform/platform.h"
#include "toolkit/exchange.h"
#include "toolkit/layout_grid.h"

using namespace zelvin::tk;

namespace {

// The program's own icon resource, looked up in the running executable.
constexpr const char* kProgramIcon = "#101";

// Two label/value pairs per row.
const Columns kColumns{{7, 86, 146, 208}};
// The widths keep each control inside its column. For example, the left label at 7 plus 76 ends
// before the left value starts at 86.
constexpr int kLeftLabelWidth = 76;
constexpr int kLeftValueWidth = 58;
constexpr int kRightLabelWidth = 60;
constexpr int kRightValueWidth = 61;
constexpr int kTextHeight = 8;

// Adds one row: a label and a value in columns 0 and 1, and another pair in columns 2 and 3. Only
// the right pair can be created hidden. All four controls start with empty text, which
// DoDataExchange fills in.
void AddRow(DialogLayout& layout, int y, int leftLabel, int leftValue, int rightLabel, int rightValue,
            bool rightVisible = true) {
    layout.Add(leftLabel, ControlKind::Static, "", kColumns.X(0), y, kLeftLabelWidth, kTextHeight);
    layout.Add(leftValue, ControlKind::Static, "", kColumns.X(1), y, kLeftValueWidth, kTextHeight);
    layout.Add(rightLabel, ControlKind::Static, "", kColumns.X(2), y, kRightLabelWidth, kTextHeight, kStyleNone,
               rightVisible);
    layout.Add(rightValue, ControlKind::Static, "", kColumns.X(3), y, kRightValueWidth, kTextHeight, kStyleNone,
               rightVisible);
}

DialogLayout AboutLayout() {
    using P = CAboutPage;
    DialogLayout layout;
    layout.SetCaption(uikey::IDS_TAB_ABOUT);
    layout.cx = 276;
    layout.cy = 190;
    layout.Add(P::kIdIcon, ControlKind::Icon, kProgramIcon, 7, 7, 21, 20);
    layout.Add(P::kIdLink, ControlKind::Button, P::kWebAddress, 37, 7, 150, 14);
    layout.Add(P::kIdLegalCopyright, ControlKind::Static, "", 37, 26, 232, kTextHeight);
    // Row n is placed through rows.Y(n). Index 4 is never used, which leaves a gap between the
    // EEPROM row and the network rows.
    const Rows rows{.top = 48, .pitch = 16};
    AddRow(layout, rows.Y(0), P::kIdUtilityVersionLabel, P::kIdUtilityVersion, P::kIdUtilityDateLabel,
           P::kIdUtilityDate);
    AddRow(layout, rows.Y(1), P::kIdLibraryVersionLabel, P::kIdLibraryVersion, P::kIdLibraryDateLabel,
           P::kIdLibraryDate);
    AddRow(layout, rows.Y(2), P::kIdDriverVersionLabel, P::kIdDriverVersion, P::kIdDriverDateLabel,
           P::kIdDriverDate);
    // The firmware pair stays hidden unless the adapter reports a version.
    AddRow(layout, rows.Y(3), P::kIdEepromLabel, P::kIdEeprom, P::kIdFirmwareLabel, P::kIdFirmware, false);
    AddRow(layout, rows.Y(5), P::kIdIpAddressLabel, P::kIdIpAddress, P::kIdMacAddressLabel, P::kIdMacAddress);
    AddRow(layout, rows.Y(6), P::kIdSubnetMaskLabel, P::kIdSubnetMask, P::kIdGatewayLabel, P::kIdGateway);
    // Bottom right, where the other pages keep their buttons.
    layout.Add(P::kIdSaveDiagnostics, ControlKind::Button, uikey::IDS_SAVE_DIAGNOSTICS, 169, 168, 100, 15);
    return layout;
}

}  // namespace

// The layout is built before the base is constructed. Redirection and the diagnostics action are
// moved in, so a test's switch is the one used at initialisation.
CAboutPage::CAboutPage(const PageContext& context, FsRedirection redirection, PageAction saveDiagnostics)
    : PropertyPage(AboutLayout()),
      m_context(context),
      m_redirection(std::move(redirection)),
      m_saveDiagnostics(std::move(saveDiagnostics)) {}

// The base runs first so the controls exist before they are hidden, enabled or filled. The driver
// is read once here. Later refreshes only update the IP texts.
bool CAboutPage::OnInitDialog() {
    const bool result = PropertyPage::OnInitDialog();
    m_about = ReadAboutTexts(m_context.api, m_redirection);
    // The EEPROM pair is created visible and hidden here when absent. The firmware pair does the
    // opposite, as the layout creates it hidden.
    if (!m_about.eepromShown) {
        Item(kIdEepromLabel).Show(false);
        Item(kIdEeprom).Show(false);
    }
    const CUISTR& text = m_context.text;
    m_strUtilityVersionLabel = text.IDS_ABOUT_NV_VERSION;
    m_strLibraryVersionLabel = text.IDS_NVAPAPI_DLL;
    m_strDriverVersionLabel = text.IDS_ABOUT_VERSION;
    m_strDateLabel = text.IDS_ABOUT_DATE;
    m_strEepromLabel = text.IDS_EEPROMVERSION;
    m_strIpAddressLabel = text.IDS_ABOUT_IP_ADDR;
    m_strMacAddressLabel = text.IDS_ABOUT_PHY_ADDR;
    m_strSubnetMaskLabel = text.IDS_ABOUT_SUB_MASK;
    m_strGatewayLabel = text.IDS_ABOUT_DEF_GATEWAY;
    // The button is enabled only when an action was handed in.
    Item(kIdSaveDiagnostics).Enable(static_cast<bool>(m_saveDiagnostics));
    // The firmware label text is set only when the pair is shown. Otherwise m_strFirmwareLabel
    // stays empty.
    if (m_about.firmwareShown) {
        m_strFirmwareLabel = text.IDS_FW_VERSION_NAME;
        Item(kIdFirmwareLabel).Show(true);
        Item(kIdFirmware).Show(true);
    }
    // Pushes every member into its control through DoDataExchange. The IP fields are still empty
    // at this point.
    UpdateData(false);
    return result;
}

// Each shared date label is written into all three date-label controls. The IP values come from
// m_ip, the rest from m_about.
void CAboutPage::DoDataExchange(DataExchange& dx) {
    dx.Text(kIdLegalCopyright, m_about.legalCopyright);
    dx.Text(kIdUtilityVersionLabel, m_strUtilityVersionLabel);
    dx.Text(kIdUtilityVersion, m_about.utilityVersion);
    dx.Text(kIdUtilityDateLabel, m_strDateLabel);
    dx.Text(kIdUtilityDate, m_about.utilityDate);
    dx.Text(kIdLibraryVersionLabel, m_strLibraryVersionLabel);
    dx.Text(kIdLibraryVersion, m_about.libraryVersion);
    dx.Text(kIdLibraryDateLabel, m_strDateLabel);
    dx.Text(kIdLibraryDate, m_about.libraryDate);
    dx.Text(kIdDriverVersionLabel, m_strDriverVersionLabel);
    dx.Text(kIdDriverVersion, m_about.driverVersion);
    dx.Text(kIdDriverDateLabel, m_strDateLabel);
    dx.Text(kIdDriverDate, m_about.driverDate);
    dx.Text(kIdEepromLabel, m_strEepromLabel);
    dx.Text(kIdEeprom, m_about.eepromVersion);
    dx.Text(kIdFirmwareLabel, m_strFirmwareLabel);
    dx.Text(kIdFirmware, m_about.firmwareVersion);
    dx.Text(kIdIpAddressLabel, m_strIpAddressLabel);
    dx.Text(kIdIpAddress, m_ip.address);
    dx.Text(kIdMacAddressLabel, m_strMacAddressLabel);
    dx.Text(kIdMacAddress, m_about.macAddress);
    dx.Text(kIdSubnetMaskLabel, m_strSubnetMaskLabel);
    dx.Text(kIdSubnetMask, m_ip.mask);
    dx.Text(kIdGatewayLabel, m_strGatewayLabel);
    dx.Text(kIdGateway, m_ip.gateway);
}

// Uses the MAC stored at initialisation, so it must not run before OnInitDialog has filled
// m_about.
void CAboutPage::RefreshIpTexts() {
    m_ip = ReadIpTexts(m_about.mac);
    UpdateData(false);
}

// Refreshes at once, then starts the periodic refresh. m_nTimerId stays 0 when SetTimer fails, and
// later KillTimer calls get that value.
bool CAboutPage::OnSetActive() {
    RefreshIpTexts();
    m_nTimerId = SetTimer(kIpRefreshTimer, kIpRefreshPeriodMs) ? kIpRefreshTimer : 0;
    return PropertyPage::OnSetActive();
}

// Stops the refresh as soon as the page is left, so hidden pages do not re-read the adapter list.
bool CAboutPage::OnKillActive() {
    KillTimer(m_nTimerId);
    return PropertyPage::OnKillActive();
}

// Any tick refreshes the IP texts before the id reaches the base.
void CAboutPage::OnTimer(unsigned id) {
    RefreshIpTexts();
    PropertyPage::OnTimer(id);
}

// The timer is also stopped on destruction, for a page that is destroyed while still active.
void CAboutPage::OnDestroy() {
    PropertyPage::OnDestroy();
    KillTimer(m_nTimerId);
}

void CAboutPage::OnCommand(int controlId, Notification code) {
    if (controlId == kIdLink && code == Notification::Clicked) {
        // Whether the shell managed to open it is not the page's concern.
        zelvin::CurrentPlatform().ShellOpen(kWebAddress, Handle());
        return;
    }
    // Does nothing when no action was handed in, as with the disabled button.
    if (controlId == kIdSaveDiagnostics && code == Notification::Clicked) {
        if (m_saveDiagnostics) m_saveDiagnostics(Handle());
        return;
    }
    PropertyPage::OnCommand(controlId, code);
}
