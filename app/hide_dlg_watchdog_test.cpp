// The watchdog tick, the driver-ready poll, power and device events, and the
// radio and connection messages.
#include <cstring>

#include "app/testing/hide_dlg_fixture.h"

using WatchdogTest = HideDlgTest;

namespace {

// Returns a table whose records are all zero and whose count is set, so a test can feed the event
// query a table of a chosen size without any record mattering.
KX_802_11_EVENT_TABLE EventTable(unsigned count) {
    KX_802_11_EVENT_TABLE table;
    std::memset(&table, 0, sizeof table);
    table.EventCount = count;
    return table;
}

}  // namespace

// With the fixture's settings the limit is five one-second polls. After four the count is 4 and
// nothing is pushed. The fifth poll pushes the configuration and the DHCP server even though the
// driver still reads 0, then resets the count and kills the poll timer.
TEST_F(WatchdogTest, DriverPollPushesAfterWaitforDriverInitializedTicksWhateverTheState) {
    driver.initialStates = {0, 0, 0, 0, 0, 0, 0};  // start-up, then five polls, then one more
    StartRunning();
    ASSERT_EQ(host.timers.count(hidedlg::kDriverPollTimer), 1u);
    // Four poll ticks, since the poll timer fires every 1000 ms.
    host.Advance(4000);
    EXPECT_EQ(dlg->m_nCountReconnect, 4);
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 0);
    host.Advance(1000);
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 1);
    EXPECT_EQ(driver.Count("NVAP_EnableDhcpServer"), 1);
    EXPECT_EQ(dlg->m_nCountReconnect, 0);
    EXPECT_EQ(host.timers.count(hidedlg::kDriverPollTimer), 0u);
    EXPECT_TRUE(Traced("[Zelvin] HideDlg::OnTimer(): NVAP_QueryInitialState return 0, m_nCountReconnect = 5 --> "
                       "SetOidFromReg and reset m_nCountReconnect to zero\n"));
}

TEST_F(WatchdogTest, DriverReadyOnTheSecondPollIsPushedThenAndTheCountReturnsToZero) {
    // Start-up reads the first 0, the first poll reads the second 0, and the second poll reads 1.
    driver.initialStates = {0, 0, 1};
    StartRunning();
    host.Advance(1000);
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 0);
    EXPECT_EQ(dlg->m_nCountReconnect, 1);
    host.Advance(1000);
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 1);
    // A ready driver ends the polling at once: one push, and the count goes back to zero instead
    // of waiting for the limit.
    EXPECT_EQ(dlg->m_nCountReconnect, 0);
    EXPECT_TRUE(Traced("[Zelvin] HideDlg::OnTimer(): NVAP_QueryInitialState return 1, m_nCountReconnect = 2 --> "
                       "SetOidFromReg and reset m_nCountReconnect to zero\n"));
}

TEST_F(WatchdogTest, WaitforDriverInitializedZeroPollsUntilTheDriverIsReady) {
    // A limit of 0 turns the tick limit off. The poll keeps counting past five without pushing,
    // and the count reaches 11 after eleven seconds.
    platform.files[kSettingsPath] = "[Settings]\r\nDebugMode=1\r\n[Advance]\r\nWaitforDriverInitialized=0\r\n";
    driver.initialStates = std::deque<int>(12, 0);
    ASSERT_TRUE(Start(platform.files[kSettingsPath]));
    host.Advance(11000);
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 0);
    EXPECT_EQ(dlg->m_nCountReconnect, 11);
    host.Advance(1000);
    // The push comes only at the twelfth poll, after the queued not-ready states are used up.
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 1);
}

// Each case is one two-second watchdog tick. Above 70 shows Good, 41 to 70 shows Normal, and 40 or
// below shows Weak. The tray icon, tooltip and sheet's small icon all follow the same state.
TEST_F(WatchdogTest, TrayStateFollowsSignalQuality) {
    StartRunning();
    struct Case {
        int quality;
        TrayState state;
        const char* tooltip;
    } cases[] = {
        {100, TrayState::Good, "AP good"}, {71, TrayState::Good, "AP good"},   {70, TrayState::Normal, "AP normal"},
        {41, TrayState::Normal, "AP normal"}, {40, TrayState::Weak, "AP weak"}, {0, TrayState::Weak, "AP weak"},
        {-1, TrayState::Good, "AP good"},  // compared unsigned
    };
    for (const Case& c : cases) {
        driver.quality = c.quality;
        host.Advance(2000);
        EXPECT_EQ(host.trayStates.back(), c.state) << c.quality;
        EXPECT_EQ(host.lastTooltip, c.tooltip) << c.quality;
        EXPECT_EQ(host.sheet.smallIcons.back(), c.state) << c.quality;
    }
    // Seven cases make seven ticks with the sheet open, and each tick makes one block-ack page
    // update.
    EXPECT_EQ(host.sheet.blockAckUpdates, 7);
}

