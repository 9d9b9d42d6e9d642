/*
 * Runs the export and import commands from a popup menu. It uses the current backend for menus,
 * file choosers and message boxes, and the current platform for file access. Export asks for the
 * password before the file and then writes the exported text. Import reads a bounded file and
 * hands the reader a callback that shows the password dialog. It then lists the differences for
 * confirmation and applies them only after OK. A failure shows a message box and returns before
 * anything is applied.
 */
#include "ui/backup/backup_runner.h"

#include <algorithm>

#include "platform/platform.h"
#include "toolkit/backend.h"
#include "ui/backup/backup_dialogs.h"
#include "ui/backup/settings_check.h"

using namespace zelvin::tk;

namespace {

constexpr const char* kExtension = "ini";
constexpr const char* kSuggestedName = "Zelvin settings.ini";

void Tell(const PageContext& context, WindowHandle owner, const std::string& text, unsigned icon) {
    CurrentBackend().ShowMessageBox(owner, text, context.text.IDS_APCONFIGMSG, kMbOk | icon);
}

// Only a save gets a suggested name; an open starts with none.
FileDialogRequest Request(const PageContext& context, bool save) {
    FileDialogRequest request;
    request.save = save;
    request.title = save ? context.text.IDS_BACKUP_EXPORT_TITLE : context.text.IDS_BACKUP_IMPORT_TITLE;
    request.filterName = context.text.IDS_BACKUP_FILE_TYPE;
    request.extension = kExtension;
    request.suggestedName = save ? kSuggestedName : "";
    return request;
}

// Overwrites in place without shrinking the string.
void Erase(std::string& text) { std::fill(text.begin(), text.end(), '\0'); }

}  // namespace

// Because the password is asked first, cancelling it or the file chooser writes nothing. Passing
// no password is how the leave-out choice reaches ExportSettingsText. A missing result from it is
// reported as the crypto error.
void ExportSettings(const PageContext& context, WindowHandle owner) {
    CBackupPasswordDlg passwordDialog(context, CBackupPasswordDlg::Purpose::Export);
    if (passwordDialog.DoModal(owner) != kIdOk) return;
    const auto path = CurrentBackend().ChooseFile(owner, Request(context, true));
    if (!path) return;
    std::optional<std::string> password;
    if (passwordDialog.m_bLeaveSecretsOut == 0) password = passwordDialog.m_strPassword;
    std::optional<std::string> text = ExportSettingsText(GatherSettings(context.api), password);
    // Wipes the local copy right away; the dialog's own fields are wiped by its destructor when
    // the function returns.
    if (password) Erase(*password);
    if (!text) {
        Tell(context, owner, context.text.IDS_BACKUP_CRYPTO_ERR, kMbIconExclamation);
        return;
    }
    if (!zelvin::CurrentPlatform().WriteWholeFile(*path, *text)) {
        Tell(context, owner, context.text.IDS_BACKUP_WRITE_ERR, kMbIconExclamation);
        return;
    }
    Tell(context, owner, context.text.IDS_BACKUP_EXPORTED, kMbIconInformation);
}

// Returns true only after ApplySettings has run, which is what lets the menu call onImported.
bool ImportSettings(const PageContext& context, WindowHandle owner) {
    const auto path = CurrentBackend().ChooseFile(owner, Request(context, false));
    if (!path) return false;
    // Reads at most kMaxSettingsFileBytes; a failed read or a longer result both show the read
    // error.
    const auto text = zelvin::CurrentPlatform().ReadFileStart(*path, kMaxSettingsFileBytes);
    if (!text || text->size() > kMaxSettingsFileBytes) {
        Tell(context, owner, context.text.IDS_BACKUP_READ_ERR, kMbIconExclamation);
        return false;
    }
    const SettingsSnapshot current = GatherSettings(context.api);
    // The lambda runs inside ReadSettingsForImport; a cancelled dialog returns nullopt.
    const ImportOutcome outcome = ReadSettingsForImport(context.api, *text, current, [&] {
        CBackupPasswordDlg dialog(context, CBackupPasswordDlg::Purpose::Import);
        return dialog.DoModal(owner) == kIdOk ? std::optional(dialog.m_strPassword) : std::nullopt;
    });
    if (outcome.fault) {
        Tell(context, owner, DescribeFault(*outcome.fault, context.text), kMbIconExclamation);
        return false;
    }
    if (!outcome.plan) return false;  // the password was cancelled
    std::vector<SettingChange> changes = DiffSettings(current, outcome.plan->snapshot);
    if (changes.empty()) {
        Tell(context, owner, context.text.IDS_BACKUP_NOTHING_TO_CHANGE, kMbIconInformation);
        return false;
    }
    // The kept-secrets note is shown when the plan's secrets did not come from the file.
    CBackupConfirmDlg confirm(context, std::move(changes), !outcome.plan->secretsFromFile);
    if (confirm.DoModal(owner) != kIdOk) return false;
    ApplySettings(context.api, outcome.plan->snapshot);
    // The profile hook is optional and receives the network name taken from the imported
    // configuration.
    if (context.updateVistaProfile) context.updateVistaProfile(SsidFromRecord(outcome.plan->snapshot.config));
    Tell(context, owner, context.text.IDS_BACKUP_IMPORTED, kMbIconInformation);
    return true;
}

void RunBackupMenu(const PageContext& context, WindowHandle owner, const std::function<void()>& onImported) {
    const MenuItem items[] = {{kBackupMenuExport, context.text.IDS_BACKUP_EXPORT, true},
                              {kBackupMenuImport, context.text.IDS_BACKUP_IMPORT, true}};
    // Any result other than the two command ids does nothing.
    switch (CurrentBackend().TrackPopupMenu(owner, items)) {
        case kBackupMenuExport: ExportSettings(context, owner); break;
        case kBackupMenuImport:
            if (ImportSettings(context, owner) && onImported) onImported();
            break;
        default: break;
    }
}
