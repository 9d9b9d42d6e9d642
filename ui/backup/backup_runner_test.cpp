// The Back Up button's commands on the in-memory windows over the simulated
// adapter: the menu, file dialog, password and confirmation in their order.
#include "ui/backup/backup_runner.h"

#include <gtest/gtest.h>

#include "core/safe_format.h"
#include "toolkit/memory/memory_backend.h"
#include "ui/backup/backup_dialogs.h"
#include "ui/backup/testing/backup_sim_fixture.h"

using namespace zelvin::tk;

namespace {

// This is the path used for every export and import in the fixture.
const std::string kPath = "/backups/settings.ini";

// Drives the real runner through the in-memory backend. Menu picks, file answers and modal scripts
// are queued before each run and used as the runner reaches each dialog.
class BackupRunnerTest : public BackupSimTest {
protected:
    // Installs the backend before any dialog is built and loads the language table. The assert
    // stops early if the table is empty, since every expected message is compared against it.
    void SetUp() override {
        BackupSimTest::SetUp();
        SetCurrentBackend(&backend_);
        texts_.LoadFile(std::string(ZELVIN_LANGUAGES_DIR) + "/APStr0409.ini");
        ASSERT_FALSE(texts_.IDS_BACKUP_EXPORT.empty());
    }
    // Clears the global backend so no later test reaches this fixture's destroyed backend.
    void TearDown() override {
        SetCurrentBackend(nullptr);
        BackupSimTest::TearDown();
    }
    PageContext Context() { return PageContext{api_, texts_, events_, shown_, {}}; }

    // The next password dialog: type and press OK.
    void TypePassword(const std::string& password, const std::string& confirm, bool leaveOut = false) {
        // The import dialog has no confirm field, so the script fills confirm and the checkbox
        // only when they exist, which lets one helper serve both purposes.
        backend_.QueueModalScript([=](Dialog& dialog) {
            dialog.Item(CBackupPasswordDlg::kIdPassword).SetText(password);
            if (dialog.HasItem(CBackupPasswordDlg::kIdConfirm)) {
                dialog.Item(CBackupPasswordDlg::kIdConfirm).SetText(confirm);
                dialog.Item(CBackupPasswordDlg::kIdLeaveSecretsOut).SetCheck(leaveOut ? 1 : 0);
            }
            dialog.Item(kIdOk).Click();
        });
    }
    // Queues the menu choice, a matching password and confirm, and the file answer, then runs the
    // menu so the export is accepted.
    void ExportTo(const std::string& path, const std::string& password) {
        backend_.popupMenuChoices.push_back(kBackupMenuExport);
        TypePassword(password, password);
        backend_.fileDialogAnswers.push_back(path);
        RunBackupMenu(Context(), nullptr);
    }
    // Returns empty when no box was shown, and the failure cases use that as the expected text for
    // silent outcomes.
    std::string LastMessage() { return backend_.messageBoxes.empty() ? "" : backend_.messageBoxes.back().text; }

    MemoryBackend backend_;
    CUISTR texts_;
    ScopedTextTableForWindows useTexts_{texts_};
    std::vector<EventLogEntry> events_;
    std::size_t shown_ = 0;
};

// Exports, replaces the stored settings, then imports the file back. The stored state must equal
// the original, and the confirmation rows must name the key without showing its value.
TEST_F(BackupRunnerTest, ExportThenImportRestoresTheSettingsAfterConfirmation) {
    StoreRichSettings();
    const StoredState original = Stored();
    ExportTo(kPath, "pw-123456");
    ASSERT_EQ(platform_.files.count(kPath), 1u);
    EXPECT_EQ(LastMessage(), texts_.IDS_BACKUP_EXPORTED);
    ASSERT_EQ(backend_.fileDialogs.size(), 1u);
    EXPECT_TRUE(backend_.fileDialogs[0].save);
    // The stored passphrase must not appear in plain form in the written file.
    EXPECT_EQ(platform_.files[kPath].find(kPassphrase), std::string::npos);

    StoreOtherSettings();
    backend_.popupMenuChoices.push_back(kBackupMenuImport);
    backend_.fileDialogAnswers.push_back(kPath);
    // Confirm is left empty because the import dialog has no such field.
    TypePassword("pw-123456", "");
    std::vector<std::string> listed;
    // A second script answers the confirmation dialog, copying its rows before pressing OK.
    backend_.QueueModalScript([&](Dialog& dialog) {
        Control& list = dialog.Item(CBackupConfirmDlg::kIdChanges);
        for (int i = 0; i < list.ItemCount(); ++i) listed.push_back(list.ItemText(i));
        dialog.Item(kIdOk).Click();
    });
    bool reread = false;
    RunBackupMenu(Context(), nullptr, [&] { reread = true; });
    EXPECT_TRUE(reread);
    EXPECT_EQ(LastMessage(), texts_.IDS_BACKUP_IMPORTED);
    EXPECT_TRUE(Stored() == original);
    // Keys are named, never shown.
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Security.PskKey: " + texts_.IDS_BACKUP_SECRET_CHANGED),
              listed.end());
    // A plain value shows the current value first and the file's value second.
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Access Point.BeaconPeriod: 100 \xE2\x86\x92 250"),
              listed.end());
    for (const std::string& line : listed) EXPECT_EQ(line.find(kPassphrase), std::string::npos) << line;
}

