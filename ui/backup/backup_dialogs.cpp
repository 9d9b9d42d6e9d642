/*
 * Builds and runs the two backup dialogs, whose layouts are computed from the purpose or the
 * kept-secrets flag before construction. The password dialog pulls control text into its members
 * through DoDataExchange and checks it with the static Refusal rule in OnOK. It keeps the password
 * rows enabled only while the leave-out box is clear, and zeroes typed passwords when it drops
 * them. The confirmation dialog fills its list once the window exists.
 */
#include "ui/backup/backup_dialogs.h"

#include <algorithm>

#include "toolkit/exchange.h"

using namespace zelvin::tk;

namespace {

using PasswordDlg = CBackupPasswordDlg;
using ConfirmDlg = CBackupConfirmDlg;

// Stacks rows top-down from y = 7 and sizes the dialog from the last row. On import y goes 7, 37,
// 54, so the buttons sit at 54 and cy = 54 + 14 + 7 = 75. Export adds 17 and 16, putting the
// buttons at 87 and making cy 108.
DialogLayout PasswordLayout(PasswordDlg::Purpose purpose) {
    const bool exporting = purpose == PasswordDlg::Purpose::Export;
    DialogLayout layout;
    layout.SetCaption(uikey::IDS_BACKUP_PASSWORD_TITLE);
    layout.cx = 230;
    int y = 7;
    layout.Add(PasswordDlg::kIdNote, ControlKind::Static,
               exporting ? uikey::IDS_BACKUP_PASSWORD_NOTE_EXPORT : uikey::IDS_BACKUP_PASSWORD_NOTE_IMPORT, 7, y, 216,
               24);
    y += 30;
    layout.Add(PasswordDlg::kIdPasswordLabel, ControlKind::Static, uikey::IDS_BACKUP_PASSWORD, 7, y + 2, 70, 8);
    layout.Add(PasswordDlg::kIdPassword, ControlKind::Edit, "", 80, y, 143, 12, kPassword);
    y += 17;
    if (exporting) {
        layout.Add(PasswordDlg::kIdConfirmLabel, ControlKind::Static, uikey::IDS_BACKUP_PASSWORD_AGAIN, 7, y + 2, 70,
                   8);
        layout.Add(PasswordDlg::kIdConfirm, ControlKind::Edit, "", 80, y, 143, 12, kPassword);
        y += 17;
        layout.Add(PasswordDlg::kIdLeaveSecretsOut, ControlKind::CheckBox, uikey::IDS_BACKUP_LEAVE_SECRETS_OUT, 7, y,
                   216, 10);
        y += 16;
    }
    layout.Add(kIdOk, ControlKind::Button, uikey::IDS_OK, 117, y, 50, 14, kDefaultButton);
    layout.Add(kIdCancel, ControlKind::Button, uikey::IDS_CANCEL, 173, y, 50, 14);
    layout.cy = y + 14 + 7;
    return layout;
}

// Uses the same stacking: the list is 100 high and takes 104, so cy is 7 + 12 + 104 + 21 = 144, or
// 164 with the 20-unit secrets note.
DialogLayout ConfirmLayout(bool secretsKept) {
    DialogLayout layout;
    layout.SetCaption(uikey::IDS_BACKUP_IMPORT_TITLE);
    layout.cx = 260;
    int y = 7;
    layout.Add(ConfirmDlg::kIdIntro, ControlKind::Static, uikey::IDS_BACKUP_CONFIRM_INTRO, 7, y, 246, 8);
    y += 12;
    layout.Add(ConfirmDlg::kIdChanges, ControlKind::ListBox, "", 7, y, 246, 100, kVerticalScroll | kBorder);
    y += 104;
    if (secretsKept) {
        layout.Add(ConfirmDlg::kIdSecretsNote, ControlKind::Static, uikey::IDS_BACKUP_SECRETS_KEPT, 7, y, 246, 16);
        y += 20;
    }
    layout.Add(kIdOk, ControlKind::Button, uikey::IDS_OK, 147, y, 50, 14, kDefaultButton);
    layout.Add(kIdCancel, ControlKind::Button, uikey::IDS_CANCEL, 203, y, 50, 14);
    layout.cy = y + 14 + 7;
    return layout;
}

// Overwrites the characters before clearing, since clear alone only resets the length and can
// leave the bytes in the buffer.
void Erase(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

}  // namespace

// --- Password -----------------------------------------------------------------------

CBackupPasswordDlg::CBackupPasswordDlg(const PageContext& context, Purpose purpose)
    : Dialog(PasswordLayout(purpose)), m_context(context), m_purpose(purpose) {}

// Wipes both fields on every outcome, so a caller must copy the password out before the dialog
// object is destroyed.
CBackupPasswordDlg::~CBackupPasswordDlg() {
    Erase(m_strPassword);
    Erase(m_strConfirm);
}

// Yields the CUISTR member holding the message, or nullptr to accept. The leave-out test comes
// first, so an export without secrets passes even when the fields are empty or differ. Import
// never looks at confirm. For example, Export with "secret"/"secreT" and the box clear gives the
// mismatch message.
std::string CUISTR::*CBackupPasswordDlg::Refusal(Purpose purpose, const std::string& password,
                                                 const std::string& confirm, bool leaveSecretsOut) {
    if (purpose == Purpose::Export && leaveSecretsOut) return nullptr;
    if (password.empty()) return &CUISTR::IDS_BACKUP_PASSWORD_EMPTY;
    if (purpose == Purpose::Export && password != confirm) return &CUISTR::IDS_BACKUP_PASSWORD_MISMATCH;
    return nullptr;
}

bool CBackupPasswordDlg::OnInitDialog() {
    const bool result = Dialog::OnInitDialog();
    EnablePasswordFields();
    return result;
}

// The confirm field and the checkbox exist only on export, so on import those members keep
// whatever values they already had.
void CBackupPasswordDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(kIdPassword, m_strPassword);
    if (m_purpose == Purpose::Export) {
        dx.Text(kIdConfirm, m_strConfirm);
        dx.Check(kIdLeaveSecretsOut, m_bLeaveSecretsOut);
    }
}

