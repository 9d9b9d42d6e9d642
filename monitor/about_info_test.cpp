/*
 * Tests the About texts against an in-memory platform and a fake driver installed into the API
 * object. The fixture gives the executable, the library beside it and the driver file each a
 * version resource and a modification time. It also records every redirection switch together with
 * the number of version resources read so far. These records let the tests check values, the order
 * of driver calls and file reads, the date's local-time conversion, where redirection is switched,
 * and when EEPROM and firmware rows hide. IpTextsTest checks how ReadIpTexts picks an interface by
 * hardware address.
 */
#include "monitor/about_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "monitor/testing/fake_monitor_driver.h"
#include "platform/memory/memory_platform.h"

namespace {

using zelvin::Platform;

// The library path must be exactly what LibraryPathBeside derives from kExe, or its resource
// lookups would miss. kDriver must equal the fake driver's default path for the same reason.
constexpr const char* kExe = "C:\\Program Files\\Zelvin\\Zelvin.exe";
constexpr const char* kLibrary = "C:\\Program Files\\Zelvin\\NvAPAPI.dll";
constexpr const char* kDriver = "C:\\Windows\\system32\\drivers\\zelvinap.sys";
// Each constant is the UTC file time its name describes. The expected local dates in the tests
// depend on these instants.
constexpr std::uint64_t kMarch4th2026At050607Utc = 134170743670000000ull;
constexpr std::uint64_t kJuly1st2025AtNoonUtc = 133958160000000000ull;
constexpr std::uint64_t kNewYear2001Utc = 126227808000000000ull;  // 2001-01-01 00:00:00

class AboutInfoTest : public ::testing::Test {
protected:
    // The platform is made current before anything reads through it. TearDown clears it, so no
    // test sees another's platform.
    void SetUp() override {
        zelvin::SetCurrentPlatform(&platform);
        driver.Install(api);
        platform.executablePath = kExe;
        platform.fileVersions[kExe] = {0x00010002, 0x00030004, "Copyright (C) 2026 Zelvin developers"};
        platform.fileModificationTimes[kExe] = kMarch4th2026At050607Utc;
        platform.fileVersions[kLibrary] = {0x0002000A, 0x0000FFFF, "library notice"};
        platform.fileModificationTimes[kLibrary] = kJuly1st2025AtNoonUtc;
        platform.fileVersions[kDriver] = {0x00050001, 0x00020C80, ""};
        platform.fileModificationTimes[kDriver] = kNewYear2001Utc;
        // Both lambdas go through Switch, so tests compare the sequence of calls as strings such
        // as "disable@2".
        redirection.enable = [this] { return Switch("enable"); };
        redirection.disable = [this] { return Switch("disable"); };
    }
    void TearDown() override { zelvin::SetCurrentPlatform(nullptr); }

    // The switch is recorded with the number of version resources read so far.
    int Switch(const char* what) {
        // The count after "@" tells how many files had been read when the switch happened. For
        // example, "enable@3" means after the third file, the driver file.
        switches.push_back(std::string(what) + "@" + std::to_string(platform.fileVersionRequests.size()));
        return 1;
    }

    AboutTexts Read() { return ReadAboutTexts(api, redirection); }

    zelvin::MemoryPlatform platform;
    FakeMonitorDriver driver;
    CNvApApi api;
    FsRedirection redirection;
    std::vector<std::string> switches;
};

// Checks every value for the default fixture. It also checks that files are read in the order
// executable, library, driver, and the exact order of driver calls.
TEST_F(AboutInfoTest, ShowsEveryRowFromTheFilesAndTheDriver) {
    const AboutTexts texts = Read();
    EXPECT_EQ(texts.utilityVersion, "1.2.3.4");
    EXPECT_EQ(texts.utilityDate, "03-04-2026");
    EXPECT_EQ(texts.legalCopyright, "Copyright (C) 2026 Zelvin developers");
    EXPECT_EQ(texts.libraryVersion, "2.10.0.65535");
    EXPECT_EQ(texts.libraryDate, "07-01-2025");
    EXPECT_EQ(texts.driverVersion, "5.1.2.3200");
    EXPECT_EQ(texts.driverDate, "01-01-2001");
    EXPECT_TRUE(texts.eepromShown);
    EXPECT_EQ(texts.eepromVersion, "16.2");  // first byte first
    EXPECT_TRUE(texts.firmwareShown);
    EXPECT_EQ(texts.firmwareVersion, "2.16");  // second byte first
    EXPECT_EQ(texts.macAddress, "02-5A-45-4C-00-01");
    EXPECT_EQ(platform.fileVersionRequests, (std::vector<std::string>{kExe, kLibrary, kDriver}));
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"NVAP_GetDriverPath", "NVAP_GetWinOS", "NVAP_IsWow64",
                                                      "NVAP_GetEEPROMVer", "NVAP_GetMacAddrs",
                                                      "NVAP_GetCurrentDeviceModel", "NVAP_GetFirmwareVer"}));
}

