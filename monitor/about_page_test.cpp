/*
 * Tests the about page through a fixture that builds a property sheet around it with a fake
 * platform and a fake driver. SetUp gives the platform three files with version resources and
 * stamps, plus two network adapters. Each test changes that state or the driver's replies, opens
 * the sheet and then reads the page's items. The tests cover the text of each row, which rows hide
 * when a query fails, the five-second IP refresh while the page is active, one-time version reads,
 * the link and the diagnostics button.
 */
#include "monitor/about_page.h"

#include <gtest/gtest.h>

#include "monitor/testing/monitor_page_fixture.h"

using namespace zelvin::tk;

namespace {

using zelvin::Platform;
using P = CAboutPage;

constexpr const char* kExe = "C:\\Program Files\\Zelvin\\Zelvin.exe";
constexpr const char* kLibrary = "C:\\Program Files\\Zelvin\\NvAPAPI.dll";
constexpr const char* kDriver = "C:\\Windows\\system32\\drivers\\zelvinap.sys";
// Every file gets this one stamp, so all three date rows expect the same text.
constexpr std::uint64_t kMarch4th2026At050607Utc = 134170743670000000ull;

class AboutPageTest : public MonitorPageTest<CAboutPage> {
protected:
    void SetUp() override {
        MonitorPageTest::SetUp();
        platform_.executablePath = kExe;
        platform_.fileVersions[kExe] = {0x00010000, 0x00000000, "Copyright (C) 2026 Zelvin developers"};
        platform_.fileModificationTimes[kExe] = kMarch4th2026At050607Utc;
        platform_.fileVersions[kLibrary] = {0x00010000, 0x00000002, ""};
        platform_.fileModificationTimes[kLibrary] = kMarch4th2026At050607Utc;
        platform_.fileVersions[kDriver] = {0x00050001, 0x00020C80, ""};
        platform_.fileModificationTimes[kDriver] = kMarch4th2026At050607Utc;
        // Only the second adapter's settings are expected on the page, so the page picks its
        // adapter by the address the driver reports, not by list order.
        platform_.networkAdapters = std::vector<Platform::NetworkAdapter>{
            {Mac({0x00, 0x11, 0x22, 0x33, 0x44, 0x55}), "10.0.0.7", "255.0.0.0", "10.0.0.1"},
            {Mac({0x02, 0x5A, 0x45, 0x4C, 0x00, 0x01}), "192.168.137.1", "255.255.255.0", "192.168.137.254"},
        };
    }
    // Builds the raw six-byte address the platform reports; the page shows it as dash-separated
    // hex.
    static std::string Mac(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }
    void Open() {
        FsRedirection redirection{[] { return 1; }, [] { return 1; }};
        OpenSheet(redirection);
    }
    std::string Text(int id) { return Item(id).Text(); }
    bool Shown(int id) { return Item(id).IsVisible(); }
};

TEST_F(AboutPageTest, ShowsVersionsDatesAndAddresses) {
    Open();
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {P::kIdLink, "https://zelvin.example.org/"},
        {P::kIdLegalCopyright, "Copyright (C) 2026 Zelvin developers"},
        {P::kIdUtilityVersionLabel, "Utility Version:"},
        {P::kIdUtilityVersion, "1.0.0.0"},
        {P::kIdUtilityDateLabel, "Date:"},
        {P::kIdUtilityDate, "03-04-2026"},
        {P::kIdLibraryVersionLabel, "Driver Library Version:"},
        {P::kIdLibraryVersion, "1.0.0.2"},
        {P::kIdLibraryDateLabel, "Date:"},
        {P::kIdLibraryDate, "03-04-2026"},
        {P::kIdDriverVersionLabel, "Driver Version:"},
        {P::kIdDriverVersion, "5.1.2.3200"},
        {P::kIdDriverDateLabel, "Date:"},
        {P::kIdDriverDate, "03-04-2026"},
        {P::kIdEepromLabel, "EEPROM Version:"},
        {P::kIdEeprom, "16.2"},
        {P::kIdFirmwareLabel, "Firmware Version:"},
        {P::kIdFirmware, "2.16"},
        {P::kIdIpAddressLabel, "IP Address:"},
        {P::kIdIpAddress, "192.168.137.1"},
        {P::kIdMacAddressLabel, "MAC Address:"},
        {P::kIdMacAddress, "02-5A-45-4C-00-01"},
        {P::kIdSubnetMaskLabel, "Subnet Mask:"},
        {P::kIdSubnetMask, "255.255.255.0"},
        {P::kIdGatewayLabel, "Default Gateway:"},
        {P::kIdGateway, "192.168.137.254"},
    };
    // Each item must carry its text and be visible; the id streamed into a failure tells which
    // item failed.
    for (const auto& c : cases) {
        EXPECT_EQ(Text(c.id), c.text) << c.id;
        EXPECT_TRUE(Shown(c.id)) << c.id;
    }
}

