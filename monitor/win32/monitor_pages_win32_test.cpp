// The station list, statistics and About pages on real windows under Wine,
// over the simulated adapter's NvAPAPI.dll beside the test: stations arrive,
// counters count and reset, and About shows the version resources of the
// test program, the library and the driver file the library names. Each page
// is photographed in English and Traditional Chinese and its layout checked.
#include "toolkit/win32/win32_headers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "core/nvap_binding.h"
#include "monitor/about_page.h"
#include "monitor/mac_table_page.h"
#include "monitor/statistic_page.h"
#include "platform/platform.h"
#include "platform/win32/win32_text.h"
#include "toolkit/win32/layout_check.h"
#include "toolkit/win32/screenshot.h"
#include "toolkit/win32/testing/message_pump.h"
#include "toolkit/win32/win32_backend.h"
#include "zelvin_version.h"

using namespace zelvin::tk;

namespace {

using zelvin::tk::wintest::Pump;
using zelvin::tk::wintest::PumpUntil;

// GetModuleFileNameW returns the path length, which trims the buffer. The result keeps everything
// up to and including the last backslash.
std::wstring OwnFolder() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

bool SaveScreenshot(HWND window, const std::string& name) {
    // The window is shown on top at 40,40 and fully redrawn before capture.
    SetWindowPos(window, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // The predicate never holds, so messages are pumped until the 300 limit, giving the redraw
    // time to paint.
    PumpUntil([] { return false; }, 300);
    Pixels pixels = CaptureWindow(window);
    // A capture of width 0 means capturing failed.
    if (pixels.width == 0) return false;
    auto [low, high] = std::minmax_element(pixels.rgb.begin(), pixels.rgb.end());
    std::filesystem::create_directories(ZELVIN_SCREENSHOT_DIR);
    // A spread of more than 100 between the smallest and largest channel value rejects a blank or
    // single-colour image. In that case no file is written and the test fails.
    return *high - *low > 100 && WritePng(pixels, zelvin::ToWide(std::string(ZELVIN_SCREENSHOT_DIR) + "/" + name));
}

struct Language {
    const char* file;
    const char* suffix;
};
// The suffix names the screenshots and selects which language runs with the RTS success row on.
constexpr Language kLanguages[] = {{"APStr0409.ini", "en"}, {"APStr0404.ini", "zh"}};

class MonitorPagesWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentBackend(&backend_);
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        // The folder is named after the process id, so concurrent test runs do not share a
        // simulator store.
        folder_ = std::wstring(temp) + L"zelvin-monitor-" + std::to_wstring(GetCurrentProcessId());
        std::filesystem::create_directories(folder_);
        scenario_ = folder_ + L"\\scenario.txt";
        // These variables point the simulator at the folder and the scenario file that
        // BringUpAccessPoint writes.
        SetEnvironmentVariableW(L"NVAPAPI_SIM_STORE_DIR", folder_.c_str());
        SetEnvironmentVariableW(L"NVAPAPI_SIM_SCENARIO", scenario_.c_str());
    }
    void TearDown() override {
        // Sheet before pages, because the sheet holds them. Pending messages are pumped before the
        // backend is removed.
        sheet_.reset();
        pages_.clear();
        Pump();
        SetCurrentBackend(nullptr);
        // The library is deinitialized only if it was loaded, since BringUpAccessPoint may fail
        // before loading it.
        if (api_.m_hLibrary) api_.NVAP_DeInitial();
        std::error_code ignored;
        // Errors are ignored, so cleanup cannot fail the test.
        std::filesystem::remove_all(folder_, ignored);
    }

    // Busy air: stations arrive every few tenths of a second and stay.
    void BringUpAccessPoint(const std::string& extraScenario = {}) {
        // The scenario file is written before the library is loaded and initialized. Tests can
        // append lines of their own to it.
        std::ofstream(std::filesystem::path(scenario_)) << "seed = 11\nstation_arrivals_per_minute = 240\nstation_stay_seconds = 3600\n"
                                 << extraScenario;
        ASSERT_TRUE(api_.LoadDll(zelvin::ToUtf8(OwnFolder() + L"NvAPAPI.dll").c_str()));
        api_.NVAP_Initial("Norvane", nullptr);
        AVAILABLE_DEV_LIST list{};
        // One adapter is requested, and the first one returned is selected.
        ASSERT_EQ(api_.NVAP_GetAvailableAdapters(&list, 1), 1);
        api_.m_SelectedAdapter = list.adapter[0];
        ASSERT_EQ(api_.NVAP_AdapterSelect(&api_.m_SelectedAdapter, 0, nullptr), 1);
        ASSERT_EQ(api_.NVAP_SetOPMode(1), 1);
        api_.NVAP_InitAPSettings();
        int state = 0;
        api_.NVAP_QueryInitialState(&state);
        // The adapter must report state 1 before the configuration is read and written back
        // unchanged.
        ASSERT_EQ(state, 1);
        AP_CONFIG_DATA config{};
        AP_CONFIG_EXT ext{};
        api_.NVAP_ReadConfigData(&config);
        ASSERT_EQ(api_.NVAP_SetConfigData(&config, &ext), 1);
    }

