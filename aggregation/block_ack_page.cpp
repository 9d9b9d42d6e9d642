/*
 * Runs the 802.11n block-ack page, keeping the capability controls in m_settings through
 * DoDataExchange. Creation reads the stored capability word, shows it and sends it back as the
 * capability in force; each activation then shows what the driver has in force. Clicks update the
 * settings and the enabling rules, Apply sends the capability, and the session buttons run a
 * dialog and send its request. A one-second timer refreshes both session lists while this is the
 * sheet's active page. The same refresh fills the station vectors handed to the delete dialog.
 */
#include "aggregation/block_ack_page.h"

#include <string>

#include "aggregation/block_ack_dlgs.h"
#include "core/ba_capability_word.h"
#include "toolkit/exchange.h"

using namespace zelvin::tk;

namespace {

DialogLayout BlockAckLayout() {
    DialogLayout layout;
    layout.SetCaption(uikey::IDS_TAB_BLOCK_ACK);
    layout.cx = 276;
    layout.cy = 190;
    // A-MSDU and power save, one row each.
    layout.Add(CBlockAck::kIdAmsduGroup, ControlKind::GroupBox, "A-MSDU", 5, 2, 92, 27);
    layout.Add(CBlockAck::kIdAmsduEnable, ControlKind::CheckBox, "Enable", 11, 13, 36, 10);
    layout.Add(CBlockAck::kIdAmsduMax3839, ControlKind::RadioButton, "Max: 3839", 49, 13, 46, 10, kGroup);
    // The larger size is never offered; it keeps its place in the group.
    layout.AddHidden(CBlockAck::kIdAmsduMax7935, ControlKind::RadioButton, "Max: 7935", 49, 13, 46, 10);
    layout.Add(CBlockAck::kIdPowerSaveGroup, ControlKind::GroupBox, "Spatial Multiplexing Power Save", 100, 2, 171,
               27, kGroup);
    layout.Add(CBlockAck::kIdSmEnable, ControlKind::RadioButton, "SM enable", 106, 13, 46, 10, kGroup);
    layout.Add(CBlockAck::kIdStaticSmps, ControlKind::RadioButton, "Static SMPS", 154, 13, 52, 10);
    layout.Add(CBlockAck::kIdDynamicSmps, ControlKind::RadioButton, "Dynamic SMPS", 208, 13, 60, 10);
    // Aggregation and how sessions are set up.
    layout.Add(CBlockAck::kIdMpduAggregation, ControlKind::CheckBox, "MPDU Aggregation", 5, 34, 80, 10, kGroup);
    layout.Add(CBlockAck::kIdManual, ControlKind::RadioButton, uikey::IDS_BLOCKACK_MANUAL, 88, 34, 42, 10, kGroup);
    layout.Add(CBlockAck::kIdAuto, ControlKind::RadioButton, uikey::IDS_BLOCKACK_AUTO, 132, 34, 36, 10);
    layout.Add(CBlockAck::kIdDensityLabel, ControlKind::Static, uikey::IDS_BLOCKACK_DENSITY, 171, 35, 49, 8, kGroup);
    // A combo the user can type into, so density text is not limited to the listed choices; Apply
    // sends whatever ComboTextExact reads.
    layout.Add(CBlockAck::kIdDensity, ControlKind::DropDownCombo, "", 222, 32, 49, 90, kVerticalScroll);
    // The sessions, one group per direction; the lists take the full width
    // so that every column title fits.
    layout.Add(CBlockAck::kIdOriginatorGroup, ControlKind::GroupBox, uikey::IDS_BLOCKACK_ORIGINATOR, 5, 47, 266, 62);
    layout.Add(CBlockAck::kIdOriginatorList, ControlKind::ListView, "", 11, 57, 254, 34,
               kBorder | kShowSelectionAlways);
    layout.Add(CBlockAck::kIdOriginatorAdd, ControlKind::Button, uikey::IDS_BLOCKACK_ADD, 173, 93, 44, 14);
    layout.Add(CBlockAck::kIdOriginatorDelete, ControlKind::Button, uikey::IDS_BLOCKACK_DELETE, 221, 93, 44, 14);
    layout.Add(CBlockAck::kIdRecipientGroup, ControlKind::GroupBox, uikey::IDS_BLOCKACK_RECIPIENT, 5, 111, 266, 62);
    layout.Add(CBlockAck::kIdRecipientList, ControlKind::ListView, "", 11, 121, 254, 34,
               kBorder | kShowSelectionAlways);
    layout.Add(CBlockAck::kIdRecipientDelete, ControlKind::Button, uikey::IDS_BLOCKACK_DELETE, 221, 157, 44, 14);
    // APPLY puts the capability rows in force; the sessions change at once.
    layout.Add(CBlockAck::kIdApply, ControlKind::Button, uikey::IDS_BLOCKACK_CONFIRM, 219, 175, 52, 14);
    return layout;
}

}  // namespace