TEST_F(AboutPageTest, QueriesThatFailHideTheirRows) {
    const struct {
        int eepromResult;
        int model;
        int firmwareResult;
        bool eepromShown;
        bool firmwareShown;
    } cases[] = {
        {0, 4, 1, false, true},
        {1, 4, 0, true, false},
        {1, 9, 1, true, false},
        {1, 0, 1, true, false},
        {1, 2, 1, true, true},
    };
    // Each row sets the driver's EEPROM result, model and firmware result before a fresh open. A
    // zero result hides its row. With both queries succeeding, models 9 and 0 still hide the
    // firmware row while 4 and 2 show it, and a hidden firmware row also has an empty text.
    for (const auto& c : cases) {
        driver_.eepromResult = c.eepromResult;
        driver_.model = c.model;
        driver_.firmwareResult = c.firmwareResult;
        Open();
        EXPECT_EQ(Shown(P::kIdEepromLabel), c.eepromShown) << c.eepromResult << "/" << c.model;
        EXPECT_EQ(Shown(P::kIdEeprom), c.eepromShown) << c.eepromResult << "/" << c.model;
        EXPECT_EQ(Shown(P::kIdFirmwareLabel), c.firmwareShown) << c.model << "/" << c.firmwareResult;
        EXPECT_EQ(Shown(P::kIdFirmware), c.firmwareShown) << c.model << "/" << c.firmwareResult;
        EXPECT_EQ(Text(P::kIdFirmware), c.firmwareShown ? "2.16" : "");
    }
}

// Erasing the driver's version resource empties both its version and its date even though its
// stamp is still there. Erasing only the library's stamp empties just its date.
TEST_F(AboutPageTest, FilesWithoutResourceOrStatusLeaveTheirTextsEmpty) {
    platform_.fileVersions.erase(kDriver);
    platform_.fileModificationTimes.erase(kLibrary);
    Open();
    EXPECT_EQ(Text(P::kIdUtilityVersion), "1.0.0.0");
    EXPECT_EQ(Text(P::kIdLibraryVersion), "1.0.0.2");
    EXPECT_EQ(Text(P::kIdLibraryDate), "");
    EXPECT_EQ(Text(P::kIdDriverVersion), "");
    EXPECT_EQ(Text(P::kIdDriverDate), "");
    EXPECT_EQ(Text(P::kIdDriverVersionLabel), "Driver Version:") << "the labels stay";
}

TEST_F(AboutPageTest, AnAdapterAddressNotWrittenMatchesNoInterface) {
    driver_.writeMac = false;
    // The added adapter carries the same all-zero address the page shows, yet its settings are not
    // taken, so an unwritten address matches no interface.
    platform_.networkAdapters->push_back({Mac({0, 0, 0, 0, 0, 0}), "10.9.9.9", "255.0.0.0", "10.9.9.1"});
    Open();
    EXPECT_EQ(Text(P::kIdMacAddress), "00-00-00-00-00-00");
    EXPECT_EQ(Text(P::kIdIpAddress), "");
    EXPECT_EQ(Text(P::kIdSubnetMask), "");
    EXPECT_EQ(Text(P::kIdGateway), "");
}