TEST_F(WatchdogTest, ATickShowsTheSignalThenCollectsEventsThenKeepsTheBlockAckPageInStep) {
    StartRunning();  // with the sheet open
    ASSERT_TRUE(host.sheet.windowAlive);
    driver.events = {EventTable(2)};
    // Clearing the steps leaves only this tick's steps to compare.
    host.steps.clear();
    host.Advance(2000);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"tray", "events", "block-ack page"}));
    // The signal is queried before the events within a tick, not only shown first.
    EXPECT_LT(driver.IndexOf("NVAP_QuerySignalStrength"), driver.IndexOf("NVAP_QueryEventTable"));
}

TEST_F(WatchdogTest, ATickWithTheRadioOffOnlyShowsLost) {
    StartRunning();  // with the sheet open
    ASSERT_TRUE(host.sheet.windowAlive);
    dlg->OnTurnOffRadio();
    driver.events = {EventTable(2)};
    host.steps.clear();
    // Taken before the tick, so the check below shows that the tick added no block-ack update.
    const int updates = host.sheet.blockAckUpdates;
    host.Advance(2000);
    EXPECT_EQ(host.steps, std::vector<std::string>{"tray"});
    EXPECT_EQ(host.trayStates.back(), TrayState::Lost);
    EXPECT_EQ(host.sheet.blockAckUpdates, updates);
    EXPECT_TRUE(host.appendedEvents.empty());
}

// The first tick finds the driver running as stored and pushes nothing. Dropping the running auth
// mode to 0 against the stored 4 makes the next tick push the configuration once. The third tick
// pushes nothing more.
TEST_F(WatchdogTest, ADriverThatLostItsConfigurationGetsItAgainAtTheNextTick) {
    StartRunning();
    host.Advance(2000);
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 0);
    driver.runningAuthMode = 0;
    host.Advance(2000);
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 1);
    EXPECT_TRUE(Traced("[Zelvin] HideDlg::On Timer : QueryAuthMode(0) != ReadAuthMode (4) --->SetOidFromReg\n "));
    host.Advance(2000);
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 1);
}

// Only one table is queued. Two ticks make two queries, but only the answered one adds a table to
// the store, with its count of 3.
TEST_F(WatchdogTest, OnlySuccessfulEventQueriesReachTheStore) {
    StartRunning();
    driver.events = {EventTable(3)};
    host.Advance(4000);
    EXPECT_EQ(driver.Count("NVAP_QueryEventTable"), 2);
    ASSERT_EQ(host.appendedEvents.size(), 1u);
    EXPECT_EQ(host.appendedEvents[0].EventCount, 3u);
}

// Calls OnTimer directly with the watchdog id, so each case sets up the state a running program
// would have. With winOS 9 the zero-config stop happens only when zero-config reads 1. With winOS
// 10 it never happens.
TEST_F(WatchdogTest, OldSystemsHaveTheirWirelessConfigurationStoppedOnEachTick) {
    struct Case {
        int winOS;
        int zeroConfig;
        int wantStops;
    } cases[] = {{9, 1, 1}, {9, 0, 0}, {10, 1, 0}};
    for (const Case& c : cases) {
        driver.Install();
        dlg->m_bDeviceExist = 1;
        driver.winOS = c.winOS;
        driver.zeroConfig = c.zeroConfig;
        // The driver acts on the selected adapter, so the fake's first adapter is copied in as
        // selected.
        std::memcpy(&NVAPAPI.m_SelectedAdapter, &driver.adapters[0], sizeof(AVAILABLE_DEV));
        // Cleared so the count covers only this one tick.
        driver.calls.clear();
        dlg->OnTimer(hidedlg::kWatchdogTimer);
        EXPECT_EQ(driver.Count("NVAP_StopXpZeroConfig"), c.wantStops) << c.winOS << "/" << c.zeroConfig;
    }
}

