// The backup's two dialogs: the password (typed twice on export, with the
// choice of leaving the keys out; once on import) and the list of what an
// import changes, to be confirmed.
#pragma once

#include <string>
#include <vector>

#include "toolkit/dialog.h"
#include "ui/backup/settings_backup.h"
#include "ui/page_context.h"

class CBackupPasswordDlg : public zelvin::tk::Dialog {
public:
    enum : int { kIdNote = 1001, kIdPasswordLabel, kIdPassword, kIdConfirmLabel, kIdConfirm, kIdLeaveSecretsOut };
    enum class Purpose { Export, Import };

    CBackupPasswordDlg(const PageContext& context, Purpose purpose);
    ~CBackupPasswordDlg() override;

    std::string m_strPassword;
    std::string m_strConfirm;
    int m_bLeaveSecretsOut = 0;  // export only

    // Whether what the user entered may be used, and the message when not;
    // plain so the rule is tested without a window.
    static std::string CUISTR::*Refusal(Purpose purpose, const std::string& password, const std::string& confirm,
                                        bool leaveSecretsOut);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(zelvin::tk::DataExchange& dx) override;
    void OnCommand(int controlId, zelvin::tk::Notification code) override;
    void OnOK() override;

private:
    void EnablePasswordFields();

    PageContext m_context;
    Purpose m_purpose;
};

class CBackupConfirmDlg : public zelvin::tk::Dialog {
public:
    enum : int { kIdIntro = 1101, kIdChanges, kIdSecretsNote };

    CBackupConfirmDlg(const PageContext& context, std::vector<SettingChange> changes, bool secretsKept);

    // One line of the list: "name: old → new", a key only as "name: changed";
    // an entry added or dropped shows "(none)" on its empty side.
    static std::string ChangeLine(const SettingChange& change, const CUISTR& text);

protected:
    bool OnInitDialog() override;

private:
    PageContext m_context;
    std::vector<SettingChange> m_changes;
};
