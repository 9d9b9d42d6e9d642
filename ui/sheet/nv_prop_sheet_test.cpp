/*
 * Tests CNvPropSheet against an in-memory platform and backend, with free functions plugged into
 * the CNvApApi table in place of the driver. SetUp installs the platform and backend as the
 * current ones, resets the shared fake driver, and fills the text table that the tabs and help
 * titles come from. Open builds and creates a fresh sheet each time it is called, so one test can
 * reopen it in a loop. TearDown destroys the sheet before it clears the current backend and
 * platform. Help launches are counted through the platform's recorded shell-open requests.
 */
#include "ui/sheet/nv_prop_sheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "platform/memory/memory_platform.h"
#include "toolkit/memory/memory_backend.h"

using namespace zelvin::tk;

namespace {

// The driver as the sheet sees it.
struct FakeDriver {
    // With generation 10 as the default, the help path the tests expect is the English file unless
    // a case sets a lower generation.
    int winOs = 10;
    int supports11n = 1;
    bool helpFileExists = true;
    // Every path handed to NVAP_IsFileExist is kept here, in call order, so a test can check which
    // file was probed and how often.
    std::vector<std::string> fileQueries;
};
// The fakes are plain function pointers, which cannot carry their own state, so they share this
// global; SetUp resets it so no test sees another's values.
FakeDriver g_driver;

int NVAP_CALL FakeGetWinOS() { return g_driver.winOs; }
int NVAP_CALL FakeIs80211NSupport() { return g_driver.supports11n; }
int NVAP_CALL FakeIsFileExist(const char* path) {
    g_driver.fileQueries.emplace_back(path);
    return g_driver.helpFileExists ? 1 : 0;
}

// A page that does not come from the sheet's own table, with the caption "Foreign", so that
// renaming the sheet's tabs can be seen to leave it alone.
class OtherPage : public PropertyPage {
public:
    OtherPage() : PropertyPage([] {
        DialogLayout layout;
        layout.caption = "Foreign";
        layout.cx = 100;
        layout.cy = 100;
        return layout;
    }()) {}
};

class NvPropSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        zelvin::SetCurrentPlatform(&platform_);
        SetCurrentBackend(&backend_);
        platform_.executablePath = "C:\\Program Files\\Zelvin\\Zelvin.exe";
        // Reset here because g_driver outlives each fixture object.
        g_driver = FakeDriver{};
        api_.NVAP_GetWinOS = &FakeGetWinOS;
        api_.NVAP_Is80211NSupport = &FakeIs80211NSupport;
        api_.NVAP_IsFileExist = &FakeIsFileExist;
        // The Block Ack setting starts on; the Block Ack test also varies NVAP_Is80211NSupport, so
        // the page depends on both.
        api_.m_Settings.page11nSetting = true;
        texts_.IDS_TAB_CONFIG = "Config";
        texts_.IDS_TAB_ACCESSCONTROL = "Access";
        texts_.IDS_TAB_MACTABLE = "Stations";
        texts_.IDS_TAB_EVENTLOG = "Events";
        texts_.IDS_TAB_STATISTICS = "Counters";
        texts_.IDS_TAB_ABOUT = "About";
        texts_.IDS_TAB_BLOCK_ACK = "Block Ack";
        texts_.IDS_APCONFIG_HELP = "Zelvin Help";
    }
    void TearDown() override {
        // The sheet goes first, while the memory backend and platform it was created on are still
        // current.
        sheet_.reset();
        SetCurrentBackend(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
    }

    // Uses EXPECT rather than ASSERT because gtest's fatal assertions can only sit in functions
    // that return void.
    CNvPropSheet& Open() {
        sheet_ = std::make_unique<CNvPropSheet>("Configuration", nullptr, context_);
        EXPECT_TRUE(sheet_->Create());
        return *sheet_;
    }

    std::vector<std::string> Tabs() {
        std::vector<std::string> tabs;
        for (int i = 0; i < sheet_->PageCount(); ++i) tabs.push_back(sheet_->TabText(i));
        return tabs;
    }

    size_t HelpOpens() const { return platform_.shellOpenRequests.size(); }

    zelvin::MemoryPlatform platform_;
    MemoryBackend backend_;
    CNvApApi api_;
    CUISTR texts_;
    // Members are initialised in declaration order, and context_ below holds references to api_,
    // texts_, events_ and eventsShown_, so those must be declared above it.
    ScopedTextTableForWindows useTexts_{texts_};
    std::vector<EventLogEntry> events_;
    std::size_t eventsShown_ = 0;
    PageContext context_{api_, texts_, events_, eventsShown_, {}};
    std::unique_ptr<CNvPropSheet> sheet_;
    const std::vector<std::string> sixTabs_ = {"Config", "Access", "Stations", "Events", "Counters", "About"};
};