// Opening queries the adapters once and starts the refresh timer. A later change shows only once a
// full period has passed; one millisecond short is not enough.
TEST_F(AboutPageTest, IpSettingsFollowTheSystemEveryFiveSecondsWhileActive) {
    Open();
    EXPECT_EQ(platform_.networkAdapterQueries, 1) << "asked once on activation";
    EXPECT_EQ(Timers(), (std::map<unsigned, unsigned>{{P::kIpRefreshTimer, P::kIpRefreshPeriodMs}}));
    (*platform_.networkAdapters)[1].ipAddress = "192.168.137.2";
    Advance(P::kIpRefreshPeriodMs - 1);
    EXPECT_EQ(Text(P::kIdIpAddress), "192.168.137.1");
    Advance(1);
    EXPECT_EQ(Text(P::kIdIpAddress), "192.168.137.2");

    // The interface goes: the texts empty at the next tick.
    platform_.networkAdapters->pop_back();
    Advance(P::kIpRefreshPeriodMs);
    EXPECT_EQ(Text(P::kIdIpAddress), "");
    EXPECT_EQ(Text(P::kIdGateway), "");
    // The list cannot be had: empty as well.
    platform_.networkAdapters = std::nullopt;
    Advance(P::kIpRefreshPeriodMs);
    EXPECT_EQ(Text(P::kIdIpAddress), "");

    // Leaving the page removes the timer, and ten periods then pass without a query; coming back
    // queries once right away instead of waiting a period.
    ASSERT_TRUE(sheet_->SetActivePage(1));
    EXPECT_TRUE(Timers().empty());
    const int asked = platform_.networkAdapterQueries;
    Advance(10 * P::kIpRefreshPeriodMs);
    EXPECT_EQ(platform_.networkAdapterQueries, asked);
    ASSERT_TRUE(sheet_->SetActivePage(0));
    EXPECT_EQ(platform_.networkAdapterQueries, asked + 1);
}

// Switching pages and three refresh periods add no version reads and no driver calls after the
// first open.
TEST_F(AboutPageTest, VersionsAreReadOncePerPage) {
    Open();
    const auto versionReads = platform_.fileVersionRequests.size();
    const auto driverCalls = driver_.calls.size();
    ASSERT_TRUE(sheet_->SetActivePage(1));
    ASSERT_TRUE(sheet_->SetActivePage(0));
    Advance(3 * P::kIpRefreshPeriodMs);
    EXPECT_EQ(platform_.fileVersionRequests.size(), versionReads);
    EXPECT_EQ(driver_.calls.size(), driverCalls);
}

// The click hands the link to the shell with the page's own window as owner.
TEST_F(AboutPageTest, TheLinkOpensTheProjectsPage) {
    Open();
    Item(P::kIdLink).Click();
    ASSERT_EQ(platform_.shellOpenRequests.size(), 1u);
    EXPECT_EQ(platform_.shellOpenRequests[0].path, "https://zelvin.example.org/");
    EXPECT_EQ(platform_.shellOpenRequests[0].ownerWindow, static_cast<void*>(page_->Handle()));
}

// SAVE DIAGNOSTICS runs what the sheet hands in, owned by the page; without
// an action the button cannot be pressed.
TEST_F(AboutPageTest, SaveDiagnosticsRunsTheGivenAction) {
    // Each pass opens a new sheet. The command is sent even to the disabled button, and it must
    // record nothing without an action and the page's handle once with one.
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given ? "with an action" : "without an action");
        std::vector<WindowHandle> owners;
        CAboutPage::PageAction action;
        if (given) action = [&owners](WindowHandle owner) { owners.push_back(owner); };
        OpenSheet(FsRedirection{[] { return 1; }, [] { return 1; }}, action);
        EXPECT_EQ(Text(P::kIdSaveDiagnostics), "Save &Diagnostics...");
        EXPECT_TRUE(Shown(P::kIdSaveDiagnostics));
        EXPECT_EQ(Item(P::kIdSaveDiagnostics).IsEnabled(), given);
        page_->SendCommand(P::kIdSaveDiagnostics, Notification::Clicked);
        EXPECT_EQ(owners, given ? std::vector<WindowHandle>{page_->Handle()} : std::vector<WindowHandle>{});
    }
}

}  // namespace
