/*
 * Builds the event log page and keeps its list in step with the shared event store. The
 * constructor copies the event and recovery texts from the context. A timer that runs only while
 * the page is active calls RefreshList, which appends the entries past the context's shown counter
 * and trims the oldest rows. CLEAR empties the list and the store together.
 */
#include "monitor/event_log_page.h"

#include "monitor/event_store.h"

using namespace zelvin::tk;

namespace {

DialogLayout EventLogLayout() {
    DialogLayout layout;
    layout.SetCaption(uikey::IDS_TAB_EVENTLOG);
    layout.cx = 276;
    layout.cy = 190;
    // The list takes most of the page, with CLEAR below its right end.
    layout.Add(CEventLogPage::kIdEventList, ControlKind::ListView, "", 7, 7, 262, 154,
               kBorder | kShowSelectionAlways);
    layout.Add(CEventLogPage::kIdClear, ControlKind::Button, uikey::IDS_CLEAR, 209, 168, 60, 15);
    return layout;
}

}  // namespace

CEventLogPage::CEventLogPage(const PageContext& context) : PropertyPage(EventLogLayout()), m_context(context) {
    const CUISTR& text = m_context.text;
    // The arrays are filled in code order and RecoveryReason order, the order in which the
    // formatters index them.
    m_strEventMsg = {text.IDS_EVENTMSG0, text.IDS_EVENTMSG1, text.IDS_EVENTMSG2,
                     text.IDS_EVENTMSG3, text.IDS_EVENTMSG4, text.IDS_EVENTMSG5};
    m_recoveryTexts.reasons = {text.IDS_RECOVERY_ADAPTER_RETURNED, text.IDS_RECOVERY_RESUMED,
                               text.IDS_RECOVERY_DRIVER_LATE, text.IDS_RECOVERY_CONFIG_LOST,
                               text.IDS_RECOVERY_RADIO_ON};
    m_recoveryTexts.seconds = text.IDS_DOWNTIME_SECONDS;
    m_recoveryTexts.minutes = text.IDS_DOWNTIME_MINUTES;
    m_recoveryTexts.hours = text.IDS_DOWNTIME_HOURS;
}

bool CEventLogPage::OnInitDialog() {
    const bool result = PropertyPage::OnInitDialog();
    InitListCtrl();
    return result;
}

void CEventLogPage::InitListCtrl() {
    Control& list = Item(kIdEventList);
    list.SetExtendedStyle(kLvGridLines | kLvFullRowSelect | kLvInfoTip);
    // E.g. a list 400 wide gives 40, so the columns are 160 and 236 wide; the integer tenth drops
    // any remainder.
    const int tenth = list.WindowRect().Width() / 10;
    list.InsertColumn(0, m_context.text.IDS_EVENTTIME, static_cast<int>(tenth * 4.0));
    list.InsertColumn(1, m_context.text.IDS_EVENTMSG, static_cast<int>(tenth * 5.9));
}

bool CEventLogPage::OnSetActive() {
    // The timer first fires one period after activation, so new entries appear at the first tick,
    // not on entry.
    SetTimer(kRefreshTimer, kRefreshPeriodMs);
    return PropertyPage::OnSetActive();
}

bool CEventLogPage::OnKillActive() {
    KillTimer(kRefreshTimer);
    return PropertyPage::OnKillActive();
}

void CEventLogPage::OnTimer(unsigned id) {
    RefreshList();
    PropertyPage::OnTimer(id);
}

void CEventLogPage::RefreshList() {
    Control& list = Item(kIdEventList);
    const int rows = list.ItemCount();
    // The counter lives outside the page, and the store lowers it when it drops listed records. It
    // therefore stays the index of the first entry not yet listed.
    std::size_t& shown = m_context.eventLogShown;
    const std::vector<EventLogEntry>& store = m_context.eventLog;
    const std::size_t first = shown;
    const std::size_t size = store.size();
    for (std::size_t i = first; i < size; ++i) {
        const EventLogEntry& entry = store[i];
        // New rows go after the existing ones, in store order.
        const int row = list.InsertItem(rows + static_cast<int>(i - first), FormatEventTime(entry.record));
        list.SetSubItemText(row, 1, FormatEntryMessage(entry, m_strEventMsg, m_recoveryTexts));
    }
    // E.g. with 50 listed, the store drops 5 (counter 45) and now holds 100. Entries 45 to 99 are
    // appended, giving 105 rows, and the five oldest are deleted from the top.
    if (first < size) shown = size;
    while (list.ItemCount() > kMaxRows) list.DeleteItem(0);
}

void CEventLogPage::OnCommand(int controlId, Notification code) {
    if (controlId == kIdClear && code == Notification::Clicked) {
        OnClear();
        return;
    }
    PropertyPage::OnCommand(controlId, code);
}

void CEventLogPage::OnClear() {
    // List and store are emptied together, so the counter restarts at zero with nothing left to
    // list.
    Item(kIdEventList).ClearItems();
    ClearEventStore(m_context.eventLog, m_context.eventLogShown);
}