    void UseLanguage(const Language& language) {
        // A fresh table, so no string from the previous language remains when the new file lacks
        // it.
        texts_ = CUISTR{};
        texts_.LoadFile(zelvin::ToUtf8(OwnFolder()) + "Languages\\" + language.file);
        UseTextTableForWindows(texts_);
        // An empty About tab title means the language file did not load.
        ASSERT_FALSE(texts_.IDS_TAB_ABOUT.empty()) << language.file;
    }

    // The three pages in one sheet, `active` shown.
    void OpenSheet(int active) {
        // The old sheet goes before the pages it holds; then all three pages are rebuilt around
        // the current texts.
        sheet_.reset();
        pages_.clear();
        PageContext context{api_, texts_, events_, eventsShown_, {}};
        pages_.push_back(std::make_unique<CMacTablePage>(context));
        pages_.push_back(std::make_unique<CStatisticPage>(context));
        pages_.push_back(std::make_unique<CAboutPage>(context));
        sheet_ = std::make_unique<PropertySheet>("Zelvin", active);
        for (auto& page : pages_) sheet_->AddPage(*page);
        ASSERT_TRUE(sheet_->Create(nullptr));
        // The sheet must open with the requested page active, which starts that page's own work.
        ASSERT_EQ(sheet_->ActiveIndex(), active);
    }
    PropertyPage& Page(int index) { return *pages_[static_cast<std::size_t>(index)]; }
    HWND Window() { return ToHwnd(sheet_->Handle()); }
    void ExpectLayoutFits(const std::string& what) {
        const std::vector<std::string> problems = CheckLayout(sheet_->Handle());
        EXPECT_TRUE(problems.empty()) << what << "\n" << JoinProblems(problems);
    }

    Win32Backend backend_;
    CNvApApi api_;
    CUISTR texts_;
    std::vector<EventLogEntry> events_;
    std::size_t eventsShown_ = 0;
    std::vector<std::unique_ptr<PropertyPage>> pages_;
    std::unique_ptr<PropertySheet> sheet_;
    std::wstring folder_;
    std::wstring scenario_;
};

TEST_F(MonitorPagesWin32Test, StationListFollowsTheAir) {
    BringUpAccessPoint();
    for (const Language& language : kLanguages) {
        UseLanguage(language);
        OpenSheet(0);
        Control& list = Page(0).Item(CMacTablePage::kIdMacList);
        ASSERT_EQ(list.ColumnCount(), 4);
        EXPECT_EQ(list.ColumnTitle(0), texts_.IDS_MACADDR);
        // Stations arrive over time, so the test pumps messages until at least six rows are
        // listed.
        ASSERT_TRUE(PumpUntil([&] { return list.ItemCount() >= 6; })) << "stations: " << list.ItemCount();
        const std::regex address("[0-9A-F]{2}(-[0-9A-F]{2}){5}");
        // A rate is either plain, or has an N or B prefix giving MCS, bandwidth 20 or 40 and guard
        // interval 800 or 400.
        const std::regex rate("(N: MCS = [0-9]+, BW = (20|40), GI = (800|400), |B: )?Rate = [0-9]+\\.[0-9]{2}");
        for (int row = 0; row < list.ItemCount(); ++row) {
            EXPECT_TRUE(std::regex_match(list.SubItemText(row, 0), address)) << list.SubItemText(row, 0);
            EXPECT_TRUE(std::regex_match(list.SubItemText(row, 3), rate)) << list.SubItemText(row, 3);
            const std::string powerSave = list.SubItemText(row, 2);
            // The power-save column shows the language's own Yes or No.
            EXPECT_TRUE(powerSave == texts_.IDS_YES || powerSave == texts_.IDS_NO) << powerSave;
        }
        ExpectLayoutFits(language.file);
        EXPECT_TRUE(SaveScreenshot(Window(), std::string("monitor_station_list_") + language.suffix + ".png"));
    }
}