TEST_F(AboutInfoTest, DriverPathIsAskedForTheSelectedAdapter) {
    // The driver path must be asked for the adapter stored in api.m_SelectedAdapter. The fake
    // records each adapter it was asked about.
    std::snprintf(api.m_SelectedAdapter.HardwareId, sizeof api.m_SelectedAdapter.HardwareId, "USB\\VID_0000&PID_0001");
    Read();
    ASSERT_EQ(driver.driverPathAdapters.size(), 1u);
    EXPECT_STREQ(driver.driverPathAdapters[0].HardwareId, "USB\\VID_0000&PID_0001");
}

TEST_F(AboutInfoTest, DatesAreLocalTime) {
    const struct {
        std::int64_t offset;
        const char* utility;
        const char* driver;
    } cases[] = {
        {0, "03-04-2026", "01-01-2001"},
        {-6 * 3600, "03-03-2026", "12-31-2000"},  // back across midnight and a new year
        {19 * 3600, "03-05-2026", "01-01-2001"},
    };
    // With an offset of −6 hours both dates step back a day, the driver's across a year end. With
    // +19 hours only the program's date moves forward, because the driver time is midnight UTC.
    for (const auto& c : cases) {
        platform.utcOffsetSeconds = c.offset;
        const AboutTexts texts = Read();
        EXPECT_EQ(texts.utilityDate, c.utility) << c.offset;
        EXPECT_EQ(texts.driverDate, c.driver) << c.offset;
    }
}

// Without the library's modification time, only its date is empty. Without the driver's version
// resource, both of its rows are empty.
TEST_F(AboutInfoTest, MissingResourcesAndStatusLeaveTheirRowsEmpty) {
    platform.fileModificationTimes.erase(kLibrary);  // status unreadable: no date
    platform.fileVersions.erase(kDriver);            // no resource: neither version nor date
    AboutTexts texts = Read();
    EXPECT_EQ(texts.utilityVersion, "1.2.3.4");
    EXPECT_EQ(texts.utilityDate, "03-04-2026");
    EXPECT_EQ(texts.libraryVersion, "2.10.0.65535");
    EXPECT_EQ(texts.libraryDate, "");
    EXPECT_EQ(texts.driverVersion, "");
    EXPECT_EQ(texts.driverDate, "");

    // A program without a version resource does not look beside itself either.
    platform.fileVersions.erase(kExe);
    // Clearing the request log lets the check below show that the library was never read. Only the
    // executable and the driver file appear.
    platform.fileVersionRequests.clear();
    texts = Read();
    EXPECT_EQ(texts.utilityVersion, "");
    EXPECT_EQ(texts.utilityDate, "");
    EXPECT_EQ(texts.legalCopyright, "");
    EXPECT_EQ(texts.libraryVersion, "");
    EXPECT_EQ(platform.fileVersionRequests, (std::vector<std::string>{kExe, kDriver}));
}

// The fake path is 303 characters long. The third file read must be its first 255 characters, the
// buffer's size less the forced terminator.
TEST_F(AboutInfoTest, DriverPathFillingTheWholeBufferIsCutAtItsLastByte) {
    driver.driverPath = "C:\\" + std::string(300, 'd');
    Read();
    ASSERT_EQ(platform.fileVersionRequests.size(), 3u);
    EXPECT_EQ(platform.fileVersionRequests[2], driver.driverPath.substr(0, 255));
}