// Reads the checkbox from the control rather than the member, which changes only on exchange. A
// checked box disables all four password controls.
void CBackupPasswordDlg::EnablePasswordFields() {
    if (m_purpose != Purpose::Export) return;
    const bool needed = Item(kIdLeaveSecretsOut).Check() == 0;
    for (int id : {kIdPasswordLabel, kIdPassword, kIdConfirmLabel, kIdConfirm}) Item(id).Enable(needed);
}

// A checkbox click only toggles the fields; every other command, OK and Cancel included, goes to
// the base handler.
void CBackupPasswordDlg::OnCommand(int controlId, Notification code) {
    if (controlId == kIdLeaveSecretsOut && code == Notification::Clicked) {
        EnablePasswordFields();
        return;
    }
    Dialog::OnCommand(controlId, code);
}

// A refusal shows its message and keeps the dialog open. Otherwise the dialog closes with OK,
// first wiping the typed text when secrets are left out.
void CBackupPasswordDlg::OnOK() {
    if (!UpdateData(true)) return;
    if (const auto refusal = Refusal(m_purpose, m_strPassword, m_strConfirm, m_bLeaveSecretsOut != 0)) {
        ShowMessageBox(m_context.text.*refusal, m_context.text.IDS_APCONFIGMSG, kMbOk | kMbIconExclamation);
        return;
    }
    if (m_bLeaveSecretsOut != 0) {
        Erase(m_strPassword);
        Erase(m_strConfirm);
    }
    EndDialog(kIdOk);
}

// --- Confirmation -----------------------------------------------------------------------

CBackupConfirmDlg::CBackupConfirmDlg(const PageContext& context, std::vector<SettingChange> changes,
                                     bool secretsKept)
    : Dialog(ConfirmLayout(secretsKept)), m_context(context), m_changes(std::move(changes)) {}

std::string CBackupConfirmDlg::ChangeLine(const SettingChange& change, const CUISTR& text) {
    if (change.secret) return change.name + ": " + text.IDS_BACKUP_SECRET_CHANGED;
    // An entry the file adds or drops has no value on one side.
    const auto shown = [&](const std::string& value) { return value.empty() ? text.IDS_BACKUP_NO_VALUE : value; };
    return change.name + ": " + shown(change.before) + " \xE2\x86\x92 " + shown(change.after);
}

// Adds one row per change, in the vector's order.
bool CBackupConfirmDlg::OnInitDialog() {
    const bool result = Dialog::OnInitDialog();
    Control& list = Item(kIdChanges);
    for (const SettingChange& change : m_changes) list.AddItem(ChangeLine(change, m_context.text));
    return result;
}