TEST_F(MonitorPagesWin32Test, StatisticsCountAndReset) {
    BringUpAccessPoint();
    for (const Language& language : kLanguages) {
        // Only the Chinese run has the RTS success row on, so both the present and the absent row
        // are photographed.
        api_.m_Settings.rtsSuccessCount = language.suffix == std::string("zh");
        api_.m_Settings.rtsFailureCount = true;
        UseLanguage(language);
        OpenSheet(1);
        PropertyPage& page = Page(1);
        Control& sent = page.Item(CStatisticPage::ValueId(kRowTxOk));
        // The value is empty before the first refresh fires.
        EXPECT_EQ(sent.Text(), "") << "empty until the first tick";
        // The test waits until a tick has shown a nonzero transmit count, so that the reset below
        // is visible.
        ASSERT_TRUE(PumpUntil([&] { return !sent.Text().empty() && sent.Text() != "0"; })) << sent.Text();
        EXPECT_EQ(page.Item(CStatisticPage::LabelId(kRowTxOk)).Text(), texts_.IDS_STA_TXOK);
        EXPECT_EQ(page.Item(CStatisticPage::LabelId(kRowRtsSuccess)).Text(),
                  api_.m_Settings.rtsSuccessCount ? texts_.IDS_STA_RTSOK : "");
        ExpectLayoutFits(language.file);
        EXPECT_TRUE(SaveScreenshot(Window(), std::string("monitor_statistics_") + language.suffix + ".png"));

        page.Item(CStatisticPage::kIdResetCounters).Click();
        // Zeros appear as soon as the click returns, without waiting for a tick.
        EXPECT_EQ(sent.Text(), "0");
        EXPECT_EQ(page.Item(CStatisticPage::ValueId(kRowRtsSuccess)).Text(), api_.m_Settings.rtsSuccessCount ? "0" : "");
        // The driver counts again from zero.
        const std::string afterReset = sent.Text();
        // Passes once a later refresh shows a count other than the "0" shown at reset.
        EXPECT_TRUE(PumpUntil([&] { return sent.Text() != afterReset; })) << sent.Text();
    }
}

TEST_F(MonitorPagesWin32Test, AboutShowsTheVersionsOfTheThreeFiles) {
    BringUpAccessPoint();
    for (const Language& language : kLanguages) {
        UseLanguage(language);
        OpenSheet(2);
        PropertyPage& page = Page(2);
        const std::regex date("[01][0-9]-[0-3][0-9]-20[0-9]{2}");
        EXPECT_EQ(page.Item(CAboutPage::kIdUtilityVersion).Text(), ZELVIN_VERSION_TEXT);
        EXPECT_EQ(page.Item(CAboutPage::kIdLibraryVersion).Text(), ZELVIN_VERSION_TEXT);
        // The driver version equals the library version because the library reports its own file
        // as the driver path.
        EXPECT_EQ(page.Item(CAboutPage::kIdDriverVersion).Text(), ZELVIN_VERSION_TEXT) << "the library names itself";
        for (int id : {CAboutPage::kIdUtilityDate, CAboutPage::kIdLibraryDate, CAboutPage::kIdDriverDate}) {
            // Each date must have the form MM-DD-20YY.
            EXPECT_TRUE(std::regex_match(page.Item(id).Text(), date)) << page.Item(id).Text();
        }
        EXPECT_EQ(page.Item(CAboutPage::kIdLegalCopyright).Text(), ZELVIN_LEGAL_COPYRIGHT);
        EXPECT_EQ(page.Item(CAboutPage::kIdEeprom).Text(), "1.4");
        EXPECT_EQ(page.Item(CAboutPage::kIdFirmware).Text(), "2.5");
        EXPECT_TRUE(page.Item(CAboutPage::kIdFirmware).IsVisible());
        EXPECT_EQ(page.Item(CAboutPage::kIdMacAddress).Text(), "02-5A-45-4C-56-10");
        // The simulated adapter's address matches no interface here, so the IP field is empty.
        EXPECT_EQ(page.Item(CAboutPage::kIdIpAddress).Text(), "") << "no interface has the made-up address";
        ExpectLayoutFits(language.file);
        EXPECT_TRUE(SaveScreenshot(Window(), std::string("monitor_about_") + language.suffix + ".png"));
    }
}

TEST_F(MonitorPagesWin32Test, AboutFindsTheInterfaceWithTheAdaptersAddress) {
    const auto interfaces = zelvin::CurrentPlatform().NetworkAdapters();
    ASSERT_TRUE(interfaces.has_value());
    // The first interface with a 6-byte hardware address and an IPv4 address other than 0.0.0.0.
    const auto withAddress = std::find_if(interfaces->begin(), interfaces->end(), [](const auto& adapter) {
        return adapter.hardwareAddress.size() == 6 && !adapter.ipAddress.empty() && adapter.ipAddress != "0.0.0.0";
    });
    // Skipped rather than failed on a machine without such an interface.
    if (withAddress == interfaces->end()) GTEST_SKIP() << "this machine has no network interface with IPv4";
    // The extra scenario line is appended after the default ones.
    BringUpAccessPoint("adapter_mac = host\n");
    UseLanguage(kLanguages[0]);
    OpenSheet(2);
    PropertyPage& page = Page(2);
    // The page's IP address, subnet mask and gateway must match that interface.
    EXPECT_EQ(page.Item(CAboutPage::kIdIpAddress).Text(), withAddress->ipAddress);
    EXPECT_EQ(page.Item(CAboutPage::kIdSubnetMask).Text(), withAddress->ipMask);
    EXPECT_EQ(page.Item(CAboutPage::kIdGateway).Text(), withAddress->gateway);
    ExpectLayoutFits("with addresses");
    EXPECT_TRUE(SaveScreenshot(Window(), "monitor_about_addresses_en.png"));
}

}  // namespace