// Every case switching redirection expects the same three records: on and off after two reads,
// back on after the third. The other cases expect no switches.
TEST_F(AboutInfoTest, RedirectionIsOffOnlyWhileTheDriverFileIsRead) {
    const struct {
        int winOS;
        int wow64;
        std::vector<std::string> switches;
    } cases[] = {
        // On, then off before the driver file (the third) is read; back on after it.
        {10, 1, {"enable@2", "disable@2", "enable@3"}},
        {12, 7, {"enable@2", "disable@2", "enable@3"}},
        {8, 1, {"enable@2", "disable@2", "enable@3"}},
        {9, 1, {}},
        {7, 1, {}},
        {10, 0, {}},
        {8, 0, {}},
    };
    // The switch log and the request log are cleared per case, so each case's "@" counts start
    // from zero.
    for (const auto& c : cases) {
        driver.winOS = c.winOS;
        driver.wow64 = c.wow64;
        switches.clear();
        platform.fileVersionRequests.clear();
        Read();
        EXPECT_EQ(switches, c.switches) << c.winOS << " " << c.wow64;
        // The switching seen through ReadAboutTexts must agree with DriverFileNeedsRedirectionOff.
        // Any nonzero wow64, such as 7, counts as true.
        EXPECT_EQ(DriverFileNeedsRedirectionOff(c.winOS, c.wow64 != 0), !c.switches.empty());
    }
}

// Each case sets the EEPROM, model and firmware results and the expected rows. Firmware must not
// even be asked for when the model query fails or the model lies outside 2 to 8, as with 1 and 9.
TEST_F(AboutInfoTest, EepromAndFirmwareHideWhenNotAvailable) {
    const struct {
        int eepromResult;
        int modelResult;
        int model;
        int firmwareResult;
        bool eepromShown;
        bool firmwareAsked;
        bool firmwareShown;
    } cases[] = {
        {1, 1, 4, 1, true, true, true},
        {0x100, 1, 2, 1, false, true, true},    // only the low byte tells EEPROM success
        {0x1FF, 1, 8, 0x100, true, true, true},  // the whole result tells firmware success
        {1, 1, 3, 0, true, true, false},
        {0, 1, 1, 1, false, false, false},
        {1, 1, 9, 1, true, false, false},
        {1, 0, 4, 1, true, false, false},
    };
    // The call log is cleared per case, so the check for NVAP_GetFirmwareVer sees only this case's
    // calls.
    for (const auto& c : cases) {
        driver.eepromResult = c.eepromResult;
        driver.modelResult = c.modelResult;
        driver.model = c.model;
        driver.firmwareResult = c.firmwareResult;
        driver.calls.clear();
        const AboutTexts texts = Read();
        const std::string label = std::to_string(c.eepromResult) + "/" + std::to_string(c.model);
        EXPECT_EQ(texts.eepromShown, c.eepromShown) << label;
        EXPECT_EQ(texts.eepromVersion, c.eepromShown ? "16.2" : "") << label;
        EXPECT_EQ(texts.firmwareShown, c.firmwareShown) << label;
        EXPECT_EQ(texts.firmwareVersion, c.firmwareShown ? "2.16" : "") << label;
        // Whether firmware was asked for is judged from the call log, apart from whether its row
        // is shown.
        const bool asked = std::find(driver.calls.begin(), driver.calls.end(), "NVAP_GetFirmwareVer") != driver.calls.end();
        EXPECT_EQ(asked, c.firmwareAsked) << label;
    }
}

// With writeMac off, the fake leaves the buffer untouched. Both the text and the stored bytes must
// then be the zeros ReadAboutTexts put in first.
TEST_F(AboutInfoTest, AddressTheDriverDoesNotWriteShowsZeros) {
    driver.writeMac = false;
    const AboutTexts texts = Read();
    EXPECT_EQ(texts.macAddress, "00-00-00-00-00-00");
    EXPECT_EQ(texts.mac, (std::array<unsigned char, 6>{}));
}