CBlockAck::CBlockAck(const PageContext& context) : PropertyPage(BlockAckLayout()), m_context(context) {}

const std::vector<MacAddress>& CBlockAck::SessionList(BlockAckDirection direction) const {
    // A reference to the page's own vector; the delete dialog takes a copy, so a refresh while it
    // is open leaves its rows alone.
    return direction == BlockAckDirection::Originator ? m_OriginatorSessions : m_RecipientSessions;
}

bool CBlockAck::OnInitDialog() {
    InitSessionList(kIdOriginatorList);
    InitSessionList(kIdRecipientList);
    m_OriginatorList.Attach(*this, kIdOriginatorList);
    m_RecipientList.Attach(*this, kIdRecipientList);
    Control& density = Item(kIdDensity);
    // Density choices are 0 to 7.
    for (int value = 0; value <= 7; ++value) density.AddItem(std::to_string(value));

    // Whatever was stored is put in force each time the page is made.
    KX_802_11_BA_CAPABILITY_WORD word = 0;
    m_context.api.NVAP_ReadBACap(&word);
    // The capability sent is rebuilt from m_settings rather than passed through from the word, so
    // the settings' own rules shape what goes in force.
    ShowCapability(UnpackBaCapabilityWord(word), m_settings);
    m_context.api.NVAP_SetBACap(CapabilityFromSettings(m_settings));

    // Applied before the base call so the controls come up already enabled or disabled to match
    // m_settings.
    ApplyEnablingRules();
    const bool result = PropertyPage::OnInitDialog();  // shows the values
    // Started only once the controls exist; OnDestroy kills it.
    SetTimer(kRefreshTimer, kRefreshPeriodMs);
    return result;
}

void CBlockAck::InitSessionList(int listId) {
    Control& list = Item(listId);
    // Columns are sized from the list's current width.
    list.ClearItems();
    list.SetExtendedStyle(kLvGridLines | kLvFullRowSelect | kLvInfoTip);
    int index = 0;
    for (const ListColumn& column : SessionColumns(list.WindowRect().Width(), m_context.text.IDS_BLOCKACK_MAC))
        list.InsertColumn(index++, column.title, column.width);
}

bool CBlockAck::OnSetActive() {
    // Each activation shows what the driver has in force now, not the stored word, so changes made
    // elsewhere appear here.
    KX_802_11_BA_CAPABILITY inForce{};
    m_context.api.NVAP_QueryBACap(&inForce);
    ShowCapability(inForce, m_settings);
    ApplyEnablingRules();
    UpdateData(false);
    return PropertyPage::OnSetActive();
}

void CBlockAck::DoDataExchange(DataExchange& dx) {
    dx.Check(kIdAmsduEnable, m_settings.m_bAmsduEnable);
    // The hidden 7935 button still belongs to the size group, so a large size in m_settings shows
    // as its check.
    dx.Radio(kIdAmsduMax3839, m_settings.m_nAmsduSize);
    dx.Radio(kIdSmEnable, m_settings.m_nPowerSave);
    dx.Check(kIdMpduAggregation, m_settings.m_bMpduAggregation);
    dx.Radio(kIdManual, m_settings.m_nSetUp);
    dx.ComboTextExact(kIdDensity, m_settings.m_strDensity);
}

void CBlockAck::ApplyEnablingRules() {
    // The rules read m_settings, not the controls, so a caller runs UpdateData(true) first
    // whenever clicks have changed them.
    const BlockAckEnabling enabling = DecideBlockAckEnabling(m_settings);
    for (int id : {kIdManual, kIdAuto}) Item(id).Enable(enabling.setUpRadios);
    Item(kIdDensity).Enable(enabling.density);
    for (int id : {kIdOriginatorAdd, kIdOriginatorDelete, kIdRecipientDelete}) Item(id).Enable(enabling.sessionButtons);
    for (int id : {kIdAmsduMax3839, kIdAmsduMax7935}) Item(id).Enable(enabling.sizeRadios);
}