TEST_F(NvPropSheetTest, OpensWithSixTabsCaptionedFromTheTextTableFirstPageActive) {
    sheet_ = std::make_unique<CNvPropSheet>("Configuration", nullptr, context_);
    // The text changes after construction but before Create, and the tab still reads "Settings".
    texts_.IDS_TAB_CONFIG = "Settings";  // the captions are taken when the window opens
    ASSERT_TRUE(sheet_->Create());
    EXPECT_EQ(sheet_->Caption(), "Configuration");
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Settings", "Access", "Stations", "Events", "Counters", "About"}));
    EXPECT_EQ(sheet_->ActiveIndex(), 0);
    EXPECT_FALSE(sheet_->HasBlockAckPage());
}

TEST_F(NvPropSheetTest, AForeignPageKeepsItsTabText) {
    CNvPropSheet& sheet = Open();
    OtherPage foreign;
    // The foreign page goes in after the six built-in tabs, at index 6.
    sheet.AddPage(foreign);
    texts_.IDS_TAB_ABOUT = "Versions";
    // Re-reads the text table: the built-in About tab at index 5 picks up "Versions", while index
    // 6 keeps its own caption.
    sheet.SetTabTitles();
    EXPECT_EQ(sheet.TabText(5), "Versions");
    EXPECT_EQ(sheet.TabText(6), "Foreign");
    // Removed before the local page is destroyed, because the sheet outlives this scope.
    sheet.RemovePage(foreign);
}

TEST_F(NvPropSheetTest, HelpButtonShownOnlyWhenTheHelpFileExists) {
    for (bool exists : {true, false}) {
        g_driver.helpFileExists = exists;
        // Cleared on each pass so the check below sees exactly one probe for each Create.
        g_driver.fileQueries.clear();
        CNvPropSheet& sheet = Open();
        Control& help = sheet.Button(kSheetHelp);
        EXPECT_EQ(help.IsVisible(), exists);
        EXPECT_TRUE(help.IsEnabled());
        // The probed path is the executable's folder with the English file, since winOs stays 10
        // here.
        EXPECT_EQ(g_driver.fileQueries, (std::vector<std::string>{"C:\\Program Files\\Zelvin\\APCONFIGENG.chm"}));
    }
}

TEST_F(NvPropSheetTest, HelpFileFollowsGenerationAndSystemLanguage) {
    const struct {
        int winOs;
        uint16_t language;
        const char* expected;
    } cases[] = {
        {9, 0x0404, "C:\\Program Files\\Zelvin\\APCONFIGCHN.chm"},
        {10, 0x0404, "C:\\Program Files\\Zelvin\\APCONFIGENG.chm"},
        {9, 0x0409, "C:\\Program Files\\Zelvin\\APCONFIGENG.chm"},
    };
    // The sheet is never created: GetHelpFilePath needs no window and reads the generation and
    // language again on every call.
    CNvPropSheet sheet("Configuration", nullptr, context_);
    for (const auto& c : cases) {
        g_driver.winOs = c.winOs;
        platform_.language = c.language;
        EXPECT_EQ(sheet.GetHelpFilePath(), c.expected) << c.winOs << " " << c.language;
    }
}

TEST_F(NvPropSheetTest, BlockAckPageFollowsTheAdapterAndTheSetting) {
    const struct {
        int supports11n;
        bool setting;
        bool wanted;
    } cases[] = {{1, true, true}, {1, false, false}, {0, true, false}, {0, false, false}};
    for (const auto& c : cases) {
        // Each case runs from both starting states; when presentBefore is set, the page is first
        // added with support and setting on, so its removal is checked too.
        for (bool presentBefore : {false, true}) {
            CNvPropSheet& sheet = Open();
            g_driver.supports11n = 1;
            api_.m_Settings.page11nSetting = true;
            if (presentBefore) sheet.UpdateBlockAckPage();
            g_driver.supports11n = c.supports11n;
            api_.m_Settings.page11nSetting = c.setting;
            sheet.UpdateBlockAckPage();
            sheet.UpdateBlockAckPage();  // a second tick never adds it twice
            std::vector<std::string> expected = sixTabs_;
            if (c.wanted) expected.push_back("Block Ack");
            EXPECT_EQ(Tabs(), expected) << "11n " << c.supports11n << " setting " << c.setting << " before "
                                        << presentBefore;
            EXPECT_EQ(sheet.HasBlockAckPage(), c.wanted);
        }
    }
}

