/*
 * Implements the station list page: a list of associated stations, refreshed from the driver on a
 * 2-second timer that runs only while the page is active, plus a block command. Each refresh reads
 * the station table, remembers the selected station by MAC address, and rebuilds every row and
 * m_stations in the same order. It then reselects that station if it is still present and sets the
 * block button's state. Blocking goes through the context's blockStation callback, which returns
 * an empty string on success or the message to show; success triggers an immediate refresh.
 */
#include "monitor/mac_table_page.h"

#include "core/format.h"
#include "core/trace.h"

using namespace zelvin::tk;

namespace {

DialogLayout MacTableLayout() {
    DialogLayout layout;
    layout.SetCaption(uikey::IDS_TAB_MACTABLE);
    layout.cx = 276;
    layout.cy = 190;
    layout.Add(CMacTablePage::kIdMacList, ControlKind::ListView, "", 7, 7, 262, 154,
               kBorder | kShowSelectionAlways);
    layout.Add(CMacTablePage::kIdBlock, ControlKind::Button, uikey::IDS_BLOCK_DEVICE, 169, 168, 100, 15);
    return layout;
}

// TxMode::Ht, and any value outside the three cases, traces as HT....
const char* ModeTraceName(TxMode mode) {
    switch (mode) {
        case TxMode::Cck: return "MODE_CCK";
        case TxMode::Ofdm: return "MODE_OFDM";
        case TxMode::Ht: break;
    }
    return "HT...";
}

}  // namespace

BlockCommandState BlockCommandFor(bool sheetCanBlock, int selectedRow) {
    // The command is shown wherever the sheet has a blocker, and is usable only when a row is also
    // selected; kNoItem means no row.
    return BlockCommandState{sheetCanBlock, sheetCanBlock && selectedRow != kNoItem};
}

CMacTablePage::CMacTablePage(const PageContext& context) : PropertyPage(MacTableLayout()), m_context(context) {
    const CUISTR& text = m_context.text;
    m_strColumnTitle = {text.IDS_MACADDR, text.IDS_AID, text.IDS_POWERSAVING, text.IDS_MAC_TBL_11N_MCS_BW};
}

bool CMacTablePage::OnInitDialog() {
    const bool result = PropertyPage::OnInitDialog();
    InitListCtrl();
    // A second InitTable changes nothing, so a repeated OnInitDialog leaves the table as it was.
    m_HTTable.InitTable();
    ApplyEnabling();
    return result;
}

void CMacTablePage::InitListCtrl() {
    TraceOut("[Zelvin] CMacTablePage::InitListCtrl\n");
    Control& list = Item(kIdMacList);
    list.SetExtendedStyle(kLvGridLines | kLvFullRowSelect | kLvInfoTip);
    const std::array<int, 4> widths = StationColumnWidths(list.WindowRect().Width());
    for (int column = 0; column < 4; ++column) {
        list.InsertColumn(column, m_strColumnTitle[static_cast<std::size_t>(column)],
                          widths[static_cast<std::size_t>(column)]);
    }
}

bool CMacTablePage::OnSetActive() {
    TraceOut("[Zelvin] CMacTablePage::OnSetActive()-->SetTimer\n");
    // The timer exists only between OnSetActive and OnKillActive, so the driver is not queried
    // while another page is shown.
    SetTimer(kRefreshTimer, kRefreshPeriodMs);
    return PropertyPage::OnSetActive();
}

bool CMacTablePage::OnKillActive() {
    TraceOut("[Zelvin] CMacTablePage::OnKillActive()-->KillTimer\n");
    KillTimer(kRefreshTimer);
    return PropertyPage::OnKillActive();
}

void CMacTablePage::OnTimer(unsigned id) {
    RefreshList();
    PropertyPage::OnTimer(id);
}

void CMacTablePage::RefreshList() {
    const StationTableQuery query = QueryStationTable(m_context.api);
    // There is no station table to read, as in the tests' failed or unknown model cases; nothing
    // is traced and the rows stay.
    if (query.record == StationRecord::None) return;
    const bool is11n = query.record == StationRecord::Ht;
    TraceOut(is11n ? "[Zelvin] CMacTablePage::OnTimer: NVAP_QueryMacTable return = %d\n"
                   : "[Zelvin] CMacTablePage::OnTimer: NVAP_QueryMacTableNOT_11N return = %d\n",
             query.successByte);
    // A failed query keeps the rows of the last one that answered.
    if (query.successByte == 0) return;

    // The rows are made anew; the station the user selected stays selected
    // while it is associated, so it can be blocked between two refreshes.
    const std::optional<StationEntry> selected = SelectedStation();
    // The selected station is read before the rows are cleared and m_stations is replaced, because
    // SelectedStation looks it up by row in m_stations.
    Item(kIdMacList).ClearItems();
    // m_stations is replaced before the rows are added, so row i and m_stations[i] stay the same
    // station.
    m_stations = query.stations;
    TraceOut(is11n ? "[Zelvin] CMacTablePage::OnTimer: bIs11nMACTableType = TRUE\n"
                   : "[Zelvin] CMacTablePage::OnTimer: bIs11nMACTableType = FALSE\n");
    for (std::size_t i = 0; i < query.stations.size(); ++i) {
        AddStationRow(static_cast<int>(i), query.stations[i], query.record);
    }
    // The station is found by address, so one that moved rows stays selected, while one that left
    // is not found and no row is selected.
    if (selected) SelectStation(selected->mac);
    ApplyEnabling();
}

