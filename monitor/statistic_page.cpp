#include "monitor/statistic_page.h"

#include "toolkit/exchange.h"
#include "toolkit/layout_grid.h"

using namespace zelvin::tk;

namespace {

// Columns of a counter row: label, "=", value (right-aligned).
constexpr int kLabelX = 15;
constexpr int kLabelWidth = 158;
constexpr int kSignX = 176;
constexpr int kSignWidth = 6;
constexpr int kValueX = 184;
constexpr int kValueWidth = 78;
constexpr int kTextHeight = 8;

void AddCounterRow(DialogLayout& layout, StatisticRow row, int y) {
    // Only the RTS rows change their "=" at run time; the others show it from the start.
    const bool fixedSign = row != kRowRtsSuccess && row != kRowRtsFailure;
    layout.Add(CStatisticPage::LabelId(row), ControlKind::Static, "", kLabelX, y, kLabelWidth, kTextHeight);
    layout.Add(CStatisticPage::SignId(row), ControlKind::Static, fixedSign ? "=" : "", kSignX, y, kSignWidth,
               kTextHeight, kAlignCenter);
    layout.Add(CStatisticPage::ValueId(row), ControlKind::Static, "", kValueX, y, kValueWidth, kTextHeight,
               kAlignRight);
}

DialogLayout StatisticLayout() {
    DialogLayout layout;
    layout.SetCaption(uikey::IDS_TAB_STATISTICS);
    layout.cx = 276;
    layout.cy = 190;
    const Rows txRows{.top = 21, .pitch = 13};
    layout.Add(CStatisticPage::kIdTxGroup, ControlKind::GroupBox, uikey::IDS_STA_TX, 7, 7, 262, 82);
    for (StatisticRow row : {kRowTxOk, kRowTxFailed, kRowTxRetried, kRowRtsSuccess, kRowRtsFailure}) {
        AddCounterRow(layout, row, txRows.Y(static_cast<int>(row - kRowTxOk)));
    }
    const Rows rxRows{.top = 108, .pitch = 13};
    layout.Add(CStatisticPage::kIdRxGroup, ControlKind::GroupBox, uikey::IDS_STA_RX, 7, 94, 262, 69);
    for (StatisticRow row : {kRowRxOk, kRowRxCrcError, kRowRxDropped, kRowRxDuplicate}) {
        AddCounterRow(layout, row, rxRows.Y(static_cast<int>(row - kRowRxOk)));
    }
    layout.Add(CStatisticPage::kIdResetCounters, ControlKind::Button, uikey::IDS_STA_RESETCOUNTER, 179, 169, 90, 14);
    return layout;
}

}  // namespace

CStatisticPage::CStatisticPage(const PageContext& context) : PropertyPage(StatisticLayout()), m_context(context) {}

bool CStatisticPage::OnInitDialog() {
    const CUISTR& text = m_context.text;
    const ProgramSettings& settings = m_context.api.m_Settings;
    m_strLabel[kRowTxOk] = text.IDS_STA_TXOK;
    m_strLabel[kRowTxFailed] = text.IDS_STA_TXOKALLRETRY;
    m_strLabel[kRowTxRetried] = text.IDS_STA_TXOKRETRY;
    m_strLabel[kRowRxOk] = text.IDS_STA_RXOK;
    m_strLabel[kRowRxCrcError] = text.IDS_STA_RXCRC;
    m_strLabel[kRowRxDropped] = text.IDS_STA_DROP;
    m_strLabel[kRowRxDuplicate] = text.IDS_STA_RXDUPLI;
    // A row whose setting is off keeps an empty label, sign and value for
    // the life of the page.
    if (settings.rtsSuccessCount) {
        m_strLabel[kRowRtsSuccess] = text.IDS_STA_RTSOK;
        m_strRtsSuccessSign = "=";
    }
    if (settings.rtsFailureCount) {
        m_strLabel[kRowRtsFailure] = text.IDS_STA_RTSFAIL;
        m_strRtsFailureSign = "=";
    }
    // The base shows the members: every value empty until the first refresh.
    return PropertyPage::OnInitDialog();
}

void CStatisticPage::DoDataExchange(DataExchange& dx) {
    for (std::size_t i = 0; i < kStatisticRowCount; ++i) {
        const auto row = static_cast<StatisticRow>(i);
        dx.Text(LabelId(row), m_strLabel[i]);
        dx.Text(ValueId(row), m_strValue[i]);
    }
    dx.Text(SignId(kRowRtsSuccess), m_strRtsSuccessSign);
    dx.Text(SignId(kRowRtsFailure), m_strRtsFailureSign);
}

bool CStatisticPage::OnSetActive() {
    m_nTimerId = SetTimer(kRefreshTimer, kRefreshPeriodMs) ? kRefreshTimer : 0;
    return PropertyPage::OnSetActive();
}

bool CStatisticPage::OnKillActive() {
    KillTimer(m_nTimerId);
    return PropertyPage::OnKillActive();
}

void CStatisticPage::OnTimer(unsigned id) {
    RefreshCounters();
    PropertyPage::OnTimer(id);
}

void CStatisticPage::RefreshCounters() {
    // The query's result tells nothing: a failed one leaves the record
    // zeroed and every row shows 0.
    AP_WLAN_STATUS status{};
    m_context.api.NVAP_QueryApWLANStatus(&status);
    const int winOS = m_context.api.NVAP_GetWinOS();
    m_strValue = StatisticValueTexts(status, winOS, m_context.api.m_Settings);
    UpdateData(false);
}

void CStatisticPage::OnCommand(int controlId, Notification code) {
    if (controlId == kIdResetCounters && code == Notification::Clicked) {
        OnResetCounters();
        return;
    }
    PropertyPage::OnCommand(controlId, code);
}

void CStatisticPage::OnResetCounters() {
    // The zeros show at once; the next tick shows what the driver then counts.
    m_strValue = StatisticResetTexts(m_context.api.m_Settings);
    UpdateData(false);
    m_context.api.NVAP_ResetStatisticsCounter();
}
