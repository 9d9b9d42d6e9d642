// The watchdog's notes that the access point is back, the tray's last
// recovery time, and the tip when a device joins: on the virtual clock of the
// fake host, over the scripted driver.
#include <cstring>

#include "app/testing/hide_dlg_fixture.h"
#include "monitor/event_log_format.h"

namespace {

// One millisecond of the fake host's virtual clock is 10,000 of these units, so 4000 ms lies
// 40,000,000 units past the start file time.
constexpr std::uint64_t kMs = 10000;  // 100-ns intervals

// Fixture helpers for turning virtual milliseconds into file times, for running the timers until a
// push happens, and for checking that exactly one recovery note was written.
class RecoveryTest : public HideDlgTest {
protected:
    // Up, with one tick that found the access point running.
    void Running() {
        // The assertion makes sure a clean start writes no note, so the single note that
        // ExpectOneNote later counts can only come from the outage the test stages.
        StartRunning();
        host.Advance(2000);
        ASSERT_TRUE(host.programEvents.empty());
    }
    std::uint64_t FileTimeAt(long long ms) const {
        // Example: FileTimeAt(4000) is kStartFileTime + 40,000,000, which is the value NowFileTime
        // would report at 4000 ms of virtual time.
        return FakeHost::kStartFileTime + static_cast<std::uint64_t>(ms) * kMs;
    }
    // Runs the timers, one due time after the other, until the stored
    // configuration has been pushed `pushes` more times; the virtual time of
    // the last push.
    long long AdvanceUntilPushed(int pushes = 1) {
        // The target is counted from the pushes already made, so a test that pushed earlier still
        // waits for a new push.
        const int wanted = driver.Count("NVAP_SetConfigData") + pushes;
        // The loop stops at the wanted count, when no timer is left, or after 200 steps. A push
        // that never comes therefore fails the EXPECT below instead of hanging the test.
        for (int i = 0; i < 200 && driver.Count("NVAP_SetConfigData") < wanted && !host.timers.empty(); ++i) {
            // The first timer's due time is only a seed for the scan over all timers. Advancing by
            // exactly the gap to the earliest due time lands on that timer, so the returned time
            // is the push's own time.
            long long next = host.timers.begin()->second.due;
            for (const auto& [id, timer] : host.timers) next = std::min(next, timer.due);
            host.Advance(next - host.now);
        }
        EXPECT_EQ(driver.Count("NVAP_SetConfigData"), wanted);
        return host.now;
    }
    // Checks that the only program event carries the given reason, the given whole seconds of
    // outage, and an event time equal to the file time of atMs.
    void ExpectOneNote(RecoveryReason reason, std::uint32_t downSeconds, long long atMs) {
        ASSERT_EQ(host.programEvents.size(), 1u);
        const EventLogEntry& note = host.programEvents[0];
        ASSERT_TRUE(note.program.has_value());
        EXPECT_EQ(note.program->reason, reason);
        EXPECT_EQ(note.program->downSeconds, downSeconds);
        EXPECT_EQ(EventFileTimeOf(note), FileTimeAt(atMs));
    }
    static std::uint64_t EventFileTimeOf(const EventLogEntry& entry) {
        // Rebuilds the 64-bit file time by shifting the high 32-bit half up by 32 and joining the
        // low half.
        return (std::uint64_t{entry.record.EventTime.dwHighDateTime} << 32) | entry.record.EventTime.dwLowDateTime;
    }
};

// --- Each way back, one note ---------------------------------------------------

TEST_F(RecoveryTest, AdapterPulledAndPluggedBack) {
    Running();
    // The outage is measured from the last tick that found the access point running. Its length is
    // (pushed - pulled) / 1000, truncated to whole seconds.
    const long long pulled = host.now;
    driver.plugged = false;
    dlg->OnDeviceChange();
    host.Advance(14000);
    driver.plugged = true;
    const long long pushed = AdvanceUntilPushed();
    // The note is written at the next healthy tick, 2000 ms after the push. It still carries the
    // push's time, not the time of that tick.
    EXPECT_TRUE(host.programEvents.empty()) << "not before a tick finds it running";
    host.Advance(2000);
    ExpectOneNote(RecoveryReason::AdapterReturned, static_cast<std::uint32_t>((pushed - pulled) / 1000), pushed);
    // Ten more seconds of healthy ticks add nothing: one outage gives one note.
    host.Advance(10000);
    EXPECT_EQ(host.programEvents.size(), 1u);
}

TEST_F(RecoveryTest, AdapterGoneWithoutADeviceChangeIsSeenByTheTick) {
    Running();
    driver.plugged = false;
    host.Advance(2000);  // this tick finds it missing
    // Here the outage starts at the tick that found the adapter missing, 2000 ms after the last
    // healthy tick, because no device-change message came first.
    const long long missed = host.now;
    host.Advance(6000);
    driver.plugged = true;
    dlg->OnDeviceChange();  // the system tells of its return
    const long long pushed = AdvanceUntilPushed();
    host.Advance(2000);
    ExpectOneNote(RecoveryReason::AdapterReturned, static_cast<std::uint32_t>((pushed - missed) / 1000), pushed);
}

// Pulled and plugged back before the message was handled: the adapter is
// there, as a fresh device in station mode.
TEST_F(RecoveryTest, AdapterBackBeforeTheDeviceChangeWasHandled) {
    Running();
    host.Advance(700);
    // An operating mode of 0 while the adapter is present is how OnDeviceChange recognises an
    // adapter that came back in station mode.
    driver.opMode = 0;
    const long long noticed = host.now;
    dlg->OnDeviceChange();
    const long long pushed = AdvanceUntilPushed();
    host.Advance(2000);
    // The last healthy tick was 700 ms before the notice, so the next 2000 ms tick pushes 1300 ms
    // later. 1300 ms truncates to 1 second of outage.
    EXPECT_EQ(pushed - noticed, 1300);
    ExpectOneNote(RecoveryReason::AdapterReturned, 1, pushed);
}

TEST_F(RecoveryTest, SleepAndResume) {
    Running();
    dlg->OnPowerBroadcast(hidedlg::kPowerSuspend);
    // Suspend notes the outage and stops the timers. 3,607,000 ms asleep gives 3607 seconds, and
    // the note is dated at the resume, when the ready driver got its configuration back at once.
    host.Advance(3600 * 1000 + 7000);  // no timer runs while asleep
    dlg->OnPowerBroadcast(hidedlg::kPowerResumeAutomatic);
    const long long resumed = host.now;
    host.Advance(2000);
    ExpectOneNote(RecoveryReason::Resumed, 3607, resumed);
}

TEST_F(RecoveryTest, ResumeWhoseDriverIsLateStaysAResume) {
    Running();
    dlg->OnPowerBroadcast(hidedlg::kPowerSuspend);
    const long long slept = host.now;
    host.Advance(20000);
    // The resume's own query reads the first 0. Three polls follow, reading 0, 0 and 1, and they
    // account for the 3000 ms beyond the 20,000 ms asleep. The reason stays Resumed and does not
    // become DriverLate.
    driver.initialStates = {0, 0, 0, 1};
    dlg->OnPowerBroadcast(hidedlg::kPowerResumeAutomatic);
    const long long pushed = AdvanceUntilPushed();
    EXPECT_EQ(pushed - slept, 23000);
    host.Advance(2000);
    ExpectOneNote(RecoveryReason::Resumed, 23, pushed);
}

TEST_F(RecoveryTest, DriverReadyLateAtStartUp) {
    driver.initialStates = {0, 0, 0, 0, 1};  // start-up, then four polls
    StartRunning();
    // The watchdog ticks in these 3000 ms write nothing, because NoteRunning returns while the
    // driver poll is still pending.
    host.Advance(3000);
    EXPECT_TRUE(host.programEvents.empty()) << "the ticks while the poll waits do not count";
    const long long pushed = AdvanceUntilPushed();
    EXPECT_EQ(pushed, 4000);
    ExpectOneNote(RecoveryReason::DriverLate, 4, 4000);
}

TEST_F(RecoveryTest, DriverNeverReadyIsPushedAnywayAndNotedOnce) {
    // Never ready: the poll pushes anyway once its count reaches the configured limit, at 5000 ms.
    // Later ticks write a single DriverLate note.
    driver.initialStates = std::deque<int>(20, 0);
    StartRunning();
    const long long pushed = AdvanceUntilPushed();
    EXPECT_EQ(pushed, 5000);  // WaitforDriverInitialized 5
    host.Advance(6000);
    ExpectOneNote(RecoveryReason::DriverLate, 5, 5000);
}

TEST_F(RecoveryTest, RunningConfigurationLostAndPushedAgain) {
    Running();
    const long long lastRunning = host.now;
    host.Advance(1000);
    // With the running mode changed, the next tick sees it differ from the stored mode and pushes
    // again. The outage is dated back to lastRunning through LastHealthy.
    driver.runningAuthMode = 0;
    const long long pushed = AdvanceUntilPushed();
    host.Advance(2000);
    ExpectOneNote(RecoveryReason::ConfigurationLost, static_cast<std::uint32_t>((pushed - lastRunning) / 1000), pushed);
}

// A driver that loses its configuration at every tick gets it at every tick,
// but the event log hears of it once, when it holds.
TEST_F(RecoveryTest, AConfigurationLostAgainAndAgainIsOneNote) {
    Running();
    const long long lastRunning = host.now;
    // Each tick finds the configuration lost and pushes it again. No note is written while it
    // keeps failing.
    for (int tick = 0; tick < 5; ++tick) {
        driver.runningAuthMode = 0;
        host.Advance(2000);
    }
    const long long lastPush = host.now;
    EXPECT_EQ(driver.Count("NVAP_SetConfigData"), 5);
    EXPECT_TRUE(host.programEvents.empty());
    host.Advance(2000);
    // The outage spans from the last healthy tick to the last push, 10,000 ms here, which gives 10
    // seconds.
    ExpectOneNote(RecoveryReason::ConfigurationLost, static_cast<std::uint32_t>((lastPush - lastRunning) / 1000),
                  lastPush);
}

TEST_F(RecoveryTest, RadioSwitchedOffAndOnAgain) {
    Running();
    host.Advance(500);
    const long long off = host.now;
    // NoteDown dates the outage at switch-off, and NoteBroughtBack dates the recovery at
    // switch-on. So downSeconds is 10 and the note's time is `on`, not the later tick.
    dlg->OnTurnOffRadio();
    host.Advance(10000);
    dlg->OnTurnOnRadio();
    const long long on = host.now;
    host.Advance(2000);
    ExpectOneNote(RecoveryReason::RadioOn, 10, on);
    EXPECT_EQ(on - off, 10000);
}

TEST_F(RecoveryTest, AStartWithoutOutageWritesNothing) {
    StartRunning();
    host.Advance(20000);
    // OnTurnOnRadio returns at once when the radio is already on. OnDeviceChange notes nothing
    // while the adapter is present and not in station mode.
    dlg->OnTurnOnRadio();  // already on
    dlg->OnDeviceChange();  // adapter still there
    host.Advance(4000);
    EXPECT_TRUE(host.programEvents.empty());
}

// --- The tray's last recovery time ------------------------------------------------

TEST_F(RecoveryTest, TheTooltipShowsTheLastRecoveryWhileTheAccessPointRuns) {
    // A nonzero UTC offset makes the local time differ from UTC. The expected text is built with
    // the same FormatLocalFileTime, so the test does not depend on the time format.
    platform.utcOffsetSeconds = 3600;
    Running();
    EXPECT_EQ(host.lastTooltip, "AP good") << "no recovery yet";
    dlg->OnTurnOffRadio();
    host.Advance(3000);
    dlg->OnTurnOnRadio();
    const long long on = host.now;
    const std::string time = FormatLocalFileTime(FileTimeAt(on));
    ASSERT_FALSE(time.empty());
    const struct {
        int quality;
        TrayState state;
        std::string tooltip;
    } cases[] = {
        {80, TrayState::Good, "AP good\nRestored " + time},
        {50, TrayState::Normal, "AP normal\nRestored " + time},
        {10, TrayState::Weak, "AP weak\nRestored " + time},
    };
    // Each quality maps to one of the three running states, and every one of them carries the
    // recovery line.
    for (const auto& c : cases) {
        driver.quality = c.quality;
        host.Advance(2000);
        EXPECT_EQ(host.trayStates.back(), c.state);
        EXPECT_EQ(host.lastTooltip, c.tooltip);
    }
    // Lost and NotExist are not running states, so TooltipFor drops the recovery line for both.
    dlg->OnTurnOffRadio();
    EXPECT_EQ(host.lastTooltip, "AP lost") << "only while the access point runs";
    driver.plugged = false;
    host.Advance(2000);
    EXPECT_EQ(host.lastTooltip, "No adapter");
}

TEST_F(RecoveryTest, AnEditedRecoveryTextIsShownAsWritten) {
    // The expected tooltip keeps every conversion as written, %s included, so no time is put into
    // this edited text.
    host.texts.lastRecovery = "Restored %d %s %n";
    Running();
    dlg->OnTurnOffRadio();
    dlg->OnTurnOnRadio();
    host.Advance(2000);
    EXPECT_EQ(host.lastTooltip, "AP good\nRestored %d %s %n");
}

// --- A tip when a device joins -------------------------------------------------

KX_802_11_EVENT_TABLE Joins(std::initializer_list<unsigned char> stations, std::uint16_t code = 1) {
    // The table is zeroed first, so only the records written here count. Each station becomes MAC
    // 0A-00-00-00-00-nn with the given event code. The test below passes code 2 between two joins
    // of station 1.
    KX_802_11_EVENT_TABLE table;
    std::memset(&table, 0, sizeof table);
    for (unsigned char station : stations) {
        KX_802_11_EVENT_LOG& record = table.Log[table.EventCount++];
        record.Event = code;
        record.MacAddress[0] = 0x0A;
        record.MacAddress[5] = station;
    }
    return table;
}

using JoinTipTest = RecoveryTest;

TEST_F(JoinTipTest, ADeviceThatJoinsIsNamedAndSeveralAreCounted) {
    Running();
    // One table per 2000 ms tick. Tick 1 names station 1. Stations 2 to 6 join over the next three
    // ticks and are summed into a single tip of 5, given 6000 ms after the first tip.
    driver.events = {Joins({1}), Joins({2, 3, 4}), Joins({5}), Joins({6}), Joins({1}, 2), Joins({1})};
    host.Advance(12000);
    ASSERT_EQ(host.tips.size(), 2u);
    EXPECT_EQ(host.tips[0].title, "New device");
    EXPECT_EQ(host.tips[0].text, "0A-00-00-00-00-01 joined");
    EXPECT_EQ(host.tips[1].text, "5 joined") << "the joins of the three ticks since, summed up";
    EXPECT_EQ(host.tips[1].at - host.tips[0].at, 6000);
    host.Advance(20000);
    EXPECT_EQ(host.tips.size(), 2u) << "a device that leaves and comes back was announced already";
}

TEST_F(JoinTipTest, NoTipWhenSwitchedOffOrWhileTheStationListIsInFront) {
    const struct {
        const char* name;
        const char* settings;
        bool stationListActive;
    } cases[] = {
        {"JoinNotice=0", "[Settings]\r\nJoinNotice=0\r\n", false},
        {"station list in front", "[Settings]\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the fake host and the dialog, so tips and events from the previous
        // case don't carry over. host.dlg is pointed at the new dialog once it exists.
        host = FakeHost{};
        host.dlg = dlg.get();
        dlg = std::make_unique<CHideDlg>(host);
        host.dlg = dlg.get();
        ASSERT_TRUE(Start(c.settings));
        host.sheet.stationListActive = c.stationListActive;
        driver.events = {Joins({1, 2})};
        host.Advance(20000);
        EXPECT_TRUE(host.tips.empty());
        // Suppression only stops the tip: CollectEvents still hands the table to AppendEvents.
        EXPECT_EQ(host.appendedEvents.size(), 1u) << "the events still reach the store";
    }
}

TEST_F(JoinTipTest, OnByDefault) {
    ASSERT_TRUE(Start("[Settings]\r\n"));
    // Settings that name no JoinNotice key leave join tips switched on.
    EXPECT_TRUE(NVAPAPI.m_Settings.joinNotice);
    driver.events = {Joins({7})};
    host.Advance(2000);
    ASSERT_EQ(host.tips.size(), 1u);
    EXPECT_EQ(host.tips[0].text, "0A-00-00-00-00-07 joined");
}

}  // namespace
