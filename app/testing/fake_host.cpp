/*
 * Records what the hidden window asks of its host and answers from fields a test sets. Tray calls
 * succeed or fail by trayAccepts and trayPresent. Timers fire only inside Advance, on a virtual
 * clock, and their ticks go to dlg. Modal steps run duringModal before they return. Window lookups
 * hand out references that index a growing list of titles. Calls that change what the user would
 * see append a tag to steps, so a test can check their order.
 */
#include "app/testing/fake_host.h"

HideDlgTexts FakeHost::DefaultTexts() {
    HideDlgTexts t;
    t.norvaneLost = "AP lost";
    t.norvaneGood = "AP good";
    t.norvaneNormal = "AP normal";
    t.norvaneWeak = "AP weak";
    t.norvaneNotExist = "No adapter";
    t.trayLaunch = "Open";
    t.traySwitchStationMode = "Station mode";
    t.trayExit = "Exit";
    t.driverNotOk = "Driver not ready";
    t.apConfigMsg = "AP Config";
    t.configTitle = "Access Point Configuration";
    t.uiLocked = "In use";
    t.apConfigHelp = "AP Help";
    t.lastRecovery = "Restored %s";
    t.joinTitle = "New device";
    t.joinOne = "%s joined";
    t.joinMany = "%d joined";
    return t;
}

bool FakeHost::TrayAdd(TrayState state, const std::string& tooltip) {
    ++trayAdds;
    // An add fails while an icon is already present, and also when trayAccepts is false; trayAdds
    // still counts the attempt, so a test can see retries.
    if (!trayAccepts || trayPresent) return false;
    trayPresent = true;
    trayStates.push_back(state);
    lastTooltip = tooltip;
    steps.push_back("tray");
    return true;
}

bool FakeHost::TrayModify(TrayState state, const std::string& tooltip) {
    // Modify works only on an icon that was added; after TrayDelete or a refused add it returns
    // false and records nothing.
    if (!trayPresent) return false;
    trayStates.push_back(state);
    lastTooltip = tooltip;
    steps.push_back("tray");
    return true;
}

bool FakeHost::TrayDelete() {
    ++trayDeletes;
    // Returns whether an icon was there, so a second delete in a row returns false.
    bool was = trayPresent;
    trayPresent = false;
    return was;
}

void FakeHost::SetTimer(unsigned id, unsigned periodMs) {
    // Setting an id that is already running replaces its schedule: the first tick comes periodMs
    // from now, so at now 500 with a period of 2000 it is due at 2500.
    timers[id] = Timer{periodMs, now + periodMs};
    timerStarts.emplace_back(id, periodMs);
}

void FakeHost::Advance(long long ms) {
    long long end = now + ms;
    // Each pass fires the single earliest timer; on a tie the lowest id wins, because only a
    // strictly earlier due replaces the pick. One call can fire a timer several times: a period of
    // 1000 advanced by 2500 fires at 1000 and at 2000.
    for (;;) {
        auto next = timers.end();
        for (auto it = timers.begin(); it != timers.end(); ++it) {
            if (next == timers.end() || it->second.due < next->second.due) next = it;
        }
        if (next == timers.end() || next->second.due > end) break;
        now = next->second.due;
        unsigned id = next->first;
        // The next due is stored before the tick is delivered, so a SetTimer for this id made
        // inside OnTimer replaces the schedule rather than being overwritten by it.
        next->second.due += next->second.period;
        if (dlg) dlg->OnTimer(id);
    }
    // The clock ends at exactly the old now plus ms, even when no timer fell due.
    now = end;
}

void FakeHost::ShowMessage(const MessageBoxRequest& request) {
    messages.push_back(request);
    if (duringModal) duringModal();
}

std::optional<int> FakeHost::ChooseAdapter(const std::vector<AVAILABLE_DEV>& adapters) {
    adapterDialogs.push_back(adapters);
    if (duringModal) duringModal();
    return adapterChoice;
}

std::unique_ptr<ConfigSheet> FakeHost::CreateSheet(const std::string& caption) {
    sheetCaptions.push_back(caption);
    ++sheet.created;
    // Every FakeSheet writes into this one host-owned state, so counts carry over from one sheet
    // to the next; only the move is cleared for the new sheet.
    sheet.movedTo.reset();
    sheet.steps = &steps;
    return std::make_unique<FakeSheet>(sheet);
}

WindowRef FakeHost::FindTopLevelWindow(const std::string& title) {
    auto it = windowsByTitle.find(title);
    if (it == windowsByTitle.end() || it->second == 0) return 0;
    windowTitles_.push_back(title);
    // References are 1-based positions in windowTitles_, and each successful lookup gets a new
    // one, so 0 stays free to mean not found.
    return windowTitles_.size();
}

WindowRef FakeHost::FindTopLevelWindowByClass(const std::string& className) {
    // The taskbar and its toolbar get fixed references, 1000 and 1001, and only this pair of names
    // finds them.
    return (taskbarPresent && className == "Shell_TrayWnd") ? 1000 : 0;
}

WindowRef FakeHost::FindDescendantByClass(WindowRef parent, const std::string& className) {
    return (parent == 1000 && className == "ToolbarWindow32") ? 1001 : 0;
}

void FakeHost::PostCloseRequest(WindowRef window) {
    const std::string& title = windowTitles_.at(window - 1);
    closeRequests.push_back(title);
    // A close request lowers that title's window count unless windowsIgnoreClose is set; the count
    // never drops below zero.
    if (!windowsIgnoreClose && windowsByTitle[title] > 0) --windowsByTitle[title];
}