TEST(AboutFormats, VersionsAndLibraryPath) {
    EXPECT_EQ(FormatFileVersion(0, 0), "0.0.0.0");
    // Each 16-bit part is printed as an unsigned value up to 65535, so 0x80000001 gives 32768 and
    // 1.
    EXPECT_EQ(FormatFileVersion(0xFFFFFFFF, 0x80000001), "65535.65535.32768.1");
    EXPECT_EQ(FormatVersionBytes(0x10, 0x02), "16.2");
    EXPECT_EQ(FormatVersionBytes(255, 0), "255.0");
    EXPECT_EQ(LibraryPathBeside("C:\\Zelvin\\Zelvin.exe"), "C:\\Zelvin\\NvAPAPI.dll");
    // Only the last backslash counts. A dot in a folder name or a leading double backslash does
    // not change the cut.
    EXPECT_EQ(LibraryPathBeside("\\\\server\\share\\bin.v2\\Zelvin.exe"), "\\\\server\\share\\bin.v2\\NvAPAPI.dll");
    // A bare file name has no folder, so the library name comes back alone.
    EXPECT_EQ(LibraryPathBeside("Zelvin.exe"), "NvAPAPI.dll");
}

// Uses a platform of its own without a driver, since ReadIpTexts reads only the network adapter
// list.
class IpTextsTest : public ::testing::Test {
protected:
    void SetUp() override { zelvin::SetCurrentPlatform(&platform); }
    void TearDown() override { zelvin::SetCurrentPlatform(nullptr); }
    // Builds a hardware address as a byte string, the form NetworkAdapter holds and ReadIpTexts
    // compares against.
    static std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }
    zelvin::MemoryPlatform platform;
    const std::array<unsigned char, 6> mac{0x02, 0x5A, 0x45, 0x4C, 0x00, 0x01};
};

// Each case gives an adapter list and the texts it must yield for the fixture's MAC. They show
// that the last match wins and that addresses of other lengths never match.
TEST_F(IpTextsTest, TakesTheInterfaceWithTheAdaptersAddress) {
    const std::string ours = Bytes({0x02, 0x5A, 0x45, 0x4C, 0x00, 0x01});
    const struct {
        const char* name;
        std::vector<Platform::NetworkAdapter> adapters;
        IpTexts expected;
    } cases[] = {
        {"match", {{Bytes({1, 2, 3, 4, 5, 6}), "10.0.0.2", "255.0.0.0", "10.0.0.1"},
                   {ours, "192.168.137.1", "255.255.255.0", "192.168.137.254"}},
         {"192.168.137.1", "255.255.255.0", "192.168.137.254"}},
        {"last of several wins", {{ours, "10.0.0.2", "255.0.0.0", "10.0.0.1"}, {ours, "10.1.0.2", "255.255.0.0", ""}},
         {"10.1.0.2", "255.255.0.0", ""}},
        {"no match", {{Bytes({1, 2, 3, 4, 5, 6}), "10.0.0.2", "255.0.0.0", "10.0.0.1"}}, {}},
        {"longer hardware address", {{ours + Bytes({0, 0}), "10.0.0.2", "255.0.0.0", "10.0.0.1"}}, {}},
        {"shorter hardware address", {{ours.substr(0, 5), "10.0.0.2", "255.0.0.0", "10.0.0.1"}}, {}},
    };
    // Each case replaces the whole adapter list before the call, so no case sees another's
    // interfaces.
    for (const auto& c : cases) {
        platform.networkAdapters = c.adapters;
        EXPECT_EQ(ReadIpTexts(mac), c.expected) << c.name;
    }
}

// A missing list returns silently. An empty list also prints a notice to standard output, which is
// captured and compared here.
TEST_F(IpTextsTest, NoListOrAnEmptyOneGivesEmptyTexts) {
    platform.networkAdapters = std::nullopt;
    EXPECT_EQ(ReadIpTexts(mac), IpTexts{});
    platform.networkAdapters = std::vector<Platform::NetworkAdapter>{};
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ReadIpTexts(mac), IpTexts{});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n No Interfaces Present.\n");
}

// An interface with an all-zero address still does not match an all-zero MAC.
TEST_F(IpTextsTest, AnAddressTheDriverNeverWroteMatchesNothing) {
    platform.networkAdapters = std::vector<Platform::NetworkAdapter>{{Bytes({0, 0, 0, 0, 0, 0}), "10.0.0.2", "255.0.0.0", "10.0.0.1"}};
    EXPECT_EQ(ReadIpTexts({}), IpTexts{});
}

}  // namespace
