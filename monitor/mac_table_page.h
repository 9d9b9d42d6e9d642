// The configuration sheet's station list page: the stations associated with
// the access point (MAC address, association ID, power-save state and, on
// 802.11n adapters, the transmit rate), asked from the driver every 2 seconds
// while the page is active.
#pragma once

#include <array>
#include <string>

#include "monitor/ht_table.h"
#include "monitor/station_table.h"
#include "toolkit/property_sheet.h"
#include "ui/page_context.h"

class CMacTablePage : public zelvin::tk::PropertyPage {
public:
    enum : int { kIdMacList = 1001 };
    static constexpr unsigned kRefreshTimer = 1;
    static constexpr unsigned kRefreshPeriodMs = 2000;

    // Takes the column titles from the context's text table.
    explicit CMacTablePage(const PageContext& context);

    // One refresh: asks the driver for the station table and, when it
    // answers, lists its stations in place of the previous rows.
    void RefreshList();

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnTimer(unsigned id) override;

private:
    void InitListCtrl();
    void AddStationRow(int row, const StationEntry& station, StationRecord record);

    PageContext m_context;
    CHTTable m_HTTable;
    std::array<std::string, 4> m_strColumnTitle;
};
