/*
 * Drives CConfigPage inside a two-page property sheet against the simulated adapter library and
 * checks its controls, members, trace lines, message boxes and the records it hands to the
 * library. Three library slots are routed through taps that record every write and can change the
 * reported 2.4 GHz channels or stored SSID length. SetUp installs the memory platform and backend,
 * loads the language file and turns on debug tracing so trace lines can be matched exactly.
 * StartLibrary must run before Open, since the page reads the stored configuration through api_
 * when its window is made. Case loops reset the sheet and then the page before the next
 * StartLibrary.
 */
#include "config/config_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/ap_config_record.h"
#include "core/nvap_entry_points.h"
#include "platform/memory/memory_platform.h"
#include "simdriver/fake_host.h"
#include "simdriver/library.h"
#include "toolkit/memory/memory_backend.h"
#include "ui/uistr.h"

// The simulated adapter's exported functions, linked into the test.
#define SIMDRV_DECLARE(name, params) extern "C" int NVAP_CALL name params;
// Expands the entry-point list into extern "C" declarations, so BIND_SLOT below can take the
// address of each real export.
NVAP_ENTRY_POINTS(SIMDRV_DECLARE)
#undef SIMDRV_DECLARE

using namespace zelvin::tk;

namespace {

// SetUp points the scenario variable at this path, and StartLibrary writes the scenario text to
// it, so each StartLibrary call can give the adapter a new scenario.
constexpr const char* kScenario = "/scenario.txt";

// What the page handed to the library, and what the library is made to say.
struct LibraryTap {
    // Every record passed to TapWrite, in order; tests expect exactly one after a single APPLY, so
    // ClearWrites drops any writes made before the action under test.
    std::vector<AP_CONFIG_DATA> records;
    std::vector<AP_CONFIG_EXT> companions;
    // Applied after the real call, so the page sees an empty 2.4 GHz channel list whatever the
    // region holds.
    bool no24GChannels = false;               // the library reports no 2.4 GHz channel
    // When set, the tap fills channels 1 to 32 and reports this count unchecked, even above 32 or
    // below zero.
    std::optional<int> reported24GCount;      // the 2.4 GHz count the library reports
    // Only the length is replaced; the Ssid bytes stay as stored, so a length of 200 over 32
    // stored bytes tests how far the page reads.
    std::uint32_t storedSsidLength = 0;  // non-zero: the length a read reports