std::optional<StationEntry> CMacTablePage::SelectedStation() {
    const int row = Item(kIdMacList).Selection();
    // No selection is a negative row, and a row beyond m_stations has no station from the last
    // refresh.
    if (row < 0 || static_cast<std::size_t>(row) >= m_stations.size()) return std::nullopt;
    return m_stations[static_cast<std::size_t>(row)];
}

void CMacTablePage::SelectStation(const std::array<unsigned char, 6>& mac) {
    for (std::size_t i = 0; i < m_stations.size(); ++i) {
        if (m_stations[i].mac == mac) {
            Item(kIdMacList).Select(static_cast<int>(i));
            return;
        }
    }
}

void CMacTablePage::ApplyEnabling() {
    const BlockCommandState block = BlockCommandFor(static_cast<bool>(m_context.blockStation),
                                                    Item(kIdMacList).Selection());
    Item(kIdBlock).Show(block.shown);
    Item(kIdBlock).Enable(block.enabled);
}

void CMacTablePage::OnCommand(int controlId, Notification code) {
    if (controlId == kIdBlock && code == Notification::Clicked) {
        BlockSelectedStation();
        return;
    }
    if (controlId == kIdMacList && code == Notification::ItemChanged) {
        ApplyEnabling();
        return;
    }
    if (controlId == kIdMacList && code == Notification::ContextMenu) {
        ShowListMenu();
        return;
    }
    PropertyPage::OnCommand(controlId, code);
}

void CMacTablePage::ShowListMenu() {
    // The menu appears only when the block command is usable, that is, with a blocker and a
    // selected row.
    if (!BlockCommandFor(static_cast<bool>(m_context.blockStation), Item(kIdMacList).Selection()).enabled) return;
    const MenuItem items[] = {{kMenuBlock, m_context.text.IDS_BLOCK_DEVICE, true}};
    if (TrackPopupMenu(items) == kMenuBlock) BlockSelectedStation();
}

void CMacTablePage::BlockSelectedStation() {
    const std::optional<StationEntry> station = SelectedStation();
    if (!station || !m_context.blockStation) return;
    const std::string refusal = m_context.blockStation(station->mac);
    // A non-empty return is the refusal text, and the rows are left as they were.
    if (!refusal.empty()) {
        ShowMessageBox(refusal, m_context.text.IDS_APCONFIGMSG, kMbOk | kMbIconExclamation);
        return;
    }
    // Refreshing at once lets the blocked station's row go without waiting for the next tick.
    RefreshList();
}

void CMacTablePage::AddStationRow(int row, const StationEntry& station, StationRecord record) {
    Control& list = Item(kIdMacList);
    const std::string address = FormatMacAddress(station.mac.data());
    list.InsertItem(row, address);
    TraceOut(record == StationRecord::Ht
                 ? "[Zelvin] CMacTablePage::OnTimer: KX_802_11_MAC_TABLE --> strMacAddr = %s\n"
                 : "[Zelvin] CMacTablePage::OnTimer: KX_802_11_MAC_TABLE_NOT_11N --> strMacAddr = %s\n",
             address.c_str());
    list.SetSubItemText(row, 1, FormatString("%d", static_cast<int>(station.assocId)));
    list.SetSubItemText(row, 2, station.powerSave ? m_context.text.IDS_YES : m_context.text.IDS_NO);
    // Only 802.11n records carry a rate; other rows leave the rate column empty.
    if (record != StationRecord::Ht || !station.txRate) return;

    const TxRateText rate = DescribeTxRate(*station.txRate, m_HTTable);
    TraceOut("[Zelvin] CMacTablePage::OnTimer: macTable.Entry[%d].TxRate.field.MODE = %s\n", row,
             ModeTraceName(rate.mode));
    TraceOut("[Zelvin] CMacTablePage::OnTimer: strRate = %s\n", rate.text.c_str());
    list.SetSubItemText(row, 3, rate.text);
}