void CBlockAck::OnCommand(int controlId, Notification code) {
    // Only clicks are handled here; other notifications, such as density edits, reach m_settings
    // at the next UpdateData(true).
    if (code != Notification::Clicked) {
        PropertyPage::OnCommand(controlId, code);
        return;
    }
    switch (controlId) {
        case kIdMpduAggregation:
        case kIdManual:
        case kIdAuto:
        case kIdAmsduEnable:
            // These clicks change which controls are enabled, so the controls are read back before
            // the rules run. The power-save and size radios take the default branch and are read
            // only at Apply.
            UpdateData(true);
            ApplyEnablingRules();
            return;
        case kIdApply:
            OnApplyCapability();
            return;
        case kIdOriginatorAdd:
            OnAddSession();
            return;
        case kIdOriginatorDelete:
            OnDeleteSession(BlockAckDirection::Originator);
            return;
        case kIdRecipientDelete:
            OnDeleteSession(BlockAckDirection::Recipient);
            return;
        default:
            PropertyPage::OnCommand(controlId, code);
    }
}

void CBlockAck::OnApplyCapability() {
    // Read first so typed density text and unapplied clicks are in the capability built.
    UpdateData(true);
    const KX_802_11_BA_CAPABILITY cap = CapabilityFromSettings(m_settings);
    // Puts the capability in force and stores it as the word the next creation reads.
    ApplyBlockAckCapability(m_context.api, cap);
    ApplyEnablingRules();
}

// The lists are not refreshed after a request: the next tick shows what the
// driver made of it.
void CBlockAck::OnAddSession() {
    CAddBlockAckDlg dialog(m_context);
    // A new dialog on each click, so its stations come from a fresh query; any result but kIdOk
    // sends nothing.
    if (dialog.DoModal(Handle()) != kIdOk) return;
    m_context.api.NVAP_SetIMMEBA(AddSessionRequest(dialog.m_Station, dialog.m_nTID, dialog.m_nWinSize));
}

void CBlockAck::OnDeleteSession(BlockAckDirection direction) {
    // The stations of the last refresh, which may include sessions that ended since.
    CDeleteBlockAckDlg dialog(m_context, SessionList(direction), direction);
    if (dialog.DoModal(Handle()) != kIdOk) return;
    m_context.api.NVAP_SetIMMEBA(TeardownRequest(direction, dialog.m_Station, dialog.m_nTID));
}

bool CBlockAck::IsActivePage() const { return Sheet() != nullptr && Sheet()->ActivePage() == this; }

void CBlockAck::OnTimer(unsigned id) {
    // The timer also fires while another page is showing, so refresh runs only when this page is
    // the active one.
    if (id == kRefreshTimer && IsActivePage()) RefreshSessions();
    PropertyPage::OnTimer(id);
}

void CBlockAck::RefreshSessions() {
    KX_802_11_BLOCK_ACK_TABLE table{};
    if (m_context.api.NVAP_QueryBATable(&table) == 0) return;  // the lists keep the last good table
    // Both lists are rebuilt from one query, so they always show the same driver snapshot.
    ShowSessions(kIdOriginatorList, SessionRows(table.Originator, table.OriginatorCount), m_OriginatorSessions);
    ShowSessions(kIdRecipientList, SessionRows(table.Recipient, table.RecipientCount), m_RecipientSessions);
}

void CBlockAck::ShowSessions(int listId, const std::vector<BlockAckRow>& rows, std::vector<MacAddress>& sessions) {
    Control& list = Item(listId);
    list.ClearItems();
    // Rows and stations are cleared and filled together, so sessions[i] is the station of list row
    // i.
    sessions.clear();
    for (const BlockAckRow& row : rows) {
        // cells[0] becomes the item text, the address column; later cells fill subitems by column
        // index.
        const int index = list.InsertItem(list.ItemCount(), row.cells[0]);
        for (int column = 1; column < static_cast<int>(row.cells.size()); ++column)
            list.SetSubItemText(index, column, row.cells[column]);
        sessions.push_back(row.station);
    }
}

void CBlockAck::OnDestroy() {
    // Killed before the base destroys the window so no refresh runs after.
    KillTimer(kRefreshTimer);
    PropertyPage::OnDestroy();
}
