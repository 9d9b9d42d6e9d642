// The configuration page on real windows, over the simulated adapter linked
// into the test: an SSID typed into the real edit and applied is in the
// adapter's store after the library restarts; each state of the page is
// photographed in both languages and passes the layout check.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/ap_config_record.h"
#include "config/config_page.h"
#include "core/nvap_entry_points.h"
#include "platform/win32/win32_text.h"
#include "simdriver/library.h"
#include "toolkit/win32/layout_check.h"
#include "toolkit/win32/screenshot.h"
#include "toolkit/win32/testing/message_pump.h"
#include "toolkit/win32/win32_backend.h"
#include "ui/uistr.h"

#define SIMDRV_DECLARE(name, params) extern "C" int NVAP_CALL name params;
NVAP_ENTRY_POINTS(SIMDRV_DECLARE)
#undef SIMDRV_DECLARE

using namespace zelvin::tk;

namespace {

using zelvin::tk::wintest::Pump;
using zelvin::tk::wintest::PumpFor;
using zelvin::tk::wintest::PumpUntil;
using zelvin::tk::wintest::ShowAndPaint;

std::filesystem::path ExecutableFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

// Shows and paints the window, captures it and writes a PNG under ZELVIN_SCREENSHOT_DIR. It
// returns false when the capture has zero width, or when the largest and smallest bytes of the
// capture differ by 100 or less. For example, bytes that all lie between 200 and 240 differ by
// only 40, so that capture is not saved.
bool SaveScreenshot(HWND window, const std::string& name) {
    ShowAndPaint(window);
    Pixels pixels = CaptureWindow(window);
    if (pixels.width == 0) return false;
    auto [low, high] = std::minmax_element(pixels.rgb.begin(), pixels.rgb.end());
    std::filesystem::create_directories(ZELVIN_SCREENSHOT_DIR);
    return *high - *low > 100 && WritePng(pixels, zelvin::ToWide(std::string(ZELVIN_SCREENSHOT_DIR) + "/" + name));
}

// Builds a complete record with a fixed SSID and the given mode. The channel is turned into a
// frequency by the library's own conversion. The packed HT value is set only when IsHtMode accepts
// the mode, and is 0 otherwise.
AP_CONFIG_DATA StoredRecord(std::uint32_t mode, int channel) {
    AP_CONFIG_DATA cfg{};
    SsidToRecord("Zelvin Test AP", cfg);
    cfg.WirelessMode = mode;
    cfg.lFreq = static_cast<std::uint32_t>(::NVAP_ChannelToFrequency(channel));
    cfg.bAllowBW40 = 1;
    cfg.HT_PhyMode = IsHtMode(static_cast<int>(mode)) ? PackHtPhyMode(mode, kMcsAuto, 1, 1, 1, 0, kExtChaAbove) : 0;
    cfg.nBeaconPeriod = 100;
    cfg.nRTSThreshold = 2346;
    cfg.nFragThreshold = 2347;
    cfg.bTxBurst = 1;
    cfg.bShortSlot = 1;
    cfg.AuthSecuData.EncryStatus = 1;
    cfg.AuthSecuData.GroupRekeyInterval = 60;
    cfg.nIdleTime = 300;
    return cfg;
}

class Win32ConfigPageTest : public ::testing::Test {
protected:
    // Message boxes are answered by a responder that records each text and returns OK, so tests
    // can check messages_ without a dialog blocking the thread. The store folder is named after
    // the process id, and both variables point into it.
    void SetUp() override {
        SetCurrentBackend(&backend_);
        backend_.SetMessageBoxResponder([this](WindowHandle, std::string_view text, std::string_view, unsigned) {
            messages_.emplace_back(text);
            return kIdOk;
        });
        folder_ = std::filesystem::temp_directory_path() /
                  ("zelvin-config-page-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(folder_);
        SetEnvironmentVariableW(L"NVAPAPI_SIM_STORE_DIR", folder_.wstring().c_str());
        SetEnvironmentVariableW(L"NVAPAPI_SIM_SCENARIO", (folder_ / "scenario.txt").wstring().c_str());
        LoadLanguage("0409");
        // A global, so it is reset for every test.
        g_b11nMode = 0;
    }
    // The sheet is reset before the page because the sheet was given *page_ in AddPage. Clearing
    // the variables with nullptr deletes them. The error_code keeps remove_all from throwing.
    void TearDown() override {
        sheet_.reset();
        page_.reset();
        simdrv::InstallAdapter(nullptr);
        SetCurrentBackend(nullptr);
        SetEnvironmentVariableW(L"NVAPAPI_SIM_STORE_DIR", nullptr);
        SetEnvironmentVariableW(L"NVAPAPI_SIM_SCENARIO", nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Loads Languages/APStr<code>.ini from beside the executable and makes it the text table for
    // windows. An empty IDS_PHY_24G is taken to mean the file was not found.
    void LoadLanguage(const std::string& code) {
        texts_.LoadFile((ExecutableFolder() / "Languages" / ("APStr" + code + ".ini")).string());
        UseTextTableForWindows(texts_);
        ASSERT_FALSE(texts_.IDS_PHY_24G.empty()) << "language file " << code << " not found";
    }

    // A fresh library over the store on disk, as after a restart of the program.
    void StartLibrary(const std::string& scenario) {
        // The temporary stream is closed at the end of the statement, so the scenario is on disk
        // before the library starts. Every entry point in api_ is then bound to the linked
        // function of the same name. Adapter selection and SetOPMode(1) must each return 1.
        std::ofstream(folder_ / "scenario.txt") << scenario;
        simdrv::InstallAdapter(nullptr);
#define BIND_SLOT(name, params) api_.name = &::name;
        NVAP_ENTRY_POINTS(BIND_SLOT)
#undef BIND_SLOT
        ::NVAP_Initial("Norvane", nullptr);
        AVAILABLE_DEV dev = simdrv::SimAdapter::AdapterRecord(0);
        ASSERT_EQ(::NVAP_AdapterSelect(&dev, 0, nullptr), 1);
        ASSERT_EQ(::NVAP_SetOPMode(1), 1);
        ::NVAP_InitAPSettings();
    }

    // The page shares api_, the text table, the event log and its shown count. The sheet is
    // created without a parent, then messages are pumped for five seconds.
    void Open() {
        page_ = std::make_unique<CConfigPage>(PageContext{api_, texts_, events_, eventsShown_, {}});
        sheet_ = std::make_unique<PropertySheet>(texts_.IDS_NORVANE_CONFIG_TITLE);
        sheet_->AddPage(*page_);
        ASSERT_TRUE(sheet_->Create(nullptr));
        PumpFor(5000);  // the page's first timer ticks
    }
    // Same order as TearDown: sheet first, then the page it holds.
    void Close() {
        sheet_.reset();
        page_.reset();
    }

    HWND PageWindow() { return ToHwnd(page_->Handle()); }

    // The visible controls the Tab key reaches, in the order it reaches them.
    std::vector<HWND> TabOrder() {
        // Follows GetNextDlgTabItem from the first tab stop until it wraps back to that stop. The
        // cap of 100 ends the walk if the cycle never returns to the first item.
        std::vector<HWND> order;
        HWND first = GetNextDlgTabItem(PageWindow(), nullptr, FALSE);
        for (HWND item = first; item && order.size() < 100;) {
            order.push_back(item);
            item = GetNextDlgTabItem(PageWindow(), item, FALSE);
            if (item == first) break;
        }
        return order;
    }

    Win32Backend backend_;
    CNvApApi api_;
    CUISTR texts_;
    std::vector<EventLogEntry> events_;
    std::size_t eventsShown_ = 0;
    std::vector<std::string> messages_;
    std::filesystem::path folder_;
    std::unique_ptr<CConfigPage> page_;
    std::unique_ptr<PropertySheet> sheet_;
};

// The SSID is typed one character at a time, including U+00E9, then applied. After a fresh
// StartLibrary it must read back as UTF-8, with é stored as C3 A9, both in the stored record and
// in the reopened edit.
TEST_F(Win32ConfigPageTest, TypedSsidIsStoredAndShownAfterARestart) {
    StartLibrary("");
    Open();
    Control& ssid = page_->Item(CConfigPage::kIdSsid);
    ssid.SetText("");
    ssid.SetFocus();
    for (char32_t ch : std::u32string(U"Wine Caf\u00e9 AP")) ssid.TypeChar(ch);
    page_->Item(CConfigPage::kIdApply).Click();
    // front() is streamed only when the expectation fails, that is, when messages_ is not empty.
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    Close();

    StartLibrary("");
    AP_CONFIG_DATA stored{};
    ::NVAP_ReadConfigData(&stored);
    EXPECT_EQ(SsidFromRecord(stored), "Wine Caf\xC3\xA9 AP");
    Open();
    EXPECT_EQ(page_->Item(CConfigPage::kIdSsid).Text(), "Wine Caf\xC3\xA9 AP");
}

TEST_F(Win32ConfigPageTest, ALongerSsidIsRefusedOnRealControls) {
    StartLibrary("");
    Open();
    AP_CONFIG_DATA before{};
    ::NVAP_ReadConfigData(&before);
    // 33 'x' bytes plus the three-byte euro sign make 36 bytes, or 34 characters. Both counts are
    // over 32, so Apply must show exactly one message and leave the stored SSID as it was.
    page_->Item(CConfigPage::kIdSsid).SetText(std::string(11 * 3, 'x') + "\xE2\x82\xAC");  // 36 bytes
    page_->Item(CConfigPage::kIdApply).Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "Please enter no more than 32 characters.");
    AP_CONFIG_DATA after{};
    ::NVAP_ReadConfigData(&after);
    EXPECT_EQ(SsidFromRecord(after), SsidFromRecord(before));
}

// One photographed configuration: its file name, the scenario text, the mode and channel written
// to the store, and whether the three HT settings flags are on.
struct PageState {
    const char* name;
    const char* scenario;
    std::uint32_t mode;
    int channel;
    bool htSettings;  // Select11nDialog: the 802.11n choices on the page
};

// Only the last state gives the simulated adapter a scenario line, supports_11n = 0. Its stored
// mode is 0.
const PageState kStates[] = {
    {"config_24g_11n", "", 9, 6, true},
    {"config_24g_11n_settings_off", "", 9, 6, false},
    {"config_5g", "", 8, 36, true},
    {"config_no_11n", "supports_11n = 0\n", 0, 6, false},
};

// Each state restarts the library over the same folder and writes its own record before opening.
// Because of that, nothing from the previous state or language carries over into the page.
TEST_F(Win32ConfigPageTest, EveryStateInBothLanguagesIsPhotographedAndLaidOutCleanly) {
    for (const char* language : {"0409", "0404"}) {
        LoadLanguage(language);
        for (const PageState& state : kStates) {
            SCOPED_TRACE(std::string(state.name) + " " + language);
            StartLibrary(state.scenario);
            const AP_CONFIG_DATA stored = StoredRecord(state.mode, state.channel);
            ASSERT_EQ(::NVAP_WriteandSetConfigData(stored, AP_CONFIG_EXT{}), 1);
            // Three settings flags follow htSettings together, and the country-region field is
            // always shown.
            api_.m_Settings.select11nDialog = state.htSettings;
            api_.m_Settings.txRate = state.htSettings;
            api_.m_Settings.htSetting = state.htSettings;
            api_.m_Settings.showCountryRegion = true;
            g_b11nMode = 0;
            Open();
            const std::vector<std::string> problems = CheckLayout(sheet_->Handle());
            EXPECT_TRUE(problems.empty()) << JoinProblems(problems);

            // Tab order: down each column, then on to the column at its right.
            const std::vector<HWND> order = TabOrder();
            ASSERT_GE(order.size(), 10u);
            for (std::size_t i = 1; i < order.size(); ++i) {
                RECT previous{}, next{};
                GetWindowRect(order[i - 1], &previous);
                GetWindowRect(order[i], &next);
                // Example: previous top 100, left 10, right 110. A next control at top 80, left
                // 120 passes as the next column. The same control at left 50 fails, because it
                // goes up and to the left.
                const bool below = next.top >= previous.top;
                const bool nextColumn = next.left >= previous.right;
                EXPECT_TRUE(below || nextColumn)
                    << "tab from control " << GetDlgCtrlID(order[i - 1]) << " to " << GetDlgCtrlID(order[i])
                    << " goes up and left";
            }
            // The file name joins the state and language, e.g. config_5g.0404.png.
            EXPECT_TRUE(SaveScreenshot(ToHwnd(sheet_->Handle()), std::string(state.name) + "." + language + ".png"));
            Close();
        }
    }
}

}  // namespace
