/*
 * Builds the dialog that picks a station and TID for a block-ack session, with an add variant and
 * a delete variant. They differ in title, in the window-size row and in where the station rows
 * come from. OnInitDialog fills the TIDs and asks Stations() for the rows. OnOK runs the data
 * exchange and requires a selected row. It then stores m_nTID and m_Station and ends with kIdOk,
 * and the page reads those fields only after DoModal returns kIdOk.
 */
#include "aggregation/block_ack_dlgs.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "monitor/station_table.h"
#include "toolkit/exchange.h"

using namespace zelvin::tk;

namespace {

using Dlg = CBlockAckStationDlg;

// The TID row, then (add dialog only) the window size, then the stations
// under their label and the two buttons.
DialogLayout StationDialogLayout(TextKey title, bool withWindowSize) {
    DialogLayout layout;
    layout.SetCaption(title);
    layout.cx = 190;
    int y = 7;
    layout.Add(Dlg::kIdTidLabel, ControlKind::Static, uikey::IDS_ADD_BLOCKACK_TID, 7, y + 2, 80, 8);
    layout.Add(Dlg::kIdTid, ControlKind::DropDownList, "", 90, y, 40, 100, kVerticalScroll);
    y += 17;
    if (withWindowSize) {
        layout.Add(Dlg::kIdWindowSizeLabel, ControlKind::Static, uikey::IDS_ADD_BLOCKACK_WINDOW_SIZE, 7, y + 2, 80, 8);
        layout.Add(Dlg::kIdWindowSize, ControlKind::Edit, "", 90, y, 40, 12);
        y += 17;
    }
    layout.Add(Dlg::kIdStationsLabel, ControlKind::Static, uikey::IDS_ADD_BLOCKACK_AVAIL_BSSID, 7, y + 2, 176, 8);
    y += 13;
    layout.Add(Dlg::kIdStations, ControlKind::ListView, "", 7, y, 176, 72, kBorder | kShowSelectionAlways);
    y += 72 + 7;
    layout.Add(kIdOk, ControlKind::Button, uikey::IDS_ADD_BLOCKACK_CONFIRM, 75, y, 52, 14, kDefaultButton);
    layout.Add(kIdCancel, ControlKind::Button, uikey::IDS_ADD_BLOCKACK_CANCEL, 131, y, 52, 14);
    // The height follows the rows. With the window size, the buttons sit at y 133 (7, +17 TID, +17
    // window size, +13 label, +79 list) and cy is 154. Without it, they sit at 116 and cy is 137.
    layout.cy = y + 14 + 7;
    return layout;
}

// If the text does not start with a digit, from_chars leaves tid at 0, so such a text reads as TID
// 0.
int TidOf(const std::string& text) {
    int tid = 0;
    std::from_chars(text.data(), text.data() + text.size(), tid);
    return tid;
}

}  // namespace

CBlockAckStationDlg::CBlockAckStationDlg(DialogLayout layout, const PageContext& context)
    : Dialog(std::move(layout)), m_context(context) {}

bool CBlockAckStationDlg::OnInitDialog() {
    Control& tid = Item(kIdTid);
    // Item 0 is preselected so OK always finds a TID.
    for (int value = 0; value < kTidCount; ++value) tid.AddItem(std::to_string(value));
    tid.Select(0);

    Control& stations = Item(kIdStations);
    stations.SetExtendedStyle(kLvFullRowSelect);
    const ListColumn column = StationColumn(stations.WindowRect().Width());
    stations.InsertColumn(0, column.title, column.width);
    // Rows keep the order Stations() gives; the first row is preselected so OK works at once.
    for (const MacAddress& station : Stations())
        stations.InsertItem(stations.ItemCount(), FormatMacAddress(station.data()));
    if (stations.ItemCount() > 0) stations.Select(0);
    return Dialog::OnInitDialog();
}

void CBlockAckStationDlg::OnOK() {
    // When the exchange refuses a value, such as a non-numeric window size in the add dialog, this
    // returns before anything is stored, and the dialog stays open.
    if (!UpdateData(true)) return;
    Control& stations = Item(kIdStations);
    const int row = stations.Selection();
    // An empty list or no selected row shows the error box and keeps the dialog open; each further
    // OK repeats the box.
    if (stations.ItemCount() == 0 || row == kNoItem) {
        ShowMessageBox(m_context.text.IDS_ADD_BLOCKACK_BSSID_ERR_MSG, m_context.text.IDS_APCONFIGMSG,
                       kMbOk | kMbIconExclamation);
        return;
    }
    Control& tid = Item(kIdTid);
    // Taking max with 0 reads item 0 when the TID list reports no selection.
    m_nTID = TidOf(tid.ItemText(std::max(tid.Selection(), 0)));
    // The driver reads the address text from a zero-filled 128-byte buffer.
    char text[128] = {};
    const std::string address = stations.ItemText(row);
    std::memcpy(text, address.data(), std::min(address.size(), sizeof text - 1));
    // Cleared first so any byte the conversion does not write is zero.
    m_Station = {};
    m_context.api.NVAP_ConvertMACStrToByte(text, m_Station.data());
    EndDialog(kIdOk);
}

CAddBlockAckDlg::CAddBlockAckDlg(const PageContext& context)
    : CBlockAckStationDlg(StationDialogLayout(uikey::IDS_TAB_ADD_BLOCK_ACK, true), context) {}

void CAddBlockAckDlg::DoDataExchange(DataExchange& dx) { dx.Text(kIdWindowSize, m_nWinSize); }

std::vector<MacAddress> CAddBlockAckDlg::Stations() {
    KX_802_11_MAC_TABLE table{};
    // Only the low byte of the result is tested, so 0x100 counts as failure; failure gives an
    // empty list.
    if ((m_context.api.NVAP_QueryMacTable(&table) & 0xFF) == 0) return {};
    std::vector<MacAddress> stations;
    for (const StationEntry& entry : StationEntries(table)) stations.push_back(entry.mac);
    return stations;
}

CDeleteBlockAckDlg::CDeleteBlockAckDlg(const PageContext& context, std::vector<MacAddress> sessionList,
                                       BlockAckDirection direction)
    : CBlockAckStationDlg(StationDialogLayout(uikey::IDS_TAB_DELETE_BLOCK_ACK, false), context),
      m_Direction(direction),
      m_Sessions(std::move(sessionList)) {}

// The rows come from the copy taken at construction, i.e. the page's last refresh, not from the
// driver now.
std::vector<MacAddress> CDeleteBlockAckDlg::Stations() { return DeletableStations(m_Sessions); }