// Each case calls ImportSettings directly and must return false. It must show exactly the expected
// message, empty when silent, and leave the stored state unchanged.
TEST_F(BackupRunnerTest, ImportsThatFailOrAreCancelledWriteNothing) {
    StoreRichSettings();
    ExportTo(kPath, "pw-123456");
    // A hand-written file declaring a later format version, for the newer-version case.
    platform_.files["/backups/newer.ini"] = "[Zelvin settings]\r\nVersion=9\r\n";
    StoreOtherSettings();
    const StoredState before = Stored();
    struct Case {
        const char* what;
        std::string path;
        std::optional<std::string> password;  // nothing: the password dialog is cancelled
        bool confirm;
        std::string message;
    };
    const Case cases[] = {
        {"wrong password", kPath, "pw-654321", true, texts_.IDS_BACKUP_WRONG_PASSWORD},
        {"password cancelled", kPath, std::nullopt, true, ""},
        {"changes not confirmed", kPath, "pw-123456", false, ""},
        {"missing file", "/backups/none.ini", "pw-123456", true, texts_.IDS_BACKUP_READ_ERR},
        {"newer version", "/backups/newer.ini", "pw-123456", true,
         FormatText(texts_.IDS_BACKUP_NEWER_VERSION, {9})},
    };
    for (const Case& c : cases) {
        // Cleared per case so LastMessage reflects only that case.
        backend_.messageBoxes.clear();
        backend_.fileDialogAnswers.push_back(c.path);
        if (c.password) {
            TypePassword(*c.password, "");
        } else {
            backend_.QueueModalScript([](Dialog& dialog) { dialog.Item(kIdCancel).Click(); });
        }
        // Queues a second script that cancels the confirmation dialog.
        if (!c.confirm) backend_.QueueModalScript([](Dialog& dialog) { dialog.Item(kIdCancel).Click(); });
        EXPECT_FALSE(ImportSettings(Context(), nullptr)) << c.what;
        EXPECT_EQ(LastMessage(), c.message) << c.what;
        EXPECT_TRUE(Stored() == before) << c.what;
    }
}

// The export must report the write error and leave no file at the unwritable path.
TEST_F(BackupRunnerTest, AFailedWriteIsReported) {
    StoreRichSettings();
    platform_.unwritablePaths.push_back(kPath);
    ExportTo(kPath, "pw-123456");
    EXPECT_EQ(LastMessage(), texts_.IDS_BACKUP_WRITE_ERR);
    EXPECT_EQ(platform_.files.count(kPath), 0u);
}

// Fixed texts keep the expected lines independent of any language file; the cases cover added,
// dropped and secret entries.
TEST(BackupChangeLineTest, ValuesAreShownKeysOnlyNamedAndMissingSidesSaid) {
    CUISTR text;
    text.IDS_BACKUP_SECRET_CHANGED = "changed";
    text.IDS_BACKUP_NO_VALUE = "(none)";
    struct Case {
        SettingChange change;
        std::string expected;
    };
    const Case cases[] = {
        {{"Access Point.Channel", "6", "11", false}, "Access Point.Channel: 6 \xE2\x86\x92 11"},
        {{"Access Control.Address3", "", "02-5A-45-4C-56-21", false},
         "Access Control.Address3: (none) \xE2\x86\x92 02-5A-45-4C-56-21"},
        {{"Access Control.Address1", "0A-1B-2C-3D-4E-5F", "", false},
         "Access Control.Address1: 0A-1B-2C-3D-4E-5F \xE2\x86\x92 (none)"},
        {{"Security.PskKey", "old key", "new key", true}, "Security.PskKey: changed"},
    };
    for (const Case& c : cases) EXPECT_EQ(CBackupConfirmDlg::ChangeLine(c.change, text), c.expected);
}

// Checks the order of Refusal's tests: leave-out accepts even empty or differing input, and import
// ignores confirm.
TEST(BackupPasswordRuleTest, PasswordsAreRefusedWhenEmptyOrDifferent) {
    using Purpose = CBackupPasswordDlg::Purpose;
    struct Case {
        Purpose purpose;
        std::string password, confirm;
        bool leaveOut;
        std::string CUISTR::*expected;
    };
    const Case cases[] = {
        {Purpose::Export, "secret", "secret", false, nullptr},
        {Purpose::Export, "secret", "secreT", false, &CUISTR::IDS_BACKUP_PASSWORD_MISMATCH},
        {Purpose::Export, "", "", false, &CUISTR::IDS_BACKUP_PASSWORD_EMPTY},
        {Purpose::Export, "", "", true, nullptr},
        {Purpose::Export, "a", "b", true, nullptr},
        {Purpose::Import, "secret", "", false, nullptr},
        {Purpose::Import, "", "", false, &CUISTR::IDS_BACKUP_PASSWORD_EMPTY},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CBackupPasswordDlg::Refusal(c.purpose, c.password, c.confirm, c.leaveOut), c.expected)
            << c.password << "/" << c.confirm;
    }
}

}  // namespace