TEST_F(NvPropSheetTest, HelpButtonOpensTheFileUnlessAViewerIsOpen) {
    CNvPropSheet& sheet = Open();
    sheet.Button(kSheetHelp).Click();
    ASSERT_EQ(HelpOpens(), 1u);
    EXPECT_EQ(platform_.shellOpenRequests[0].path, "C:\\Program Files\\Zelvin\\APCONFIGENG.chm");
    // The help file opens owned by the sheet's own window.
    EXPECT_EQ(platform_.shellOpenRequests[0].ownerWindow, static_cast<void*>(sheet.Handle()));

    // Two titles come from kHelpViewerTitles and the third is IDS_APCONFIG_HELP as set in SetUp;
    // any one of them open suppresses the click, so the count stays at 1.
    for (const char* viewer : {"SoftAP Utility Help", "HTML Help", "Zelvin Help"}) {
        WindowHandle window = backend_.AddTopLevelWindow(viewer);
        sheet.Button(kSheetHelp).Click();
        EXPECT_EQ(HelpOpens(), 1u) << viewer;
        // Closed again so that each title is tested on its own.
        backend_.CloseTopLevelWindow(window);
    }
}

// Without a help title in the language file, an untitled window elsewhere
// must not be taken for a help viewer.
TEST_F(NvPropSheetTest, EmptyHelpTitleIsNotMatchedAgainstUntitledWindows) {
    texts_.IDS_APCONFIG_HELP.clear();
    CNvPropSheet& sheet = Open();
    // With the help title empty, an untitled window must not count as an open viewer, so the click
    // still opens the file.
    backend_.AddTopLevelWindow("");
    sheet.Button(kSheetHelp).Click();
    EXPECT_EQ(HelpOpens(), 1u);
}

TEST_F(NvPropSheetTest, HelpRequestOpensAnExistingFileNotAlreadyShown) {
    const std::string path = "C:\\Program Files\\Zelvin\\APCONFIGENG.chm";
    CNvPropSheet& sheet = Open();

    // DispatchHelpRequest reports true in every case below, whether or not a file opened.
    EXPECT_TRUE(sheet.DispatchHelpRequest());
    EXPECT_EQ(HelpOpens(), 1u);

    // A generic viewer does not stop F1; only a window titled with the path does.
    backend_.AddTopLevelWindow("HTML Help");
    EXPECT_TRUE(sheet.DispatchHelpRequest());
    EXPECT_EQ(HelpOpens(), 2u);
    // A window titled with the full help path counts as the file already showing.
    WindowHandle shown = backend_.AddTopLevelWindow(path);
    EXPECT_TRUE(sheet.DispatchHelpRequest());
    EXPECT_EQ(HelpOpens(), 2u);
    backend_.CloseTopLevelWindow(shown);

    // With the file reported absent, nothing opens.
    g_driver.helpFileExists = false;
    EXPECT_TRUE(sheet.DispatchHelpRequest());
    EXPECT_EQ(HelpOpens(), 2u);
}

TEST_F(NvPropSheetTest, WindowOperationsOfTheHiddenWindow) {
    CNvPropSheet& sheet = Open();
    // An arbitrary handle value, only stored and compared back, never used as an icon.
    IconHandle icon = reinterpret_cast<IconHandle>(0x1234);
    sheet.SetSmallIcon(icon);
    EXPECT_EQ(backend_.smallIcons[sheet.Handle()], icon);
    sheet.BringToForeground();
    EXPECT_EQ(backend_.foreground, sheet.Handle());

    const Rect help = sheet.HelpButtonRect();
    Rect rect = sheet.WindowRect();
    // The bottom edge is set 10 below the help button, and Move must reproduce the rectangle
    // exactly.
    rect.bottom = help.bottom + 10;
    sheet.Move(rect);
    EXPECT_EQ(sheet.WindowRect(), rect);

    sheet.DestroyWindow();
    EXPECT_FALSE(sheet.IsWindowAlive());
}

}  // namespace