TEST_F(WatchdogTest, RadioMessages) {
    StartRunning();
    driver.SetStoredSsid("Office");

    // The radio is already on after start-up, so turning it on sets no profile.
    dlg->OnTurnOnRadio();  // already on: no profile
    EXPECT_TRUE(driver.profileSsids.empty());

    dlg->OnTurnOffRadio();
    EXPECT_EQ(host.trayStates.back(), TrayState::Lost);
    EXPECT_EQ(dlg->m_bRadioOn, 0);
    // Cleared so the counts below cover only the tick with the radio off.
    driver.calls.clear();
    host.Advance(2000);
    EXPECT_EQ(host.trayStates.back(), TrayState::Lost);
    // While the radio is off a tick queries nothing from the driver and only keeps the tray at
    // Lost.
    EXPECT_EQ(driver.Count("NVAP_QueryAuthMode"), 0);
    EXPECT_EQ(driver.Count("NVAP_QuerySignalStrength"), 0);
    EXPECT_EQ(driver.Count("NVAP_QueryEventTable"), 0);

    dlg->OnTurnOnRadio();
    EXPECT_EQ(dlg->m_bRadioOn, 1);
    // Turning the radio back on sets the profile from the stored SSID, and the next tick queries
    // the signal again.
    EXPECT_EQ(driver.profileSsids, (std::vector<std::string>{"Office"}));
    EXPECT_TRUE(Traced("[Zelvin] HideDlg::OnTurnOnRadio() --> SetVistaWindowsProfile(strSSID = getUpdatedSSID)\n"));
    host.Advance(2000);
    EXPECT_EQ(driver.Count("NVAP_QuerySignalStrength"), 1);
}

// With winOS 10 a pending profile gets its keys pushed and is no longer pending, and nothing
// pending pushes nothing. With winOS 9 nothing is pushed and the profile stays pending.
TEST_F(WatchdogTest, ConnectCompletePushesTheKeysOnlyForAPendingProfileOnNewSystems) {
    StartRunning();
    driver.SetStoredSsid("Office");
    struct Case {
        int winOS;
        int pending;
        int wantKeys;
        int wantPendingAfter;
    } cases[] = {{10, 1, 1, 0}, {10, 0, 0, 0}, {9, 1, 0, 1}};
    for (const Case& c : cases) {
        driver.keySsids.clear();
        driver.winOS = c.winOS;
        dlg->m_bProfilePending = c.pending;
        dlg->OnConnectComplete();
        EXPECT_EQ(static_cast<int>(driver.keySsids.size()), c.wantKeys) << c.winOS << "/" << c.pending;
        EXPECT_EQ(dlg->m_bProfilePending, c.wantPendingAfter) << c.winOS << "/" << c.pending;
    }
    // One more pending run on winOS 10 checks which SSID the keys are pushed for.
    dlg->m_bProfilePending = 1;
    driver.winOS = 10;
    dlg->OnConnectComplete();
    EXPECT_EQ(driver.keySsids, (std::vector<std::string>{"Office"}));
    EXPECT_TRUE(Traced("[Zelvin] HideDlg::OnConnectComplete(): strSSID = Office\n"));
}

// The adapter is present and in access-point mode. The removal flag stays clear, and the open "AP
// Config" window is not asked to close.
TEST_F(WatchdogTest, DeviceChangeWithTheAdapterPresentIsOnlyTraced) {
    StartRunning();
    host.windowsByTitle["AP Config"] = 1;
    dlg->OnDeviceChange();
    EXPECT_TRUE(Traced("[Zelvin]Detect WM_DEVICECHANGE\n"));
    EXPECT_EQ(G_bDeviceRemoved, 0);
    EXPECT_TRUE(host.closeRequests.empty());
}

// The removal's message came too late to see the adapter gone: it is back,
// but as a fresh device in station mode, and must be brought up again.
TEST_F(WatchdogTest, AdapterPluggedBackBeforeTheRemovalWasHandledIsInitialisedAgain) {
    StartRunning();
    // An operating mode of 0 is read as station mode, which the device change takes as a removal
    // that went unseen.
    driver.opMode = 0;
    dlg->OnDeviceChange();
    EXPECT_EQ(G_bDeviceRemoved, 1);
    EXPECT_TRUE(Traced("[Zelvin]WM_DEVICECHANGE : adapter back in station mode, Set G_bDeviceRemoved = TRUE\n"));
    host.Advance(2000);
    // The next tick sets the mode back to 1 and initialises the card again. It pushes the
    // configuration and the ACL once each and clears the removal flag.
    EXPECT_EQ(driver.opModesSet.back(), 1);
    EXPECT_EQ(driver.Count("NVAP_InitAPSettings"), 1);
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 1);
    EXPECT_EQ(driver.Count("NVAP_Set80211ACL"), 1);
    EXPECT_EQ(G_bDeviceRemoved, 0);
    // Once it runs in access-point mode again, a device change is only traced.
    dlg->OnDeviceChange();
    EXPECT_EQ(G_bDeviceRemoved, 0);
}

