// The two small dialogs behind the block-ack page's session buttons. Each
// picks a station and a TID (the add dialog also a window size) and ends
// with OK only when a station is selected; the page then sends the request.
// The page runs them modally over itself:
//   CAddBlockAckDlg dialog(context);
//   if (dialog.DoModal(Handle()) == kIdOk) ... dialog.m_Station, m_nTID, m_nWinSize
#pragma once

#include <string>
#include <vector>

#include "aggregation/block_ack_sessions.h"
#include "toolkit/dialog.h"
#include "ui/page_context.h"

// What both dialogs share: the TID list, the station list and OK.
class CBlockAckStationDlg : public zelvin::tk::Dialog {
public:
    enum : int {
        kIdTidLabel = 1001,
        kIdTid,
        kIdWindowSizeLabel,
        kIdWindowSize,
        kIdStationsLabel,
        kIdStations,
    };

    int m_nTID = 0;           // set at OK from the selected TID item
    MacAddress m_Station{};   // set at OK from the selected row

protected:
    CBlockAckStationDlg(zelvin::tk::DialogLayout layout, const PageContext& context);

    // Fills the TID list and makes the station column; then the stations.
    bool OnInitDialog() override;
    virtual std::vector<MacAddress> Stations() = 0;
    void OnOK() override;

    PageContext m_context;
};

class CAddBlockAckDlg : public CBlockAckStationDlg {
public:
    explicit CAddBlockAckDlg(const PageContext& context);

    unsigned m_nWinSize = 32;  // the request carries its low 8 bits

protected:
    void DoDataExchange(zelvin::tk::DataExchange& dx) override;
    // The stations associated now.
    std::vector<MacAddress> Stations() override;
};

class CDeleteBlockAckDlg : public CBlockAckStationDlg {
public:
    // `sessionList`: the page's session list of that direction, as its last
    // refresh left it; the dialog keeps its own copy.
    CDeleteBlockAckDlg(const PageContext& context, std::vector<MacAddress> sessionList, BlockAckDirection direction);

    const BlockAckDirection m_Direction;

protected:
    // The stations of the session list, without all-zero addresses.
    std::vector<MacAddress> Stations() override;

private:
    std::vector<MacAddress> m_Sessions;
};
