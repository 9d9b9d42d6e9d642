// An import through the configuration page's Back Up button, on a sheet over
// the simulated adapter: the pages that show the imported settings without
// being made again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/config_page.h"
#include "security/access_control_page.h"
#include "toolkit/memory/memory_backend.h"
#include "ui/backup/backup_dialogs.h"
#include "ui/backup/backup_runner.h"
#include "ui/backup/settings_backup.h"
#include "ui/backup/testing/backup_sim_fixture.h"
#include "ui/sheet/nv_prop_sheet.h"

using namespace zelvin::tk;

namespace {

const std::string kPath = "/backups/settings.ini";
// The export below uses kMinKdfIterations, the smallest count accepted, which keeps key derivation
// short in tests.
const std::string kPassword = "pw-123456";

class BackupImportSheetTest : public BackupSimTest {
protected:
    // The rich settings are exported to the in-memory file, and the store is then overwritten with
    // other values. An import therefore has a visible change in every setting.
    void SetUp() override {
        BackupSimTest::SetUp();
        SetCurrentBackend(&backend_);
        texts_.LoadFile(std::string(ZELVIN_LANGUAGES_DIR) + "/APStr0409.ini");
        ASSERT_FALSE(texts_.IDS_BACKUP_IMPORT.empty()) << "the English language file did not load";
        // The file holds the rich settings; the store then holds others.
        StoreRichSettings();
        const auto text = ExportSettingsText(GatherSettings(api_), kPassword, kMinKdfIterations);
        ASSERT_TRUE(text.has_value());
        platform_.files[kPath] = *text;
        StoreOtherSettings();
    }
    void TearDown() override {
        sheet_.reset();
        SetCurrentBackend(nullptr);
        BackupSimTest::TearDown();
    }

    // Same two-step opening as elsewhere: a throwaway sheet gives the tab index, and the sheet
    // actually created starts on that tab.
    void OpenOn(const char* name) {
        sheet_ = std::make_unique<CNvPropSheet>("Configuration", nullptr, context_);
        const int tab = TabOf(name);
        sheet_ = std::make_unique<CNvPropSheet>("Configuration", nullptr, context_, tab);
        ASSERT_TRUE(sheet_->Create());
        ASSERT_EQ(sheet_->ActiveIndex(), tab);
    }
    int TabOf(const char* name) { return sheet_->PageIndex(*sheet_->PageNamed(name)); }
    // The reference dynamic_cast throws std::bad_cast if the named page is not of that type.
    CConfigPage& Config() { return dynamic_cast<CConfigPage&>(*sheet_->PageNamed("config")); }
    CAccessControlPage& AccessControl() {
        return dynamic_cast<CAccessControlPage&>(*sheet_->PageNamed("access_control"));
    }

    // Back Up on the configuration page, Import, the file, its password, and
    // the list of changes answered with `confirm`.
    void ImportFromConfigPage(bool confirm) {
        ASSERT_TRUE(sheet_->SetActivePage(TabOf("config")));
        backend_.popupMenuChoices.push_back(kBackupMenuImport);
        backend_.fileDialogAnswers.push_back(kPath);
        backend_.QueueModalScript([](Dialog& dialog) {
            dialog.Item(CBackupPasswordDlg::kIdPassword).SetText(kPassword);
            dialog.Item(kIdOk).Click();
        });
        // confirm is captured by value because the script runs later, during the click below.
        backend_.QueueModalScript([confirm](Dialog& dialog) { dialog.Item(confirm ? kIdOk : kIdCancel).Click(); });
        Config().Item(CConfigPage::kIdBackup).Click();
    }

    MemoryBackend backend_;
    CUISTR texts_;
    ScopedTextTableForWindows useTexts_{texts_};
    std::vector<EventLogEntry> events_;
    std::size_t eventsShown_ = 0;
    PageContext context_{api_, texts_, events_, eventsShown_, {}};
    std::unique_ptr<CNvPropSheet> sheet_;
};

// A confirmed import must show the rich values on pages that are already open, with the imported
// message. A cancelled one must leave "Other", an empty list, the disabled policy and no message
// box.
TEST_F(BackupImportSheetTest, TheOpenPagesShowWhatWasImportedAndOnlyWhenItWas) {
    const std::vector<std::string> imported{"0A-1B-2C-3D-4E-5F", "aa-bb-cc-dd-ee-f0"};
    struct Case {
        bool confirm;
        std::vector<std::string> list;
        int policy;
        std::string ssid;
        std::string message;
    };
    const Case cases[] = {
        {true, imported, static_cast<int>(kAccessPolicyAllow), "Zelvin \"Lab\" = 5", texts_.IDS_BACKUP_IMPORTED},
        {false, {}, static_cast<int>(kAccessPolicyDisabled), "Other", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirm ? "confirmed" : "not confirmed");
        // Restores the other settings at the start of each case, since the confirmed case has
        // already imported over them.
        StoreOtherSettings();
        backend_.messageBoxes.clear();
        // The access control page is opened first, so its window exists before the import and must
        // be refreshed rather than created.
        OpenOn("access_control");
        ASSERT_TRUE(AccessControl().ListEntries().empty());

        ImportFromConfigPage(c.confirm);
        // Empty queues show that the menu choice and the file path were both consumed.
        EXPECT_TRUE(backend_.popupMenuChoices.empty() && backend_.fileDialogAnswers.empty())
            << "the menu or the file dialog was not reached";
        EXPECT_EQ(backend_.messageBoxes.empty() ? "" : backend_.messageBoxes.back().text, c.message);
        EXPECT_EQ(Config().Item(CConfigPage::kIdSsid).Text(), c.ssid);
        // Without going through the page's own creation again.
        EXPECT_EQ(AccessControl().ListEntries(), c.list);
        EXPECT_EQ(AccessControl().Item(CAccessControlPage::kIdPolicy).Selection(), c.policy);
        ASSERT_TRUE(sheet_->SetActivePage(TabOf("access_control")));
        EXPECT_EQ(AccessControl().ListEntries(), c.list);
        // Destroyed so that the next case builds a fresh sheet.
        sheet_.reset();
    }
}

TEST_F(BackupImportSheetTest, AnAccessControlPageNotYetOpenedReadsTheImportWhenItIs) {
    // Opens on config, so the access control page has no window when the import happens and must
    // read the new store once it is shown.
    OpenOn("config");
    ASSERT_FALSE(AccessControl().IsWindowAlive());
    ImportFromConfigPage(true);
    ASSERT_TRUE(sheet_->SetActivePage(TabOf("access_control")));
    EXPECT_EQ(AccessControl().ListEntries(), (std::vector<std::string>{"0A-1B-2C-3D-4E-5F", "aa-bb-cc-dd-ee-f0"}));
}

}  // namespace
