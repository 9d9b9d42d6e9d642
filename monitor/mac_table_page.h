// The configuration sheet's station list page: the stations associated with
// the access point (MAC address, association ID, power-save state and, on
// 802.11n adapters, the transmit rate), asked from the driver every 2 seconds
// while the page is active. Where the sheet can block a station, the selected
// one is blocked with the "Block This Device" button or the list's menu.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "monitor/ht_table.h"
#include "monitor/station_table.h"
#include "toolkit/property_sheet.h"
#include "ui/page_context.h"

class CMacTablePage : public zelvin::tk::PropertyPage {
public:
    enum : int { kIdMacList = 1001, kIdBlock = 1002 };
    // The list's menu has one command.
    static constexpr int kMenuBlock = 1;
    static constexpr unsigned kRefreshTimer = 1;
    static constexpr unsigned kRefreshPeriodMs = 2000;

    // Takes the column titles from the context's text table.
    explicit CMacTablePage(const PageContext& context);

    // One refresh: asks the driver for the station table and, when it
    // answers, lists its stations in place of the previous rows.
    void RefreshList();

    // Blocks the selected station (the button and the list's menu). A refused
    // address gets its message; a blocked one leaves the list at once when
    // the driver has let it go.
    void BlockSelectedStation();

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnTimer(unsigned id) override;
    void OnCommand(int controlId, zelvin::tk::Notification code) override;

private:
    void InitListCtrl();
    void AddStationRow(int row, const StationEntry& station, StationRecord record);
    std::optional<StationEntry> SelectedStation();
    void SelectStation(const std::array<unsigned char, 6>& mac);
    void ApplyEnabling();
    void ShowListMenu();

    PageContext m_context;
    CHTTable m_HTTable;
    std::array<std::string, 4> m_strColumnTitle;
    // The stations of the rows, in row order, from the last refresh that answered.
    std::vector<StationEntry> m_stations;
};

// Whether "Block This Device" is shown, and whether it can be used now.
struct BlockCommandState {
    bool shown = false;
    bool enabled = false;
};
BlockCommandState BlockCommandFor(bool sheetCanBlock, int selectedRow);
