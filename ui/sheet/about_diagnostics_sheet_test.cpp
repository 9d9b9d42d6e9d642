// SAVE DIAGNOSTICS across the sheet: the About page the sheet makes reaches
// the report and its file through the runner the sheet hands it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "monitor/about_page.h"
#include "monitor/testing/fake_monitor_driver.h"
#include "platform/memory/memory_platform.h"
#include "toolkit/memory/memory_backend.h"
#include "ui/sheet/nv_prop_sheet.h"

using namespace zelvin::tk;

namespace {

class AboutDiagnosticsSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        zelvin::SetCurrentPlatform(&platform_);
        SetCurrentBackend(&backend_);
        texts_.LoadFile(std::string(ZELVIN_LANGUAGES_DIR) + "/APStr0409.ini");
        ASSERT_FALSE(texts_.IDS_SAVE_DIAGNOSTICS.empty()) << "the English language file did not load";
        driver_.Install(api_);
        // The first sheet serves only to find the About page's index; it is then replaced by one
        // whose firstPage is that index, so Create opens on About.
        sheet_ = std::make_unique<CNvPropSheet>("Configuration", nullptr, context_);
        const int tab = sheet_->PageIndex(*sheet_->PageNamed("about"));
        sheet_ = std::make_unique<CNvPropSheet>("Configuration", nullptr, context_, tab);
        ASSERT_TRUE(sheet_->Create());
        ASSERT_EQ(sheet_->ActiveIndex(), tab);
    }
    void TearDown() override {
        sheet_.reset();
        // Clears the static pointer, so no later test reaches this fixture's driver through it.
        FakeMonitorDriver::current = nullptr;
        SetCurrentBackend(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
    }
    PropertyPage& About() { return *sheet_->PageNamed("about"); }

    zelvin::MemoryPlatform platform_;
    MemoryBackend backend_;
    CNvApApi api_;
    CUISTR texts_;
    // Declared after texts_, so it is built after the table it uses and destroyed before it.
    ScopedTextTableForWindows useTexts_{texts_};
    FakeMonitorDriver driver_;
    std::vector<EventLogEntry> events_;
    std::size_t eventsShown_ = 0;
    // Refers to the members above it, which are initialised first because they are declared first;
    // sheet_ comes last, so it is destroyed first.
    PageContext context_{api_, texts_, events_, eventsShown_, {}};
    std::unique_ptr<CNvPropSheet> sheet_;
};

TEST_F(AboutDiagnosticsSheetTest, TheButtonAsksWhereAndWritesTheReportThere) {
    ASSERT_TRUE(About().Item(CAboutPage::kIdSaveDiagnostics).IsEnabled());
    const std::string path = "C:\\Users\\me\\report.txt";
    // Queued before the click, so the save dialog the click opens takes this path as its answer.
    backend_.fileDialogAnswers.push_back(path);
    About().Item(CAboutPage::kIdSaveDiagnostics).Click();

    ASSERT_EQ(backend_.fileDialogs.size(), 1u);
    EXPECT_TRUE(backend_.fileDialogs[0].save);
    EXPECT_EQ(backend_.fileDialogs[0].suggestedName.rfind("Zelvin diagnostics ", 0), 0u)
        << backend_.fileDialogs[0].suggestedName;
    ASSERT_EQ(platform_.files.count(path), 1u);
    // The report begins with the UTF-8 byte order mark and a title line ended by CR LF.
    EXPECT_EQ(platform_.files[path].rfind("\xEF\xBB\xBFZelvin diagnostics report\r\n", 0), 0u);
    EXPECT_NE(platform_.files[path].find("== Event log =="), std::string::npos);
    ASSERT_EQ(backend_.messageBoxes.size(), 1u);
    // The closing message names the path where the report went.
    EXPECT_NE(backend_.messageBoxes[0].text.find(path), std::string::npos);
}

}  // namespace