    void ClearWrites() {
        records.clear();
        companions.clear();
    }
};
// A global because the taps are plain function pointers with no context; SetUp points it at the
// fixture's tap_ and TearDown clears it, so a tap reached outside a test dereferences null.
LibraryTap* g_tap = nullptr;

// Records the pair and then forwards it to the real export, so the library's store also changes
// and Stored() can read the result back.
int NVAP_CALL TapWrite(AP_CONFIG_DATA cfg, AP_CONFIG_EXT ext) {
    g_tap->records.push_back(cfg);
    g_tap->companions.push_back(ext);
    return ::NVAP_WriteandSetConfigData(cfg, ext);
}

// Calls the real export first and then overrides its answer. When both flags are set, the reported
// count wins, because it runs second and refills the 32 bytes that the first branch zeroed.
int NVAP_CALL TapCountryChannel(unsigned char* ch5g, unsigned char* ch24g, int* n24, int* n5, int region24,
                                int region5) {
    const int result = ::NVAP_GetCountryChannel(ch5g, ch24g, n24, n5, region24, region5);
    if (g_tap->no24GChannels) {
        // 32 bytes is the whole channel array as ChannelCountsAboveTheArrayAreCut sees it: a
        // reported count of 40 yields 32 entries.
        std::memset(ch24g, 0, 32);
        *n24 = 0;
    }
    if (g_tap->reported24GCount) {
        for (int i = 0; i < 32; ++i) ch24g[i] = static_cast<unsigned char>(i + 1);
        *n24 = *g_tap->reported24GCount;
    }
    return result;
}

// Only the real read's SsidLength is overridden, and only when storedSsidLength is non-zero;
// Stored() bypasses this tap and calls the export directly.
int NVAP_CALL TapReadConfig(AP_CONFIG_DATA* cfg) {
    const int result = ::NVAP_ReadConfigData(cfg);
    if (g_tap->storedSsidLength != 0) cfg->SsidLength = g_tap->storedSsidLength;
    return result;
}

// ZELVIN_LANGUAGE_DIR comes from the build; SetUp asserts one known text so that a missing file
// fails at once instead of in every comparison.
std::string LanguageFile() { return std::string(ZELVIN_LANGUAGE_DIR) + "/APStr0409.ini"; }

// A second page, so the configuration page can be left and re-entered.
class OtherPage : public PropertyPage {
public:
    // The layout is built in an immediately invoked lambda because the base class needs it before
    // the body runs; the page only has to exist, so a caption and size are enough.
    OtherPage() : PropertyPage([] {
        DialogLayout layout;
        layout.caption = "Other";
        layout.cx = 100;
        layout.cy = 100;
        return layout;
    }()) {}
};

// A stored record whose values later assertions rely on. SsidLength is sizeof minus one, which
// drops the terminator, so "Stored AP" gives 9; lFreq is in kHz; the PSK is 10 bytes without a
// terminator, and PskKeyLen is 10 to match.
AP_CONFIG_DATA FactoryLike() {
    AP_CONFIG_DATA cfg{};
    const char ssid[] = "Stored AP";
    cfg.SsidLength = sizeof ssid - 1;
    std::memcpy(cfg.Ssid, ssid, cfg.SsidLength);
    cfg.WirelessMode = 9;
    cfg.lFreq = 2437000;  // channel 6
    cfg.bAllowBW40 = 1;
    cfg.HT_PhyMode = 0x2BA19;  // mode 9, MCS auto, 40 MHz, GI auto, STBC auto, MM, above
    cfg.nBeaconPeriod = 100;
    cfg.nRTSThreshold = 2346;
    cfg.nFragThreshold = 2347;
    cfg.bTxBurst = 1;
    cfg.bShortSlot = 1;
    cfg.AuthSecuData.AuthenMode = 7;
    cfg.AuthSecuData.EncryStatus = 6;
    std::memcpy(cfg.AuthSecuData.PskKey, "storedpass", 10);
    cfg.AuthSecuData.PskKeyLen = 10;
    cfg.AuthSecuData.GroupRekeyInterval = 60;
    cfg.nIdleTime = 300;
    return cfg;
}

// Owns the platform, backend, fake host, driver binding and text table that the page's context
// refers to, so all of them outlive the page.
class ConfigPageTest : public ::testing::Test {
protected:
    // The platform and backend must be current before any window exists. g_b11nMode is reset
    // because it outlives pages; debugMode is saved because NVAPAPI is shared and must be restored
    // in TearDown.
    void SetUp() override {
        zelvin::SetCurrentPlatform(&platform_);
        SetCurrentBackend(&backend_);
        texts_.LoadFile(LanguageFile());
        ASSERT_EQ(texts_.IDS_PHY_24G, "2.4 GHz") << "language file not found: " << LanguageFile();
        host_.env[simdrv::kStoreFolderVariable] = "/store";
        host_.env[simdrv::kScenarioVariable] = kScenario;
        savedDebugMode_ = NVAPAPI.m_Settings.debugMode;
        NVAPAPI.m_Settings.debugMode = true;  // trace lines reach platform_.debugLines
        g_b11nMode = 0;
        g_tap = &tap_;
    }
    // The sheet, which was handed the page by reference, goes first and then the page; the adapter
    // is removed before the backend and platform it ran on.
    void TearDown() override {
        sheet_.reset();
        page_.reset();
        simdrv::InstallAdapter(nullptr);
        g_tap = nullptr;
        NVAPAPI.m_Settings.debugMode = savedDebugMode_;
        SetCurrentBackend(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
    }

    // Starts the simulated adapter with `scenario` and binds every slot of
    // the page's driver binding to it, as the program does at start-up.
    void StartLibrary(const std::string& scenario = "", const AP_CONFIG_DATA* stored = nullptr) {
        // Written before the adapter is built, so the new adapter reads this scenario and not one
        // left over from an earlier case.
        host_.files[kScenario] = scenario;
        simdrv::InstallAdapter(std::make_unique<simdrv::SimAdapter>(std::make_unique<simdrv::FakeHost>(host_)));
// Every slot is bound to its real export first; the three tap assignments below must follow, or
// this loop would overwrite them.
#define BIND_SLOT(name, params) api_.name = &::name;
        NVAP_ENTRY_POINTS(BIND_SLOT)
#undef BIND_SLOT
        api_.NVAP_WriteandSetConfigData = &TapWrite;
        api_.NVAP_GetCountryChannel = &TapCountryChannel;
        api_.NVAP_ReadConfigData = &TapReadConfig;
        void* window = reinterpret_cast<void*>(0x1234);
        ::NVAP_Initial("Norvane", window);
        // Adapter 0 must be selectable and operating mode 1 accepted, or nothing below means
        // anything; ASSERT in a void helper returns only from the helper.
        AVAILABLE_DEV dev = simdrv::SimAdapter::AdapterRecord(0);
        ASSERT_EQ(::NVAP_AdapterSelect(&dev, 0, window), 1);
        ASSERT_EQ(::NVAP_SetOPMode(1), 1);
        ::NVAP_InitAPSettings();
        // Stored through the real export, not the tap, so tap_.records is still empty when the
        // page opens. It comes after NVAP_InitAPSettings so that it replaces the initial settings.
        if (stored) {
            ASSERT_EQ(::NVAP_WriteandSetConfigData(*stored, AP_CONFIG_EXT{}), 1);
        }
    }

    using SecurityRunner = CConfigPage::SecurityDialogRunner;
    // The context refers to fixture members; the profile callback records each SSID the page asks
    // a profile for, which the APPLY tests compare. The page is added first, so it is page 0 and
    // active on Create, and OtherPage at index 1 lets tests leave it and come back.
    void Open(SecurityRunner runner = {}) {
        page_ = std::make_unique<CConfigPage>(
            PageContext{api_, texts_, events_, eventsShown_,
                        [this](const std::string& ssid) { profileRequests_.push_back(ssid); }},
            std::move(runner));
        sheet_ = std::make_unique<PropertySheet>("Sheet");
        sheet_->AddPage(*page_);
        sheet_->AddPage(other_);
        ASSERT_TRUE(sheet_->Create(nullptr));
    }

    // Reads through the real export, so storedSsidLength has no effect here and the result is what
    // the library's store holds.
    AP_CONFIG_DATA Stored() {
        AP_CONFIG_DATA cfg{};
        ::NVAP_ReadConfigData(&cfg);
        return cfg;
    }

    Control& Item(int id) { return page_->Item(id); }
    std::vector<std::string> Entries(int id) {
        std::vector<std::string> entries;
        for (int i = 0; i < Item(id).ItemCount(); ++i) entries.push_back(Item(id).ItemText(i));
        return entries;
    }
    // Item data holds codes, such as rate or region codes, not positions; tests compare these
    // because a list's entries differ by band and model.
    std::vector<int> Codes(int id) {
        std::vector<int> codes;
        for (int i = 0; i < Item(id).ItemCount(); ++i) codes.push_back(static_cast<int>(Item(id).ItemData(i)));
        return codes;
    }
    // For a combo this is the text of the selected entry.
    std::string Selected(int id) { return Item(id).Text(); }

    // Select only moves the control's selection; SendCommand then delivers the SelChange that
    // OnCommand handles, as a user's choice would.
    void SelectText(int id, const std::string& text) {
        const int index = Item(id).FindExact(text);
        ASSERT_NE(index, kNoItem) << text << " is not offered by list " << id;
        Item(id).Select(index);
        page_->SendCommand(id, Notification::SelChange);
    }
    void SelectBand(const std::string& text) { SelectText(CConfigPage::kIdWirelessMode, text); }
    void SelectChannel(int channel) { SelectText(CConfigPage::kIdChannel, std::to_string(channel)); }
    // Finds the entry by its region code, because custom regions add entries (code 30) and models
    // change the lists, so positions are not stable.
    void SelectRegion(int listId, int code) {
        const int index = FindComboItemByDataIn(listId, code);
        ASSERT_NE(index, kNoItem) << "no region " << code;
        Item(listId).Select(index);
        page_->SendCommand(listId, Notification::SelChange);
    }
    int FindComboItemByDataIn(int listId, int code) {
        for (int i = 0; i < Item(listId).ItemCount(); ++i) {
            if (Item(listId).ItemData(i) == code) return i;
        }
        return kNoItem;
    }
    void Click(int id) { Item(id).Click(); }
    void Apply() { Click(CConfigPage::kIdApply); }

    // Matches whole trace lines, trailing newline included.
    bool Traced(const std::string& line) {
        for (const std::string& traced : platform_.debugLines) {
            if (traced == line) return true;
        }
        return false;
    }

    zelvin::MemoryPlatform platform_;
    MemoryBackend backend_;
    simdrv::FakeHostState host_;
    CNvApApi api_;
    CUISTR texts_;
    // Members are built in declaration order and destroyed in reverse, so this scope is set up
    // from an already loaded table and undone before texts_ goes away.
    ScopedTextTableForWindows useTexts_{texts_};
    std::vector<EventLogEntry> events_;
    std::size_t eventsShown_ = 0;
    std::vector<std::string> profileRequests_;
    LibraryTap tap_;
    bool savedDebugMode_ = false;
    // Declared after the objects its context refers to; TearDown still resets the sheet and page
    // explicitly, in that order.
    std::unique_ptr<CConfigPage> page_;
    OtherPage other_;
    std::unique_ptr<PropertySheet> sheet_;
};

// --- Initialisation ---------------------------------------------------------------

TEST_F(ConfigPageTest, ShowsTheStoredConfiguration) {
    // Four fields differ from FactoryLike, so the test can tell values read from the store apart
    // from the page's member defaults (beacon 100, idle 300).
    AP_CONFIG_DATA stored = FactoryLike();
    stored.nBeaconPeriod = 250;
    stored.nIdleTime = 900;
    stored.bHideSSID = 1;
    stored.nTxPower = 3;
    StartLibrary("", &stored);
    Open();

    EXPECT_EQ(Item(CConfigPage::kIdSsid).Text(), "Stored AP");
    EXPECT_EQ(Selected(CConfigPage::kIdWirelessMode), "2.4 GHz");
    EXPECT_EQ(Entries(CConfigPage::kIdWirelessMode), (std::vector<std::string>{"2.4 GHz", "5 GHz"}));
    EXPECT_EQ(Selected(CConfigPage::kIdChannel), "6");
    EXPECT_EQ(Item(CConfigPage::kIdBeacon).Text(), "250");
    EXPECT_EQ(Item(CConfigPage::kIdIdleTime).Text(), "900");
    EXPECT_EQ(Item(CConfigPage::kIdHideSsid).Check(), 1);
    EXPECT_EQ(Item(CConfigPage::kIdTxPower).Selection(), 3);
    EXPECT_EQ(Selected(CConfigPage::kIdMcs), "Auto");
    // Channel 6 offers 6 - 4 = 2 and 6 + 4 = 10; the stored HT bits choose above, so 10 is
    // selected.
    EXPECT_EQ(Entries(CConfigPage::kIdExtChannel), (std::vector<std::string>{"2", "10"}));
    EXPECT_EQ(page_->m_strExtChannel, "10") << "extension above channel 6";
    EXPECT_EQ(Selected(CConfigPage::kIdExtChannel), "10");
    EXPECT_EQ(page_->m_strMacSsid, "AP025A454C5610");
    // Stored mode 9 is kept as read, and reading it turns the 11N mode box state on.
    EXPECT_EQ(page_->m_nStoredWirelessMode, 9);
    EXPECT_EQ(g_b11nMode, 1);
    // Captions from the text table, template captions as written.
    EXPECT_EQ(Item(CConfigPage::kIdSsidLabel).Text(), "SSID");
    EXPECT_EQ(Item(CConfigPage::kIdSecurity).Text(), texts_.IDS_TAB_AUTHSEC);
    EXPECT_EQ(Item(CConfigPage::kIdApply).Text(), texts_.IDS_APPLY);
    // Compared character for character: the 5 GHz caption ends with a space, as in the template.
    EXPECT_EQ(Item(CConfigPage::kIdRegion24GLabel).Text(), "2.4GHz");
    EXPECT_EQ(Item(CConfigPage::kIdRegion5GLabel).Text(), "5GHz ");
    EXPECT_EQ(sheet_->TabText(0), texts_.IDS_TAB_CONFIG);
    // Never shown, yet carrying their values.
    for (int id : {CConfigPage::kIdShortSlot, CConfigPage::kIdTxBurst, CConfigPage::kIdRts, CConfigPage::kIdFrag,
                   CConfigPage::kIdPreamble, CConfigPage::kIdTurboRate, CConfigPage::kIdAutoChannel}) {
        EXPECT_FALSE(Item(id).IsVisible()) << id;
    }
    EXPECT_EQ(Item(CConfigPage::kIdRts).Text(), "2346");
    EXPECT_EQ(Item(CConfigPage::kIdShortSlot).Check(), 1);
}

// Each case gives the adapter a scenario and checks both region lists: their sizes, their last
// labels and the codes of the last two 5 GHz entries. A custom channel set adds one entry with
// code 30 to each band (8 to 9 and 17 to 18), and its label lists the custom channels; ieee80211h
// and model change the 5 GHz labels and counts.
TEST_F(ConfigPageTest, RegionListsByModelVariantAndCustomRegion) {
    const struct {
        std::string scenario;
        std::size_t count24G, count5G;
        std::string last24G, last5G;
        std::vector<int> tail5G;  // codes of the last two 5 GHz entries
    } cases[] = {
        {"", 8, 17, "7: CH5-13", "16:  CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, "
                                "120, 124, 128, 132, 136, 140, 149, 153, 157, 161, 165, 169, 173",
         {15, 16}},
        {"custom_channels_24g = 1-3, 6\ncustom_channels_5g = 36, 149\n", 9, 18, "30: CH1,2,3,6", "30:   CH36,149",
         {16, 30}},
        {"ieee80211h = 1\n", 8, 17, "7: CH5-13", "16:   CH   36,   40,   44,   48,   149, 153, 157, 161, 165",
         {15, 16}},
        {"model = 2\ncustom_channels_5g = 36\n", 8, 11, "7: CH5-13",
         "10:  CH   34,   36,   38,   40,   42,   44,   46,   48,   52,   56,   60,   64", {9, 10}},
        {"model = 0\n", 8, 9, "7: CH5-13", "8: CH   52,   56,   60,   64", {7, 8}},
        {"model = 1\nieee80211h = 1\n", 8, 8, "7: CH5-13", "7: CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
         {6, 7}},
        {"model = 12\n", 8, 11, "7: CH5-13", "10: CH 34, 36, 38, 40, 42, 44, 46, 48, 52, 56, 60, 64", {0, 0}},
    };
    // Each case installs a fresh adapter, and the sheet and page are reset at the end so the next
    // Open builds a page that reads the new scenario.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        StartLibrary(c.scenario);
        Open();
        const std::vector<std::string> labels24G = Entries(CConfigPage::kIdRegion24G);
        const std::vector<std::string> labels5G = Entries(CConfigPage::kIdRegion5G);
        ASSERT_EQ(labels24G.size(), c.count24G);
        ASSERT_EQ(labels5G.size(), c.count5G);
        EXPECT_EQ(labels24G.back(), c.last24G);
        EXPECT_EQ(labels5G.back(), c.last5G);
        const std::vector<int> codes5G = Codes(CConfigPage::kIdRegion5G);
        // Every case has at least eight 5 GHz entries, so size minus 2 stays in range.
        EXPECT_EQ((std::vector<int>{codes5G[codes5G.size() - 2], codes5G.back()}), c.tail5G);
        sheet_.reset();
        page_.reset();
    }
}

// Region 30 is the custom 2.4 GHz region with channel 6 only, so the channel list holds just "6".
// Region 12 ends up at position 12 of the 5 GHz list; the test then leaves and re-enters the page
// to show that the code, not the position, survives and is written.
TEST_F(ConfigPageTest, StoredRegionCodesSelectByCode) {
    AP_CONFIG_DATA stored = FactoryLike();
    stored.CountryRegion_11BG = 30;
    stored.CountryRegion_11A = 12;
    StartLibrary("custom_channels_24g = 6\n", &stored);
    api_.m_Settings.showCountryRegion = true;
    Open();
    EXPECT_EQ(Selected(CConfigPage::kIdRegion24G), "30: CH6");
    EXPECT_EQ(Entries(CConfigPage::kIdChannel), (std::vector<std::string>{"6"}));
    EXPECT_EQ(Item(CConfigPage::kIdRegion5G).Selection(), 12);

    // The code survives leaving the page and coming back, and is what APPLY writes.
    ASSERT_TRUE(sheet_->SetActivePage(1));
    ASSERT_TRUE(sheet_->SetActivePage(0));
    EXPECT_EQ(page_->m_nCountryRegion_11BG, 30);
    Apply();
    ASSERT_EQ(tap_.records.size(), 1u);
    EXPECT_EQ(tap_.records[0].CountryRegion_11BG, 30u);
    EXPECT_EQ(tap_.records[0].CountryRegion_11A, 12u);
}

// With the setting on and a 2.4 GHz band, both lists are enabled, but the 5 GHz label stays hidden
// by the band choice. With the setting off, the lists and frame are all disabled; without 5 GHz
// support, only the 2.4 GHz list is enabled.
TEST_F(ConfigPageTest, RegionControlsFollowSettingAndBandSupport) {
    const struct {
        std::string scenario;
        bool showCountryRegion;
        bool enabled24G, enabled5G, frameEnabled, shown5GLabel;
    } cases[] = {
        {"", true, true, true, true, false},     // 2.4 GHz band selected: 5 GHz list hidden by the band
        {"", false, false, false, false, false},
        {"supports_5ghz = 0\n", true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario + (c.showCountryRegion ? "shown" : "not shown"));
        StartLibrary(c.scenario);
        api_.m_Settings.showCountryRegion = c.showCountryRegion;
        Open();
        EXPECT_EQ(Item(CConfigPage::kIdRegion24G).IsEnabled(), c.enabled24G);
        EXPECT_EQ(Item(CConfigPage::kIdRegion5G).IsEnabled(), c.enabled5G);
        EXPECT_EQ(Item(CConfigPage::kIdRegionFrame).IsEnabled(), c.frameEnabled);
        EXPECT_EQ(Item(CConfigPage::kIdRegion5GLabel).IsVisible(), c.shown5GLabel);
        sheet_.reset();
        page_.reset();
    }
    // Without 5 GHz support, the band list offers a single entry.
    StartLibrary("supports_5ghz = 0\n");
    Open();
    EXPECT_EQ(Entries(CConfigPage::kIdWirelessMode), (std::vector<std::string>{"2.4 GHz"}));
}

// --- Band x 802.11n x settings -----------------------------------------------------

struct Shown {
    // Visible and enabled pairs for the rate and protection lists, visibility of the HT frame, 40
    // MHz box, 11N box and region lists, and the legacy rate list's entry count; the defaulted ==
    // lets EXPECT_EQ compare all of them, and operator<< prints them when it fails.
    bool rate, rateEnabled, protection, protectionEnabled, ht, bw40, box11n, region24G, region5G;
    int rates;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "rate " << s.rate << "/" << s.rateEnabled << " protection " << s.protection << "/"
               << s.protectionEnabled << " ht " << s.ht << " bw40 " << s.bw40 << " 11n box " << s.box11n
               << " regions " << s.region24G << s.region5G << " rates " << s.rates;
}

// The four settings are set on api_ after StartLibrary and before Open, so the page sees them when
// it opens. Cases vary adapter 802.11n support, stored mode (9 or 0), settings and an optional
// band switch. For example, "11n, 11n settings, 5 GHz" shows the HT frame and 40 MHz box, swaps
// the region list shown to 5 GHz, and its rate list drops from 13 entries to 9.
TEST_F(ConfigPageTest, ControlsShownByBandElevenNAndSettings) {
    struct Settings {
        bool select11nDialog, txRate, htSetting, bgProtection;
    };
    const Settings none{false, false, false, false};
    const Settings all11n{true, true, true, false};
    const Settings protection{false, false, false, true};
    const struct {
        const char* name;
        std::string scenario;
        std::uint32_t storedMode;
        Settings settings;
        const char* band;  // switched to after opening, or nullptr
        Shown shown;
    } cases[] = {
        {"11n, settings off", "", 9, none, nullptr, {false, true, false, true, false, true, false, true, false, 13}},
        {"11n, 11n settings", "", 9, all11n, nullptr, {true, false, false, true, true, true, true, true, false, 13}},
        {"11n, 11n settings, 5 GHz", "", 9, all11n, "5 GHz",
         {true, false, false, true, true, true, true, false, true, 9}},
        {"11n, 11n box clear", "", 0, all11n, nullptr, {true, true, true, true, false, false, true, true, false, 13}},
        {"11n, protection setting", "", 9, protection, nullptr,
         {false, true, true, true, false, true, false, true, false, 13}},
        {"no 11n", "supports_11n = 0\n", 0, none, nullptr,
         {true, true, true, true, false, false, false, true, false, 13}},
        {"no 11n, 5 GHz", "supports_11n = 0\n", 0, none, "5 GHz",
         {true, true, true, false, false, false, false, false, true, 9}},
        {"no 11n, stored as 11n", "supports_11n = 0\n", 9, none, nullptr,
         {true, true, true, true, false, false, false, true, false, 13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AP_CONFIG_DATA stored = FactoryLike();
        stored.WirelessMode = c.storedMode;
        StartLibrary(c.scenario, &stored);
        api_.m_Settings.select11nDialog = c.settings.select11nDialog;
        api_.m_Settings.txRate = c.settings.txRate;
        api_.m_Settings.htSetting = c.settings.htSetting;
        api_.m_Settings.bgProtection = c.settings.bgProtection;
        Open();
        if (c.band) SelectBand(c.band);
        auto state = [&] {
            return Shown{Item(CConfigPage::kIdTxRate).IsVisible(),
                         Item(CConfigPage::kIdTxRate).IsEnabled(),
                         Item(CConfigPage::kIdBgProtection).IsVisible(),
                         Item(CConfigPage::kIdBgProtection).IsEnabled(),
                         Item(CConfigPage::kIdHtFrame).IsVisible(),
                         Item(CConfigPage::kIdAllowBw40).IsVisible(),
                         Item(CConfigPage::kId11nMode).IsVisible(),
                         Item(CConfigPage::kIdRegion24G).IsVisible(),
                         Item(CConfigPage::kIdRegion5G).IsVisible(),
                         Item(CConfigPage::kIdTxRate).ItemCount()};
        };
        EXPECT_EQ(state(), c.shown);
        // The page timer keeps the same picture.
        backend_.AdvanceClock(CConfigPage::kPageTimerMs);
        EXPECT_EQ(state(), c.shown) << "after a timer tick";
        // Labels go with their controls.
        EXPECT_EQ(Item(CConfigPage::kIdTxRateLabel).IsVisible(), c.shown.rate);
        EXPECT_EQ(Item(CConfigPage::kIdBgProtectionLabel).IsVisible(), c.shown.protection);
        EXPECT_EQ(Item(CConfigPage::kIdMcs).IsVisible(), c.shown.ht);
        EXPECT_EQ(Item(CConfigPage::kIdHtTxRate).IsVisible(), c.shown.ht);
        sheet_.reset();
        page_.reset();
        // SetUp resets g_b11nMode only once per test; without this, each case would start with the
        // value the previous page left.
        g_b11nMode = 0;
    }
}

// Stored protection 2 is shown and then forced to 0 while 5 GHz is selected; returning to 2.4 GHz
// brings back 2, not the 0 that 5 GHz set, and the trace line records it.
TEST_F(ConfigPageTest, ProtectionGoesToZeroOn5GHzAndComesBackOn24GHz) {
    AP_CONFIG_DATA stored = FactoryLike();
    stored.WirelessMode = 0;
    stored.nBGProtection = 2;
    StartLibrary("supports_11n = 0\n", &stored);
    Open();
    EXPECT_EQ(Item(CConfigPage::kIdBgProtection).Selection(), 2);
    SelectBand("5 GHz");
    EXPECT_EQ(page_->m_nBGProtection, 0);
    EXPECT_FALSE(Item(CConfigPage::kIdBgProtection).IsEnabled());
    SelectBand("2.4 GHz");
    EXPECT_EQ(page_->m_nBGProtection, 2);
    EXPECT_EQ(Item(CConfigPage::kIdBgProtection).Selection(), 2);
    EXPECT_TRUE(Item(CConfigPage::kIdBgProtection).IsEnabled());
    EXPECT_TRUE(Traced("[Zelvin] EnableDlgItemForWirelesMode80211nForXP(): 2.4G Keep the situation_update "
                       "m_nBGProtection to 2\n"));
}

// The 2.4 GHz list's codes are auto 0, then 2, 4, 11 and 22, then 12 to 108; 5 GHz drops 2, 4, 11
// and 22, leaving 9 entries. Stored 22 therefore has no 5 GHz entry, and the selection falls back
// to the first one.
TEST_F(ConfigPageTest, LegacyRateListFollowsTheBandByCode) {
    AP_CONFIG_DATA stored = FactoryLike();
    stored.WirelessMode = 0;
    stored.nTXRate = 22;  // 11 Mbps
    StartLibrary("supports_11n = 0\n", &stored);
    Open();
    EXPECT_EQ(Selected(CConfigPage::kIdTxRate), texts_.IDS_11MBPS);
    EXPECT_EQ(Codes(CConfigPage::kIdTxRate), (std::vector<int>{0, 2, 4, 11, 22, 12, 18, 24, 36, 48, 72, 96, 108}));
    // 5 GHz has no 11 Mbps: the list falls back to its first entry, and that is what is written.
    SelectBand("5 GHz");
    EXPECT_EQ(Codes(CConfigPage::kIdTxRate), (std::vector<int>{0, 12, 18, 24, 36, 48, 72, 96, 108}));
    EXPECT_EQ(Selected(CConfigPage::kIdTxRate), texts_.IDS_AUTO);
    SelectText(CConfigPage::kIdTxRate, texts_.IDS_54MBPS);
    // 54 Mbps sits at position 8 of the 5 GHz list, but 108 is written, so APPLY takes the entry's
    // code.
    Apply();
    ASSERT_EQ(tap_.records.size(), 1u);
    EXPECT_EQ(tap_.records[0].nTXRate, 108u);
    EXPECT_EQ(page_->m_nTXRate, 108);
}

// --- Channels, extension channels and 40 MHz --------------------------------------------

TEST_F(ConfigPageTest, ChannelGivesExtensionEntriesAndThe40MHzBox) {
    // The extension entries are the channel plus or minus 4 that the region offers: 3 gives only
    // 7, and 11 gives only 7 because 15 is beyond region 0. Where no such channel exists, the list
    // holds "none", and the 40 MHz box is disabled and unchecked. The first entry is always
    // selected afterwards.
    const struct {
        const char* band;
        int region24G, region5G;
        int channel;
        std::vector<std::string> extension;
        bool boxEnabled, boxChecked;
    } cases[] = {
        {"2.4 GHz", 0, 0, 6, {"2", "10"}, true, true},
        {"2.4 GHz", 0, 0, 3, {"7"}, true, true},
        {"2.4 GHz", 0, 0, 11, {"7"}, true, true},
        {"2.4 GHz", 5, 0, 14, {"none"}, false, false},
        {"2.4 GHz", 2, 0, 10, {"none"}, false, false},  // channels 10 and 11: never 40 MHz
        {"2.4 GHz", 3, 0, 13, {"none"}, false, false},  // 10 to 13 are less than 4 apart
        {"5 GHz", 0, 0, 36, {"40"}, true, true},
        {"5 GHz", 0, 0, 64, {"60"}, true, true},
        {"5 GHz", 0, 1, 140, {"none"}, false, false},
        {"5 GHz", 0, 0, 165, {"none"}, false, false},
        {"5 GHz", 0, 15, 173, {"none"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.band << " channel " << c.channel);
        // side_band = 1 keeps edge channels in the list with 40 MHz on, so channels such as 11 and
        // 165 can be selected here.
        StartLibrary("side_band = 1\n", nullptr);
        api_.m_Settings.showCountryRegion = true;
        Open();
        SelectBand(c.band);
        SelectRegion(CConfigPage::kIdRegion24G, c.region24G);
        SelectRegion(CConfigPage::kIdRegion5G, c.region5G);
        SelectChannel(c.channel);
        EXPECT_EQ(Entries(CConfigPage::kIdExtChannel), c.extension);
        EXPECT_EQ(Item(CConfigPage::kIdExtChannel).Selection(), 0);
        EXPECT_EQ(Item(CConfigPage::kIdAllowBw40).IsEnabled(), c.boxEnabled);
        EXPECT_EQ(Item(CConfigPage::kIdAllowBw40).Check(), c.boxChecked ? 1 : 0);
        sheet_.reset();
        page_.reset();
    }
}

// Region 1 offers channel 140, which clears the 40 MHz choice and traces it; region 6 then moves
// the channel to 36.
TEST_F(ConfigPageTest, Channel140IsTracedAndThe40MHzChoiceComesBackWithTheRegion) {
    StartLibrary();
    api_.m_Settings.showCountryRegion = true;
    Open();
    SelectBand("5 GHz");
    SelectRegion(CConfigPage::kIdRegion5G, 1);
    SelectChannel(140);
    EXPECT_TRUE(Traced("[Zelvin] EnableOrDisableAllowBW40(): Select Channel is 140 --> uncheck and disable "
                       "[Allow BW40] \n"));
    EXPECT_EQ(page_->m_bAllowBW40Capability, 0);
    // A region change restores the remembered choice on a channel that allows it.
    SelectRegion(CConfigPage::kIdRegion5G, 6);
    EXPECT_EQ(Selected(CConfigPage::kIdChannel), "36");
    EXPECT_EQ(Item(CConfigPage::kIdAllowBw40).Check(), 1);
    EXPECT_TRUE(Item(CConfigPage::kIdAllowBw40).IsEnabled());
}

// Region 0 has 11 channels; with 40 MHz on and side_band 0, only 2 to 10 are offered, because 1
// and 11 are the edges.
TEST_F(ConfigPageTest, SideBandZeroLeavesOutTheEdgeChannelsWith40MHz) {
    StartLibrary("side_band = 0\n");
    Open();
    EXPECT_EQ(Entries(CConfigPage::kIdChannel),
              (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    Click(CConfigPage::kIdAllowBw40);  // clear 40 MHz: every channel again
    EXPECT_EQ(page_->m_bAllowBW40Capability, 0);
    EXPECT_EQ(Item(CConfigPage::kIdChannel).ItemCount(), 11);
    // With 40 MHz off, no extension channel can be chosen.
    EXPECT_FALSE(Item(CConfigPage::kIdExtChannel).IsEnabled());
}

// The remembered channel is matched by number, so "011" selects "11"; "99", which is not offered,
// leaves the first entry selected.
TEST_F(ConfigPageTest, ARememberedChannelWithLeadingZerosSelectsItsNumber) {
    StartLibrary();
    Open();
    page_->m_strChannel = "011";
    page_->FillChannelCombo();
    EXPECT_EQ(Selected(CConfigPage::kIdChannel), "11");
    page_->m_strChannel = "99";
    page_->FillChannelCombo();
    EXPECT_EQ(Item(CConfigPage::kIdChannel).Selection(), 0);
}

// The tap reports 40 channels filled with 1 to 32; the page holds both the list and m_n24GhzIndex
// to 32 entries. A negative count (-7) gives no entries and an index of 0 after the region query
// runs again.
TEST_F(ConfigPageTest, ChannelCountsAboveTheArrayAreCut) {
    StartLibrary();
    tap_.reported24GCount = 40;
    Open();
    EXPECT_EQ(Item(CConfigPage::kIdChannel).ItemCount(), 32);
    EXPECT_EQ(page_->m_n24GhzIndex, 32);
    EXPECT_EQ(Entries(CConfigPage::kIdChannel).back(), "32");
    tap_.reported24GCount = -7;
    page_->OnSelchangeCountryRegion();
    EXPECT_EQ(page_->m_n24GhzIndex, 0);
    EXPECT_EQ(Item(CConfigPage::kIdChannel).ItemCount(), 0);
}

// --- 802.11n settings ----------------------------------------------------------------------

TEST_F(ConfigPageTest, TxRateLabelFollowsMcsGuardIntervalAndWidth) {
    StartLibrary();
    // The chained assignment turns all three settings on, so the HT frame and its rate label are
    // shown.
    api_.m_Settings.select11nDialog = api_.m_Settings.txRate = api_.m_Settings.htSetting = true;
    Open();
    EXPECT_EQ(Item(CConfigPage::kIdHtTxRate).Text(), "Tx Rate : 43.30 Mbps");  // auto MCS, 40 MHz, GI auto
    // Each step changes one input and reads the label again: MCS 15 at 40 MHz gives 300.00, a long
    // GI 270.00, and clearing 40 MHz 130.00; MCS 32 and Auto then give "Not Available".
    SelectText(CConfigPage::kIdMcs, "15");
    EXPECT_EQ(Item(CConfigPage::kIdHtTxRate).Text(), "Tx Rate : 300.00 Mbps");
    Click(CConfigPage::kIdGiLong);
    EXPECT_EQ(Item(CConfigPage::kIdHtTxRate).Text(), "Tx Rate : 270.00 Mbps");
    Click(CConfigPage::kIdAllowBw40);
    EXPECT_EQ(Item(CConfigPage::kIdHtTxRate).Text(), "Tx Rate : 130.00 Mbps");
    SelectText(CConfigPage::kIdMcs, "32");
    EXPECT_EQ(Item(CConfigPage::kIdHtTxRate).Text(), "Tx Rate: Not Available");
    SelectText(CConfigPage::kIdMcs, "Auto");
    EXPECT_EQ(Item(CConfigPage::kIdHtTxRate).Text(), "Tx Rate: Not Available");
}

// The stored HT bits set the MCS, GI, STBC and HT mode controls; channel 11 with the extension
// below gives 11 - 4 = 7.
TEST_F(ConfigPageTest, StoredMcsAndHtBitsShowInTheirControls) {
    AP_CONFIG_DATA stored = FactoryLike();
    stored.HT_PhyMode = 0x78879;  // mode 9, MCS 7, 40 MHz, GI long, STBC none, GF, below
    stored.lFreq = 2462000;       // channel 11
    StartLibrary("", &stored);
    api_.m_Settings.select11nDialog = true;
    Open();
    EXPECT_EQ(Selected(CConfigPage::kIdMcs), "7");
    EXPECT_EQ(Item(CConfigPage::kIdGiLong).Check(), 1);
    EXPECT_EQ(Item(CConfigPage::kIdStbcNone).Check(), 1);
    EXPECT_EQ(Item(CConfigPage::kIdHtModeGF).Check(), 1);
    EXPECT_EQ(Selected(CConfigPage::kIdExtChannel), "7");
}

// Clearing the 11N box changes the shared state (g_b11nMode and htSetting) and hides the HT
// controls at once, while txRate stays as set. After it is set again, the test checks visibility
// only after a timer tick.
TEST_F(ConfigPageTest, ElevenNModeBoxSwitchesTheHtSettingsForThisRun) {
    StartLibrary();
    api_.m_Settings.select11nDialog = api_.m_Settings.txRate = api_.m_Settings.htSetting = true;
    Open();
    ASSERT_TRUE(Item(CConfigPage::kId11nMode).IsVisible());
    ASSERT_EQ(Item(CConfigPage::kId11nMode).Check(), 1);
    Click(CConfigPage::kId11nMode);
    EXPECT_EQ(g_b11nMode, 0);
    EXPECT_FALSE(api_.m_Settings.htSetting);
    EXPECT_TRUE(api_.m_Settings.txRate);
    EXPECT_FALSE(Item(CConfigPage::kIdHtFrame).IsVisible());
    EXPECT_FALSE(Item(CConfigPage::kIdAllowBw40).IsVisible());
    Click(CConfigPage::kId11nMode);
    EXPECT_EQ(g_b11nMode, 1);
    EXPECT_TRUE(api_.m_Settings.htSetting);
    backend_.AdvanceClock(CConfigPage::kPageTimerMs);
    EXPECT_TRUE(Item(CConfigPage::kIdHtFrame).IsVisible());
    EXPECT_TRUE(Item(CConfigPage::kIdAllowBw40).IsVisible());
}

// The timer is set while the page is active and killed when page 1 becomes active.
TEST_F(ConfigPageTest, TimerRunsOnlyWhileThePageIsActive) {
    StartLibrary();
    Open();
    EXPECT_EQ(backend_.TimersOf(page_->Handle()).count(CConfigPage::kPageTimer), 1u);
    ASSERT_TRUE(sheet_->SetActivePage(1));
    EXPECT_EQ(backend_.TimersOf(page_->Handle()).count(CConfigPage::kPageTimer), 0u);
}

// --- APPLY ----------------------------------------------------------------------------------

TEST_F(ConfigPageTest, ApplyChecksBeaconIdleTimeAndSsidInOrder) {
    const struct {
        std::string beacon, idle, ssid;
        std::string CUISTR::*message;  // nullptr: written
    } cases[] = {
        {"1000", "60", "AP", nullptr},
        {"20", "3600", "AP", nullptr},
        {"1001", "300", "AP", &CUISTR::IDS_BEACON_PERIOD_ERR},
        {"19", "300", "AP", &CUISTR::IDS_BEACON_PERIOD_ERR},
        {"+100", "300", "AP", &CUISTR::IDS_BEACON_PERIOD_ERR},
        {"100 ", "300", "AP", &CUISTR::IDS_BEACON_PERIOD_ERR},
        {"", "300", "AP", &CUISTR::IDS_BEACON_PERIOD_ERR},
        {"99999999999", "300", "AP", &CUISTR::IDS_BEACON_PERIOD_ERR},
        {"100", "59", "AP", &CUISTR::IDS_IDLE_TIME_ERR},
        {"100", "3601", "AP", &CUISTR::IDS_IDLE_TIME_ERR},
        {"100", "+300", "AP", &CUISTR::IDS_IDLE_TIME_ERR},
        {"100", "300 ", "AP", &CUISTR::IDS_IDLE_TIME_ERR},
        {"5", "5", "AP", &CUISTR::IDS_BEACON_PERIOD_ERR},  // the beacon first
        {"100", "300", "", &CUISTR::IDS_ADHOCINPUTSSID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("beacon '" + c.beacon + "' idle '" + c.idle + "' ssid '" + c.ssid + "'");
        StartLibrary();
        Open();
        // Opening must not count, so earlier writes and boxes are cleared, and any write or box
        // that remains came from this APPLY.
        tap_.ClearWrites();
        backend_.messageBoxes.clear();
        Item(CConfigPage::kIdBeacon).SetText(c.beacon);
        Item(CConfigPage::kIdIdleTime).SetText(c.idle);
        Item(CConfigPage::kIdSsid).SetText(c.ssid);
        Apply();
        if (c.message == nullptr) {
            EXPECT_TRUE(backend_.messageBoxes.empty());
            ASSERT_EQ(tap_.records.size(), 1u);
            // stoi runs only in written cases, whose fields are plain digits, so it cannot throw
            // here.
            EXPECT_EQ(tap_.records[0].nBeaconPeriod, static_cast<std::uint32_t>(std::stoi(c.beacon)));
            EXPECT_EQ(tap_.records[0].nIdleTime, static_cast<std::uint32_t>(std::stoi(c.idle)));
            // A successful APPLY asks for a profile for the SSID it wrote, exactly once.
            EXPECT_EQ(profileRequests_, std::vector<std::string>{c.ssid});
        } else {
            ASSERT_EQ(backend_.messageBoxes.size(), 1u);
            // .* reads the member the case names from the loaded text table.
            EXPECT_EQ(backend_.messageBoxes[0].text, texts_.*c.message);
            EXPECT_EQ(backend_.messageBoxes[0].caption, texts_.IDS_APCONFIGMSG);
            EXPECT_EQ(backend_.messageBoxes[0].style, kMbOk | kMbIconExclamation);
            EXPECT_TRUE(tap_.records.empty());
            EXPECT_TRUE(profileRequests_.empty());
        }
        sheet_.reset();
        page_.reset();
        profileRequests_.clear();
    }
}

// Each escape pair is a two-byte sequence, so 17 of them are 34 bytes and are refused even though
// they are 17 characters. 16 are exactly 32 bytes and are stored whole.
TEST_F(ConfigPageTest, ApplyRefusesAnSsidLongerThan32BytesAndKeepsOneOf32) {
    StartLibrary();
    Open();
    std::string sixteenLetters;
    for (int i = 0; i < 16; ++i) sixteenLetters += "\xC3\xA4";  // 32 bytes
    Item(CConfigPage::kIdSsid).SetText(sixteenLetters + "\xC3\xA4");
    Apply();
    ASSERT_EQ(backend_.messageBoxes.size(), 1u);
    EXPECT_EQ(backend_.messageBoxes[0].text, "Please enter no more than 32 characters.");
    EXPECT_TRUE(tap_.records.empty()) << "nothing written, nothing cut";
    // 13 is the length of the factory SSID that StartLibrary left in the store; the refused APPLY
    // did not replace it.
    EXPECT_EQ(Stored().SsidLength, 13u) << "the factory SSID stays";

    Item(CConfigPage::kIdSsid).SetText(sixteenLetters);
    Apply();
    ASSERT_EQ(tap_.records.size(), 1u);
    EXPECT_EQ(tap_.records[0].SsidLength, 32u);
    EXPECT_EQ(SsidFromRecord(Stored()), sixteenLetters);
}

// side_band 0 removes the edges 10 and 11 of region 2, which leaves no channel. APPLY then shows
// IDS_NO_CHANNEL_ERR, and the store keeps FactoryLike's 2437000.
TEST_F(ConfigPageTest, ApplyWithNoChannelForTheBandIsRefused) {
    AP_CONFIG_DATA stored = FactoryLike();
    StartLibrary("side_band = 0\n", &stored);
    api_.m_Settings.showCountryRegion = true;
    Open();
    // Channels 10 and 11 without their edges leave nothing to offer.
    SelectRegion(CConfigPage::kIdRegion24G, 2);
    ASSERT_EQ(Item(CConfigPage::kIdChannel).ItemCount(), 0);
    Apply();
    ASSERT_EQ(backend_.messageBoxes.size(), 1u);
    EXPECT_EQ(backend_.messageBoxes[0].text, texts_.IDS_NO_CHANNEL_ERR);
    // Guards the text comparison above: an empty message text would make that match meaningless.
    EXPECT_FALSE(texts_.IDS_NO_CHANNEL_ERR.empty());
    EXPECT_TRUE(tap_.records.empty());
    EXPECT_EQ(Stored().lFreq, 2437000u);
}

// Field by field, so a failure names the field.
void ExpectSameRecord(const AP_CONFIG_DATA& a, const AP_CONFIG_DATA& e) {
#define SAME(field) EXPECT_EQ(a.field, e.field) << #field
    SAME(SsidLength);
    SAME(WirelessMode);
    SAME(lFreq);
    SAME(bAllowBW40);
    SAME(HT_PhyMode);
    SAME(nTXRate);
    SAME(nTxPower);
    SAME(nBGProtection);
    SAME(CountryRegion_11BG);
    SAME(CountryRegion_11A);
    SAME(nTxPreamble);
    SAME(nBeaconPeriod);
    SAME(nRTSThreshold);
    SAME(nFragThreshold);
    SAME(bTxBurst);
    SAME(bTurboRate);
    SAME(bNoForwarding);
    SAME(bHideSSID);
    SAME(bShortSlot);
    SAME(bAutoChannelSelect);
    SAME(AuthSecuData.AuthenMode);
    SAME(AuthSecuData.EncryStatus);
    SAME(AuthSecuData.PskKeyLen);
    SAME(AuthSecuData.GroupRekeyInterval);
    SAME(AuthSecuData.GroupRekeyUnit);
    SAME(AuthSecuData.RadiusPort);
    SAME(AuthSecuData.RadiusServerIp);
    SAME(AuthSecuData.DefaultKeyIndex);
    SAME(nIdleTime);
#undef SAME
    // The Ssid is compared over the whole array, so bytes after SsidLength must match as well.
    EXPECT_EQ(std::memcmp(a.Ssid, e.Ssid, sizeof a.Ssid), 0) << "Ssid bytes";
    EXPECT_EQ(std::memcmp(&a.AuthSecuData, &e.AuthSecuData, sizeof a.AuthSecuData), 0) << "security bytes";
    EXPECT_EQ(std::memcmp(&a, &e, sizeof a), 0) << "every byte";
}

void ExpectSameCompanion(const AP_CONFIG_EXT& a, const AP_CONFIG_EXT& e) {
#define SAME(field) EXPECT_EQ(a.field, e.field) << #field
    SAME(bTxBurst);
    SAME(bTurboRate);
    SAME(bNoForwarding);
    SAME(bHideSSID);
    SAME(nBGProtection);
    SAME(bShortSlot);
    SAME(nIdleTime);
    SAME(RadiusServerIp);
    SAME(RadiusPort);
    SAME(GroupRekeyUnit);
    SAME(GroupRekeyInterval);
#undef SAME
    EXPECT_EQ(std::memcmp(&a, &e, sizeof a), 0) << "every byte";
}

// Security values that differ from FactoryLike and the factory settings in every field the
// companion carries, so a field copied from the wrong place shows up.
AUTH_SECU_DATA EditedSecurity() {
    AUTH_SECU_DATA sec{};
    sec.AuthenMode = 6;
    sec.EncryStatus = 4;
    std::memcpy(sec.PskKey, "a new passphrase", 16);
    sec.PskKeyLen = 16;
    sec.GroupRekeyInterval = 3600;
    sec.GroupRekeyUnit = 1;
    sec.RadiusPort = 1812;
    sec.RadiusServerIp = 0xC0A80102;
    std::memcpy(sec.RadiusKey, "radius", 6);
    return sec;
}

// Opens on factory settings with all three 802.11n settings on and a runner that always answers
// EditedSecurity, then changes the SSID, security, channel, MCS, GI, STBC, HT mode, beacon, idle
// time, two boxes and power before one APPLY. The expected record starts at zero, so any field the
// page sets unexpectedly fails the byte comparison.
TEST_F(ConfigPageTest, ApplyWritesTheRecordAndCompanionExactly) {
    StartLibrary("", nullptr);
    api_.m_Settings.select11nDialog = api_.m_Settings.txRate = api_.m_Settings.htSetting = true;
    Open([](WindowHandle, const AUTH_SECU_DATA&) { return std::optional<AUTH_SECU_DATA>(EditedSecurity()); });
    Item(CConfigPage::kIdSsid).SetText("Office AP");
    Click(CConfigPage::kIdSecurity);
    SelectChannel(11);
    SelectText(CConfigPage::kIdMcs, "7");
    Click(CConfigPage::kIdGiLong);
    Click(CConfigPage::kIdStbcNone);
    Click(CConfigPage::kIdHtModeGF);
    Item(CConfigPage::kIdBeacon).SetText("250");
    Item(CConfigPage::kIdIdleTime).SetText("3600");
    Click(CConfigPage::kIdNoForwarding);
    Click(CConfigPage::kIdHideSsid);
    Item(CConfigPage::kIdTxPower).Select(2);
    Apply();
    // The streamed text is built only when the assertion fails, so messageBoxes[0] is read only
    // when a box exists.
    ASSERT_TRUE(backend_.messageBoxes.empty()) << backend_.messageBoxes[0].text;
    ASSERT_EQ(tap_.records.size(), 1u);

    AP_CONFIG_DATA expected{};
    expected.SsidLength = 9;
    std::memcpy(expected.Ssid, "Office AP", 9);
    expected.WirelessMode = 9;
    // Channel 11 is 2462 MHz; the trace below shows the same value in thousands.
    expected.lFreq = 2462000;
    expected.bAllowBW40 = 1;
    expected.HT_PhyMode = 0x78879;  // mode 9, MCS 7, BW, GI long, STBC none, bit 15, GF, below
    expected.nTxPower = 2;
    expected.nBeaconPeriod = 250;
    expected.nRTSThreshold = 2346;
    expected.nFragThreshold = 2347;
    expected.bTxBurst = 1;
    expected.bNoForwarding = 1;
    expected.bHideSSID = 1;
    expected.bShortSlot = 1;
    expected.AuthSecuData = EditedSecurity();
    expected.nIdleTime = 3600;
    ExpectSameRecord(tap_.records[0], expected);

    // The companion repeats the record's boxes and idle time and carries the RADIUS and rekey
    // fields from the security settings; nBGProtection stays 0 here.
    AP_CONFIG_EXT companion{};
    companion.bTxBurst = 1;
    companion.bNoForwarding = 1;
    companion.bHideSSID = 1;
    companion.bShortSlot = 1;
    companion.nIdleTime = 3600;
    companion.RadiusServerIp = 0xC0A80102;
    companion.RadiusPort = 1812;
    std::memcpy(companion.RadiusKey, "radius", 6);
    companion.GroupRekeyUnit = 1;
    companion.GroupRekeyInterval = 3600;
    ExpectSameCompanion(tap_.companions[0], companion);

    // Trace lines are compared exactly, so changing their wording breaks these checks.
    EXPECT_TRUE(Traced("[Zelvin] WriteConfigToRegistryAndSetOid(): m_comboChannel = 11, ApConfigData.lFreq = 2462k\n"));
    EXPECT_TRUE(Traced("[Zelvin] WriteConfigToRegistryAndSetOid(): NSupport1, ApConfigData.HT_PhyMode.field.EXTCHA = 3\n"));
    EXPECT_EQ(profileRequests_, std::vector<std::string>{"Office AP"});
    // The store holds it for the next start.
    ExpectSameRecord(Stored(), expected);
}

// With no 802.11n support, the mode code is 0 on 2.4 GHz and 2 on 5 GHz, and the HT field and 40
// MHz flag are written as 0. Stored protection 1 survives on 2.4 GHz but is written as 0 on 5 GHz,
// in both the record and the companion, and m_nSavedBGProtection follows what was written.
TEST_F(ConfigPageTest, ApplyOnAnAdapterWithout11nWritesNoHtSettings) {
    const struct {
        const char* band;
        std::uint32_t mode;
        std::uint32_t protection;
    } cases[] = {{"2.4 GHz", 0, 1}, {"5 GHz", 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        AP_CONFIG_DATA stored = FactoryLike();
        stored.WirelessMode = 0;
        stored.nBGProtection = 1;
        StartLibrary("supports_11n = 0\n", &stored);
        Open();
        tap_.ClearWrites();
        SelectBand(c.band);
        Apply();
        ASSERT_EQ(tap_.records.size(), 1u);
        EXPECT_EQ(tap_.records[0].WirelessMode, c.mode);
        EXPECT_EQ(tap_.records[0].HT_PhyMode, 0u);
        EXPECT_EQ(tap_.records[0].bAllowBW40, 0u);
        EXPECT_EQ(tap_.records[0].nBGProtection, c.protection);
        EXPECT_EQ(tap_.companions[0].nBGProtection, c.protection);
        EXPECT_EQ(page_->m_nSavedBGProtection, static_cast<int>(c.protection));
        sheet_.reset();
        page_.reset();
    }
}

// Region 5 offers channel 14, which has no extension, so BW and EXTCHA are written as 0 and the
// frequency is 2484 MHz.
TEST_F(ConfigPageTest, ApplyWithoutExtensionChannelWritesExtchaZero) {
    StartLibrary();
    api_.m_Settings.select11nDialog = api_.m_Settings.txRate = api_.m_Settings.htSetting = true;
    api_.m_Settings.showCountryRegion = true;
    Open();
    SelectRegion(CConfigPage::kIdRegion24G, 5);
    SelectChannel(14);
    Apply();
    ASSERT_EQ(tap_.records.size(), 1u);
    const HtPhyModeFields ht = UnpackHtPhyMode(tap_.records[0].HT_PhyMode);
    EXPECT_EQ(ht.EXTCHA, 0u);
    EXPECT_EQ(ht.BW, 0u);
    EXPECT_EQ(tap_.records[0].bAllowBW40, 0u);
    EXPECT_EQ(tap_.records[0].lFreq, 2484000u);
}

// --- DEFAULT, CANCEL, USE MAC ADDRESS, SECURITY -----------------------------------------------

TEST_F(ConfigPageTest, DefaultLoadsFactoryValuesWithoutWriting) {
    const struct {
        bool showCountryRegion;
        int region24G, region5G;
    } cases[] = {{true, 0, 0}, {false, 3, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showCountryRegion);
        AP_CONFIG_DATA stored = FactoryLike();
        stored.CountryRegion_11BG = 3;
        stored.CountryRegion_11A = 7;
        stored.nBeaconPeriod = 500;
        stored.AuthSecuData.AuthenMode = 0;
        stored.WirelessMode = 8;
        stored.lFreq = 5180000;  // 36
        StartLibrary("", &stored);
        api_.m_Settings.showCountryRegion = c.showCountryRegion;
        Open();
        tap_.ClearWrites();
        Click(CConfigPage::kIdDefault);
        EXPECT_EQ(page_->m_strSSID, "SoftAP-4C5610");
        EXPECT_EQ(Item(CConfigPage::kIdSsid).Text(), "SoftAP-4C5610");
        EXPECT_EQ(page_->m_nBeaconPeriod, 100);
        EXPECT_EQ(Selected(CConfigPage::kIdWirelessMode), "2.4 GHz");
        EXPECT_EQ(page_->m_nCountryRegion_11BG, c.region24G);
        EXPECT_EQ(page_->m_nCountryRegion_11A, c.region5G);
        EXPECT_EQ(page_->m_strMCS, "Auto");
        EXPECT_EQ(page_->m_AuthSecu.AuthenMode, 7u);
        // Switching pages does not write either.
        ASSERT_TRUE(sheet_->SetActivePage(1));
        ASSERT_TRUE(sheet_->SetActivePage(0));
        // Neither DEFAULT nor the page switch writes: the store still holds the beacon of 500.
        EXPECT_TRUE(tap_.records.empty());
        EXPECT_EQ(Stored().nBeaconPeriod, 500u);
        sheet_.reset();
        page_.reset();
    }
}

// DEFAULT with no 2.4 GHz channels empties the list but keeps "6" remembered, so a later region
// query with channels again selects 6.
TEST_F(ConfigPageTest, DefaultWithNoChannelKeepsTheRememberedChannel) {
    StartLibrary();
    Open();
    ASSERT_EQ(page_->m_strChannel, "6");
    tap_.no24GChannels = true;
    Click(CConfigPage::kIdDefault);
    EXPECT_EQ(Item(CConfigPage::kIdChannel).ItemCount(), 0);
    EXPECT_EQ(page_->m_strChannel, "6");
    tap_.no24GChannels = false;
    page_->OnSelchangeCountryRegion();
    EXPECT_EQ(Selected(CConfigPage::kIdChannel), "6");
}

// A WEP key is stored and then replaced in the page's copy through the runner; CANCEL must bring
// back every byte of the stored security settings, and the following APPLY writes those bytes.
TEST_F(ConfigPageTest, CancelRestoresTheStoredSsidAndKeysExactly) {
    AP_CONFIG_DATA stored = FactoryLike();
    stored.AuthSecuData.AuthenMode = 0;
    stored.AuthSecuData.EncryStatus = 0;
    stored.AuthSecuData.PskKeyLen = 0;
    std::memset(stored.AuthSecuData.PskKey, 0, 64);
    std::memcpy(stored.AuthSecuData.WepKey[0], "abcde", 5);
    StartLibrary("", &stored);
    AUTH_SECU_DATA edited{};
    std::memcpy(edited.WepKey[0], "0123456789abcdef0123456789", 26);
    Open([&](WindowHandle, const AUTH_SECU_DATA&) { return std::optional<AUTH_SECU_DATA>(edited); });
    Item(CConfigPage::kIdSsid).SetText("Edited");
    Click(CConfigPage::kIdSecurity);
    ASSERT_EQ(KeyFieldText(page_->m_AuthSecu.WepKey[0]), "0123456789abcdef0123456789");

    Click(CConfigPage::kIdCancel);
    EXPECT_EQ(Item(CConfigPage::kIdSsid).Text(), "Stored AP");
    EXPECT_EQ(std::memcmp(&page_->m_AuthSecu, &stored.AuthSecuData, sizeof stored.AuthSecuData), 0);
    Apply();
    ASSERT_EQ(tap_.records.size(), 1u);
    EXPECT_EQ(std::memcmp(&tap_.records[0].AuthSecuData, &stored.AuthSecuData, sizeof stored.AuthSecuData), 0);
}

// The stored SSID is empty, so the field starts empty; the button fills it with the address SSID
// read at start-up, without writing.
TEST_F(ConfigPageTest, UseMacAddressPutsTheAddressSsidInTheField) {
    AP_CONFIG_DATA stored = FactoryLike();
    stored.SsidLength = 0;
    std::memset(stored.Ssid, 0, sizeof stored.Ssid);
    StartLibrary("", &stored);
    Open();
    EXPECT_EQ(Item(CConfigPage::kIdSsid).Text(), "");
    Click(CConfigPage::kIdUseMacAddress);
    EXPECT_EQ(Item(CConfigPage::kIdSsid).Text(), "AP025A454C5610");
    EXPECT_TRUE(tap_.records.empty());
}

// The runner checks that it is owned by the page window and given the page's current copy.
// Returning nothing leaves the copy untouched; returning a value replaces it byte for byte;
// neither writes.
TEST_F(ConfigPageTest, SecurityDialogEditsThePagesCopyOnlyOnOk) {
    StartLibrary();
    std::vector<AUTH_SECU_DATA> given;
    std::optional<AUTH_SECU_DATA> answer;
    Open([&](WindowHandle owner, const AUTH_SECU_DATA& current) {
        EXPECT_EQ(owner, page_->Handle());
        given.push_back(current);
        return answer;
    });
    const AUTH_SECU_DATA before = page_->m_AuthSecu;
    Click(CConfigPage::kIdSecurity);  // cancelled
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(std::memcmp(&given[0], &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&page_->m_AuthSecu, &before, sizeof before), 0);
    answer = EditedSecurity();
    Click(CConfigPage::kIdSecurity);
    EXPECT_EQ(std::memcmp(&page_->m_AuthSecu, &*answer, sizeof *answer), 0);
    EXPECT_TRUE(tap_.records.empty()) << "only APPLY writes";
}

// The tap reports 200 over 32 stored 'x' bytes; the page shows those 32 bytes.
TEST_F(ConfigPageTest, StoredSsidLengthAbove32ShowsAtMost32Bytes) {
    AP_CONFIG_DATA stored = FactoryLike();
    std::memset(stored.Ssid, 'x', 32);
    stored.SsidLength = 32;
    StartLibrary("", &stored);
    tap_.storedSsidLength = 200;
    Open();
    EXPECT_EQ(page_->m_strSSID, std::string(32, 'x'));
}

// The exchange traces codes: choosing Auto traces m_nTXRate 0, and region code 12 is traced as the
// selection it sets.
TEST_F(ConfigPageTest, ExchangeTracesCodesNotPositions) {
    StartLibrary();
    Open();
    SelectText(CConfigPage::kIdTxRate, texts_.IDS_AUTO);
    ASSERT_TRUE(page_->UpdateData(true));
    EXPECT_TRUE(Traced("[Zelvin] CConfigPage::UpdateData(TRUE): CBGetItem <--- nSelIndex = 0, m_nTXRate = 0\n"));
    page_->m_nCountryRegion_11A = 12;
    page_->UpdateData(false);
    EXPECT_TRUE(Traced("[Zelvin] CConfigPage::UpdateData(FALSE): m_CountryRegionCtrl_11A.SetCurSel(12), "
                       "m_nCountryRegion_11A = 12\n"));
}

}  // namespace
