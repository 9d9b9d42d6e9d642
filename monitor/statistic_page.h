// The configuration sheet's statistics page: the adapter's transmit and
// receive frame counters, refreshed every 2 seconds while the page is active,
// and a RESET COUNTERS button that zeroes them in the driver.
#pragma once

#include <array>
#include <string>

#include "monitor/statistic_rows.h"
#include "toolkit/property_sheet.h"
#include "ui/page_context.h"

class CStatisticPage : public zelvin::tk::PropertyPage {
public:
    enum : int {
        kIdTxGroup = 1001,
        kIdRxGroup = 1002,
        kIdResetCounters = 1003,
        kIdFirstLabel = 1010,  // + row (StatisticRow)
        kIdFirstSign = 1030,   // + row
        kIdFirstValue = 1050,  // + row
    };
    static constexpr unsigned kRefreshTimer = 1;
    static constexpr unsigned kRefreshPeriodMs = 2000;

    static constexpr int LabelId(StatisticRow row) { return kIdFirstLabel + static_cast<int>(row); }
    static constexpr int SignId(StatisticRow row) { return kIdFirstSign + static_cast<int>(row); }
    static constexpr int ValueId(StatisticRow row) { return kIdFirstValue + static_cast<int>(row); }

    explicit CStatisticPage(const PageContext& context);

    // One refresh: the driver's counters into the value texts.
    void RefreshCounters();

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnTimer(unsigned id) override;
    void OnCommand(int controlId, zelvin::tk::Notification code) override;
    void DoDataExchange(zelvin::tk::DataExchange& dx) override;

private:
    void OnResetCounters();

    PageContext m_context;
    StatisticTexts m_strLabel;
    StatisticTexts m_strValue;
    std::string m_strRtsSuccessSign;
    std::string m_strRtsFailureSign;
    unsigned m_nTimerId = 0;
};
