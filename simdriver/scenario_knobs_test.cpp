// Each knob of the scenario file, seen through the entry points, and the
// file's re-reading and fault arming.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "simdriver/testing/sim_test_fixture.h"

namespace simdrv {
namespace {

using KnobTest = SimDriverTest;

// The number of stations in the MAC table that the simulated access point reports right now.
uint32_t StationCount() {
    KX_802_11_MAC_TABLE table{};
    NVAP_QueryMacTable(&table);
    return table.EntryCount;
}

TEST_F(KnobTest, AdapterRemovedAndReinsertedComesBackAsAFreshDevice) {
    BringUp();
    AVAILABLE_DEV dev = Adapter(0);
    // With the adapter gone, the device check fails and the list call still succeeds with zero
    // adapters.
    SetScenario("adapter_present = 0\n");
    EXPECT_EQ(NVAP_IsDeviceExist(&dev), 0);
    AVAILABLE_DEV_LIST list{};
    EXPECT_EQ(NVAP_GetAvailableAdapters(&list, 1), 1);
    EXPECT_EQ(list.nCount, 0u);
    // The state starts at 1, so reading 0 shows the library actually wrote it.
    int state = 1;
    EXPECT_EQ(NVAP_QueryInitialState(&state), 0);
    EXPECT_EQ(state, 0);
    SetScenario("adapter_present = 1\n");
    EXPECT_EQ(NVAP_IsDeviceExist(&dev), 1);
    // Like the system, the library tells the program's window that devices changed.
    const FakeHostState::Post change{kWindow, 0x0219u, 7};
    // Two identical posts to the program's window, one for the removal and one for the
    // re-insertion, both with wParam 7.
    EXPECT_EQ(host.posts, (std::vector<FakeHostState::Post>{change, change}));
    EXPECT_EQ(NVAP_QueryOPMode(), 0) << "a re-inserted adapter starts in station mode";
    int running = -1;
    NVAP_QueryAuthMode(&running);
    EXPECT_EQ(running, 0) << "and without a running configuration";
}

TEST_F(KnobTest, NumberOfAdapters) {
    // Covers the knob's whole valid range, 0 to 3.
    for (int n : {0, 1, 2, 3}) {
        SetScenario("adapters = " + std::to_string(n) + "\n");
        AVAILABLE_DEV_LIST list{};
        NVAP_GetAvailableAdapters(&list, 0);
        EXPECT_EQ(list.nCount, static_cast<uint32_t>(n));
    }
}

TEST_F(KnobTest, AddressOfTheFirstAdapter) {
    SetScenario("adapters = 2\n");
    AVAILABLE_DEV first = Adapter(0);
    AVAILABLE_DEV second = Adapter(1);
    unsigned char madeUp[6];
    SimAdapter::AdapterMac(0, madeUp);
    unsigned char secondMadeUp[6];
    SimAdapter::AdapterMac(1, secondMadeUp);
    // The fake host's interface address. Only the "host" case reads it.
    host.interfaceMac = std::array<unsigned char, 6>{0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
    const struct {
        const char* line;
        std::array<unsigned char, 6> expected;
    } cases[] = {
        {"", {madeUp[0], madeUp[1], madeUp[2], madeUp[3], madeUp[4], madeUp[5]}},
        {"adapter_mac = 00-1b-2C-3d-4E-5f", {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}},
        {"adapter_mac = 00:11:22:33:44:55", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
        {"adapter_mac = host", {0x52, 0x54, 0x00, 0x12, 0x34, 0x56}},
        {"adapter_mac = 00-11-22-33-44", {madeUp[0], madeUp[1], madeUp[2], madeUp[3], madeUp[4], madeUp[5]}},
        {"adapter_mac = 00-11-22-33-44-5G", {madeUp[0], madeUp[1], madeUp[2], madeUp[3], madeUp[4], madeUp[5]}},
        {"adapter_mac = 00-11-22-33-44-555", {madeUp[0], madeUp[1], madeUp[2], madeUp[3], madeUp[4], madeUp[5]}},
    };
    for (const auto& c : cases) {
        // Each case rewrites the whole file. The parse starts from defaults every time, so one
        // case's address never carries into the next.
        SetScenario(std::string("adapters = 2\n") + c.line + "\n");
        ASSERT_EQ(NVAP_AdapterSelect(&first, 0, kWindow), 1);
        unsigned char mac[6] = {};
        ASSERT_EQ(NVAP_GetMacAddrs(mac), 1);
        EXPECT_EQ(std::memcmp(mac, c.expected.data(), 6), 0) << c.line;
        // The knob applies only to the first adapter. The second keeps its made-up address in
        // every case.
        ASSERT_EQ(NVAP_AdapterSelect(&second, 0, kWindow), 1);
        ASSERT_EQ(NVAP_GetMacAddrs(mac), 1);
        EXPECT_EQ(std::memcmp(mac, secondMadeUp, 6), 0) << c.line << ": the other adapters keep theirs";
    }
    bool traced = false;
    // The invalid cases must leave a "bad value" message on the trace channel.
    for (const std::string& line : host.trace) traced = traced || line.find("bad value for 'adapter_mac'") != std::string::npos;
    EXPECT_TRUE(traced);

    // A machine without a network interface leaves the made-up address.
    host.interfaceMac.reset();
    // With no host interface, NetworkInterfaceMac yields nullopt and "host" falls back to the
    // made-up address.
    SetScenario("adapter_mac = host\n");
    ASSERT_EQ(NVAP_AdapterSelect(&first, 0, kWindow), 1);
    unsigned char mac[6] = {};
    ASSERT_EQ(NVAP_GetMacAddrs(mac), 1);
    EXPECT_EQ(std::memcmp(mac, madeUp, 6), 0);
}

TEST_F(KnobTest, DriverNotReadyForNPollsAfterStart) {
    SetScenario("driver_not_ready_polls = 3\n");
    NVAP_Initial("Norvane", kWindow);
    AVAILABLE_DEV dev = Adapter(0);
    NVAP_AdapterSelect(&dev, 0, kWindow);
    NVAP_SetOPMode(1);
    // Two rounds show that the count of "not ready" polls restarts with each InitAPSettings. Three
    // polls answer 0, then the rest answer 1.
    for (int round = 0; round < 2; ++round) {
        NVAP_InitAPSettings();
        std::vector<int> states;
        for (int poll = 0; poll < 5; ++poll) {
            int state = -1;
            NVAP_QueryInitialState(&state);
            states.push_back(state);
        }
        EXPECT_EQ(states, (std::vector<int>{0, 0, 0, 1, 1})) << "round " << round;
    }
}

TEST_F(KnobTest, DroppingTheRunningConfigurationOncePerNewValue) {
    BringUp();
    auto running = [] {
        int mode = -1;
        NVAP_QueryAuthMode(&mode);
        return mode;
    };
    // After BringUp the running auth mode is 7. A dropped configuration reads as 0.
    ASSERT_EQ(running(), 7);
    SetScenario("drop_running_config = 1\n");
    EXPECT_EQ(running(), 0);
    int stored = 0;
    NVAP_ReadAuthMode(&stored);
    EXPECT_EQ(stored, 7) << "the store is untouched";
    PushStored();
    EXPECT_EQ(running(), 7);
    // The file changed, but the knob's value did not, so nothing is dropped.
    SetScenario("drop_running_config = 1\n# unrelated edit\n");
    EXPECT_EQ(running(), 7) << "the same value does not drop again";
    SetScenario("drop_running_config = 2\n");
    EXPECT_EQ(running(), 0);
}

TEST_F(KnobTest, RadioSwitchPostsToTheProgramWindowAndEmptiesTheAir) {
    // Stays of 86400 s keep stations from leaving during the test. Only the radio switch empties
    // the air.
    SetScenario("station_arrivals_per_minute = 30\nstation_stay_seconds = 86400\n");
    BringUp();
    Advance(60);
    ASSERT_GT(StationCount(), 0u);
    SetScenario("station_arrivals_per_minute = 30\nstation_stay_seconds = 86400\nradio = off\n");
    // A call into the library after SetScenario lets it take up the edit: here it sees the radio
    // go off and posts once.
    NVAP_QueryOPMode();
    ASSERT_EQ(host.posts.size(), 1u);
    EXPECT_EQ(host.posts[0], (FakeHostState::Post{kWindow, 0x403u, 0}));
    EXPECT_EQ(StationCount(), 0u);
    int rssi = 0;
    NVAP_QuerySignalStrength(&rssi);
    EXPECT_EQ(NVAP_ConvertRssiToSignalQuality(rssi), 0);
    Advance(60);
    EXPECT_EQ(StationCount(), 0u);
    SetScenario("station_arrivals_per_minute = 30\nstation_stay_seconds = 86400\nradio = on\n");
    NVAP_QueryOPMode();
    ASSERT_EQ(host.posts.size(), 2u);
    // Switching the radio back on posts a second message, 0x402 rather than 0x403.
    EXPECT_EQ(host.posts[1].message, 0x402u);
}

TEST_F(KnobTest, ModelCodeAndItsRegions) {
    SetScenario("model = 2\n");
    int model = 0;
    NVAP_GetCurrentDeviceModel(&model);
    EXPECT_EQ(model, 2);
    unsigned int regions = 0;
    int a = 0, bg = 0;
    NVAP_QueryCountryRegion(&regions, &a, &bg);
    // Model 2's regions carry 10 in the top byte. With the last two arguments 0 and 9, the 5 GHz
    // list holds four channels, from 34 to 46.
    EXPECT_EQ(regions >> 24, 10u);
    unsigned char ch5[32] = {}, ch24[32] = {};
    int n24 = 0, n5 = 0;
    NVAP_GetCountryChannel(ch5, ch24, &n24, &n5, 0, 9);
    ASSERT_EQ(n5, 4);
    EXPECT_EQ(ch5[0], 34);
    EXPECT_EQ(ch5[3], 46);
}

TEST_F(KnobTest, BandAndStandardSupport) {
    SetScenario("supports_11n = 0\nsupports_5ghz = 0\n");
    EXPECT_EQ(NVAP_Is80211NSupport(), 0);
    EXPECT_EQ(NVAP_Is80211ASupport(), 0);
    unsigned int regions = 0;
    int a = -1, bg = -1;
    // Without 11n and 5 GHz, the A region reads 0, BG reads 1, and the region word's top byte is
    // 0. Only eleven 2.4 GHz channels remain.
    NVAP_QueryCountryRegion(&regions, &a, &bg);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(bg, 1);
    EXPECT_EQ(regions >> 24, 0u);
    unsigned char ch5[32] = {}, ch24[32] = {};
    int n24 = 0, n5 = -1;
    NVAP_GetCountryChannel(ch5, ch24, &n24, &n5, 0, 0);
    EXPECT_EQ(n5, 0);
    EXPECT_EQ(n24, 11);
    KX_802_11_BLOCK_ACK_TABLE table{};
    EXPECT_EQ(NVAP_QueryBATable(&table), 0) << "no block-ack without 802.11n";
}

TEST_F(KnobTest, GenerationCodeOverridesTheRealOne) {
    // The fake host reports 10, but the scenario's 7 wins and also makes SetVistaWindowsProfile
    // fail.
    host.osGeneration = 10;
    SetScenario("os_generation = 7\n");
    EXPECT_EQ(NVAP_GetWinOS(), 7);
    const unsigned char ssid[32] = {'x'};
    EXPECT_EQ(NVAP_SetVistaWindowsProfile(ssid, 1), 0);
}

TEST_F(KnobTest, AdministratorFlagOverridesTheRealCheck) {
    // Checks both directions, so the scenario wins whatever the host's own answer is.
    host.admin = true;
    SetScenario("admin = 0\n");
    EXPECT_EQ(NVAP_DetectUserAdmin(), 0);
    host.admin = false;
    SetScenario("admin = 1\n");
    EXPECT_EQ(NVAP_DetectUserAdmin(), 1);
}

TEST_F(KnobTest, SignalStrength) {
    SetScenario("signal_dbm = -75\n");
    BringUp();
    int rssi = 0;
    NVAP_QuerySignalStrength(&rssi);
    EXPECT_EQ(rssi, -75);
    // -75 dBm converts to a signal quality of 50.
    EXPECT_EQ(NVAP_ConvertRssiToSignalQuality(rssi), 50);
}

TEST_F(KnobTest, StationArrivalRateAndStay) {
    SetScenario("station_arrivals_per_minute = 0\n");
    BringUp();
    Advance(3600);
    EXPECT_EQ(StationCount(), 0u);
    SetScenario("station_arrivals_per_minute = 12\nstation_stay_seconds = 20\n");
    // Calling into the library makes it take up the new rate and stay before time moves on.
    NVAP_QueryOPMode();
    Advance(600);
    const uint32_t shortStay = StationCount();
    // A station stays at most 30 s: only the last half minute's arrivals (about six) are here.
    EXPECT_LT(shortStay, 15u);
    SetScenario("station_arrivals_per_minute = 12\nstation_stay_seconds = 86400\n");
    NVAP_QueryOPMode();
    Advance(600);
    EXPECT_GE(StationCount(), 25u);
    SetScenario("station_arrivals_per_minute = 0.0000001\n");
    NVAP_QueryOPMode();
    const uint32_t before = StationCount();
    Advance(3600);
    // Those already present arrived under day-long stays, so the count must not change either way.
    EXPECT_EQ(StationCount(), before) << "a vanishing rate brings nobody new (and these stay for hours)";
}

TEST_F(KnobTest, ChannelPlanKnobs) {
    // The custom lists take the place of the region's channels. The 2.4 GHz items "1-3, 6" expand
    // to four channels.
    SetScenario("ieee80211h = 1\nside_band = 0\ncustom_channels_24g = 1-3, 6\ncustom_channels_5g = 36, 149\n");
    EXPECT_EQ(NVAP_CheckIEEE80211H(), 1);
    int sideBand = -1;
    NVAP_GetSideBandParaFromE2PROM_BG(&sideBand);
    EXPECT_EQ(sideBand, 0);
    unsigned char ch5[32] = {}, ch24[32] = {};
    int n24 = 0, n5 = 0;
    NVAP_GetCountryChannel(ch5, ch24, &n24, &n5, 30, 30);
    ASSERT_EQ(n24, 4);
    EXPECT_EQ(std::vector<int>(ch24, ch24 + 4), (std::vector<int>{1, 2, 3, 6}));
    ASSERT_EQ(n5, 2);
    EXPECT_EQ(ch5[1], 149);
}

TEST_F(KnobTest, OsWirelessServiceComesBack) {
    // The test stops the OS service itself. Turning the knob off keeps it stopped, and turning it
    // on brings it back despite the earlier stop.
    NVAP_StopXpZeroConfig();
    ASSERT_EQ(NVAP_IsZeroConfig(), 0);
    SetScenario("os_wireless_service = 0\n");
    EXPECT_EQ(NVAP_IsZeroConfig(), 0);
    SetScenario("os_wireless_service = 1\n");
    EXPECT_EQ(NVAP_IsZeroConfig(), 1) << "the system restarted its service";
}

TEST_F(KnobTest, AnotherProcessUsesTheLibrary) {
    SetScenario("other_process = 1\n");
    EXPECT_EQ(NVAP_DetectMoreThanOneProcess(), 1);
}

TEST_F(KnobTest, TheSameSeedReplaysTheSameStations) {
    auto run = [&] {
        StartProcess();
        SetScenario("seed = 1234\nstation_arrivals_per_minute = 20\nstation_stay_seconds = 86400\n");
        BringUp();
        Advance(120);
        KX_802_11_MAC_TABLE table{};
        NVAP_QueryMacTable(&table);
        // Compares the whole MAC table byte for byte, padding included, which works because the
        // table starts zeroed.
        return std::string(reinterpret_cast<const char*>(&table), sizeof table);
    };
    const std::string first = run();
    // Removing the file makes the second run's SetScenario write a fresh file, the same as in the
    // first run.
    host.files.erase(kScenario);
    const std::string second = run();
    EXPECT_EQ(first, second);
}

TEST_F(KnobTest, AFaultFiresOnItsCallAndIsReported) {
    BringUp();
    // Calls are counted from arming, so the calls made by BringUp do not count.
    SetScenario("fault = NVAP_QueryMacTable:2\nfault = NVAP_GetWinOS:1:-5\n");
    KX_802_11_MAC_TABLE table{};
    EXPECT_EQ(NVAP_QueryMacTable(&table), 1);
    table.EntryCount = 77;
    // The second call after arming fails with the default result 0 and leaves the table alone.
    EXPECT_EQ(NVAP_QueryMacTable(&table), 0);
    EXPECT_EQ(table.EntryCount, 77u) << "a failing call does nothing";
    EXPECT_EQ(NVAP_QueryMacTable(&table), 1) << "fires once";
    EXPECT_EQ(NVAP_GetWinOS(), -5);
    EXPECT_EQ(NVAP_GetWinOS(), 10);
    // Fired() reports one line per fired fault: entry point, call number and result.
    EXPECT_EQ(Fired(), "NVAP_QueryMacTable 2 0\nNVAP_GetWinOS 1 -5\n");

    // Editing something else keeps the fired fault fired.
    SetScenario("fault = NVAP_QueryMacTable:2\nfault = NVAP_GetWinOS:1:-5\nsignal_dbm = -60\n");
    NVAP_QueryMacTable(&table);
    EXPECT_EQ(NVAP_QueryMacTable(&table), 1);
    EXPECT_EQ(NVAP_GetWinOS(), 10);
}

TEST_F(KnobTest, AFaultThatNeverComesDueIsNotReported) {
    SetScenario("fault = NVAP_SetOPMode:3\n");
    NVAP_Initial("Norvane", kWindow);
    NVAP_SetOPMode(1);
    NVAP_SetOPMode(1);
    EXPECT_EQ(Fired(), "");
    // The third call fires only now, and only then does the fault appear in the report.
    EXPECT_EQ(NVAP_SetOPMode(1), 0);
    EXPECT_EQ(Fired(), "NVAP_SetOPMode 3 0\n");
}

TEST_F(KnobTest, BadLinesAreTracedAndTheRestApplies) {
    SetScenario("adapters = 9\nmodel = 5\n");
    int model = 0;
    NVAP_GetCurrentDeviceModel(&model);
    EXPECT_EQ(model, 5);
    bool traced = false;
    for (const std::string& line : host.trace) traced = traced || line.find("line 1: bad value for 'adapters'") != std::string::npos;
    EXPECT_TRUE(traced);
}

// The report a soak run reads: what was pushed, and whether the access point
// runs on the stored configuration and access control.
TEST_F(KnobTest, StateReportFollowsThePushesAndWhatRuns) {
    const std::string report = std::string(kScenario) + ".state";
    // Requires the trailing newline, so "acl_pushes=2" does not match "acl_pushes=20".
    auto reads = [&](const std::string& line) { return host.files[report].find(line + "\n") != std::string::npos; };
    SetScenario("adapter_present = 1\n");
    BringUp();
    EXPECT_TRUE(reads("config_pushes=1")) << host.files[report];
    EXPECT_TRUE(reads("ap_running=1"));
    EXPECT_TRUE(reads("running_config=stored"));
    EXPECT_TRUE(reads("access_control=stored")) << "nothing stored, nothing in force";

    // An access list is stored; until it is pushed, the one in force differs.
    const char list[] = "001122334455\0AABBCCDDEEFF\0";
    ASSERT_EQ(NVAP_WriteAccessPolicy(1), 1);
    ASSERT_EQ(NVAP_WriteAccessList(list, sizeof list), 1);
    KX_802_11_ACCESS_CONTROL acl{};
    acl.Policy = 1;
    acl.EntryCount = 1;
    std::memcpy(acl.Entry[0].MacAddress, "\x00\x11\x22\x33\x44\x55", 6);
    ASSERT_EQ(NVAP_Set80211ACL(&acl), 1);
    EXPECT_TRUE(reads("acl_pushes=1"));
    EXPECT_TRUE(reads("access_control=other")) << "one of the two stored addresses is missing";
    acl.EntryCount = 2;
    std::memcpy(acl.Entry[1].MacAddress, "\xAA\xBB\xCC\xDD\xEE\xFF", 6);
    ASSERT_EQ(NVAP_Set80211ACL(&acl), 1);
    EXPECT_TRUE(reads("acl_pushes=2"));
    EXPECT_TRUE(reads("access_control=stored"));

    // The driver loses what runs; the next push brings it back.
    SetScenario("adapter_present = 1\ndrop_running_config = 1\n");
    int mode = 0;
    NVAP_QueryAuthMode(&mode);
    EXPECT_TRUE(reads("ap_running=0"));
    EXPECT_TRUE(reads("running_config=none"));
    PushStored();
    EXPECT_TRUE(reads("config_pushes=2"));
    EXPECT_TRUE(reads("ap_running=1"));

    // A refused record is not counted.
    acl.Policy = 7;
    // Policy 7 is refused, and a refused record leaves the push count at 2.
    EXPECT_EQ(NVAP_Set80211ACL(&acl), 0);
    EXPECT_TRUE(reads("acl_pushes=2"));

    // A report that could not be replaced (a reader held it) is written at
    // the next call.
    host.failWrites = true;
    acl.Policy = 1;
    ASSERT_EQ(NVAP_Set80211ACL(&acl), 1);
    EXPECT_TRUE(reads("acl_pushes=2"));
    host.failWrites = false;
    NVAP_GetWinOS();
    EXPECT_TRUE(reads("acl_pushes=3"));
}

TEST_F(KnobTest, AScenarioFileThatGoesAwayRestoresTheDefaults) {
    SetScenario("adapters = 0\n");
    EXPECT_EQ(NVAP_Is80211NSupport(), 0);
    // Removing the file restores every default, including one adapter, so 802.11n is reported
    // again.
    host.files.erase(kScenario);
    EXPECT_EQ(NVAP_Is80211NSupport(), 1);
}

}  // namespace
}  // namespace simdrv