TEST_F(WatchdogTest, AdapterPulledWithTheSheetOpenAndPluggedBack) {
    StartRunning();
    // An open help window is among those the removal asks to close.
    host.windowsByTitle["HTML Help"] = 1;
    ASSERT_TRUE(host.sheet.windowAlive);

    driver.plugged = false;
    dlg->OnDeviceChange();
    EXPECT_EQ(G_bDeviceRemoved, 1);
    EXPECT_TRUE(Traced("[Zelvin]WM_DEVICECHANGE : Set G_bDeviceRemoved = TRUE\n"));
    // Only the window opened here is asked to close.
    EXPECT_EQ(host.closeRequests, (std::vector<std::string>{"HTML Help"}));

    host.Advance(2000);  // one tick: sheet gone, NotExist, detection again
    EXPECT_FALSE(host.sheet.windowAlive);
    EXPECT_EQ(host.sheet.liveObjects, 0);
    EXPECT_EQ(dlg->m_pSheet, nullptr);
    EXPECT_EQ(host.trayStates.back(), TrayState::NotExist);
    EXPECT_EQ(dlg->m_bDeviceExist, 0);
    EXPECT_EQ(NVAPAPI.m_SelectedAdapter.HardwareId[0], '\0');
    EXPECT_TRUE(Traced("[Zelvin] HideDlg::OnTimer : m_bDeviceExist = 0, DetectAdapter again\n "));

    dlg->OnCommand(hidedlg::kCmdLaunchConfig);  // refused while the adapter is away
    // The sheet's creation count stays 1, so no new sheet was opened.
    EXPECT_EQ(host.sheet.created, 1);

    driver.plugged = true;
    dlg->OnDeviceChange();  // the record was cleared, so the driver does not know it yet
    driver.calls.clear();
    host.Advance(2000);  // detects it again
    EXPECT_EQ(driver.Count("NVAP_AdapterSelect"), 1);
    EXPECT_EQ(driver.Count("NVAP_InitAPSettings"), 0);
    host.Advance(2000);  // and brings the card up
    EXPECT_EQ(driver.Count("NVAP_InitAPSettings"), 1);
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 1);
    EXPECT_EQ(G_bDeviceRemoved, 0);
    EXPECT_EQ(dlg->m_bDeviceExist, 1);
    // A tick that has just initialised the card still shows Lost. Good shows only at the next
    // tick, which finds it running.
    EXPECT_EQ(host.trayStates.back(), TrayState::Lost);
    EXPECT_TRUE(Traced("[Zelvin] HideDlg::OnTimer : G_bDeviceRemoved = TRUE : InitCard()\n"));
    host.Advance(2000);  // running again; the sheet stays closed
    EXPECT_EQ(host.trayStates.back(), TrayState::Good);
    EXPECT_EQ(host.sheet.created, 1);
    // Bringing the card back does not leave a second watchdog timer.
    ASSERT_EQ(host.timers.count(hidedlg::kWatchdogTimer), 1u);
}

TEST_F(WatchdogTest, SuspendStopsEveryTimerAndResumePushesOrPolls) {
    driver.initialStates = {1, 0, 0};  // start-up ready; first resume ready; second not
    StartRunning();
    // Timers 2 and 3 are extra. The check below shows that a suspend kills every timer, not only
    // the watchdog and poll timers.
    host.SetTimer(2, 500);
    host.SetTimer(3, 500);

    dlg->OnPowerBroadcast(hidedlg::kPowerSuspend);
    EXPECT_TRUE(host.timers.empty());

    driver.initialStates = {1};
    dlg->OnPowerBroadcast(hidedlg::kPowerResumeAutomatic);
    EXPECT_EQ(host.timers.count(hidedlg::kWatchdogTimer), 1u);
    // A resume with a ready driver pushes at once in the message handler, without waiting for a
    // tick.
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 1);
    EXPECT_EQ(driver.Count("NVAP_EnableDhcpServer"), 1);
    EXPECT_TRUE(Traced("[Zelvin]Detect PBT_APMRESUMEAUTOMATIC: NVAP_QueryInitialState return 1 --> SetOidFromReg\n"));

    dlg->OnPowerBroadcast(hidedlg::kPowerSuspend);
    // Set to a non-zero count so the check below shows that a resume starts the count over.
    dlg->m_nCountReconnect = 3;
    driver.initialStates = {0};
    dlg->OnPowerBroadcast(hidedlg::kPowerResumeAutomatic);
    EXPECT_EQ(dlg->m_nCountReconnect, 0);
    // A driver that is not ready on resume starts the poll timer instead of pushing, so the push
    // count stays at 1.
    EXPECT_EQ(host.timers.count(hidedlg::kDriverPollTimer), 1u);
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 1);

    // Any other power event leaves the watchdog and poll timers running.
    dlg->OnPowerBroadcast(0x000A);  // another power event
    EXPECT_EQ(host.timers.size(), 2u);
}

// While busy, three ticks make no driver call, and the unplugged adapter goes unnoticed, so the
// sheet stays open.
TEST_F(WatchdogTest, TicksDoNothingWhileBusy) {
    StartRunning();
    dlg->m_bBusy = 1;
    driver.plugged = false;
    host.Advance(6000);
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_TRUE(host.sheet.windowAlive);
}
