// The authentication and encryption dialog: authentication type, encryption
// type, the WPA pre-shared key, the group rekey interval with its unit, and
// four WEP keys with their formats and the default key. It edits a copy of
// the security record and never writes to the driver library; the only
// driver call is NVAP_Is80211NSupport, which decides whether the settings
// file may withhold WEP and TKIP.
//
// The configuration page's SECURITY button runs it through the sheet, which
// hands the page this runner:
//   [ctx](WindowHandle owner, const AUTH_SECU_DATA& current) {
//       return RunAuthSecuDialog(ctx, owner, current);
//   }
// It yields a record only when the user pressed OK; that record is rebuilt
// from zero, so nothing of the old one is merged into it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/nvap_records.h"
#include "security/auth_secu_rules.h"
#include "toolkit/dialog.h"
#include "ui/page_context.h"
#include "ui/smart_edit.h"

class CAuthSecuDlg : public zelvin::tk::Dialog {
public:
    enum : int {
        kIdAuthTypeLabel = 1001,
        kIdAuthType,
        kIdEncryTypeLabel,
        kIdEncryType,
        kIdPskKeyLabel,
        kIdPskKey,
        kIdGroupRekeyLabel,
        kIdGroupRekey,
        kIdGroupRekeyUnit,
        kIdRadiusPortLabel,
        kIdRadiusPort,
        kIdRadiusServerLabel,
        kIdRadiusServer,
        kIdRadiusKeyLabel,
        kIdRadiusKey,
        kIdWepGroup,
        // Key button, format list and key edit of each key, row by row.
        kIdKey1,
        kIdKeyFormat1,
        kIdWepKey1,
        kIdKey2,
        kIdKeyFormat2,
        kIdWepKey2,
        kIdKey3,
        kIdKeyFormat3,
        kIdWepKey3,
        kIdKey4,
        kIdKeyFormat4,
        kIdWepKey4,
        kIdKeyLengthNote,
        kIdShowPassword,
    };
    static int KeyButtonId(int key) { return kIdKey1 + 3 * key; }
    static int KeyFormatId(int key) { return kIdKeyFormat1 + 3 * key; }
    static int WepKeyId(int key) { return kIdWepKey1 + 3 * key; }

    CAuthSecuDlg(const PageContext& ctx, const AUTH_SECU_DATA& record);

    // The record rebuilt at OK; all zero until then.
    const AUTH_SECU_DATA& GetAuthSecuData() const { return m_Result; }

    // The dialog's values, as last taken from or shown in the controls.
    AuthSecuValues m_Values;
    // The message for a refused pre-shared key, fetched at open.
    std::string m_strPskKeyInvalid;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(zelvin::tk::DataExchange& dx) override;
    void OnCommand(int controlId, zelvin::tk::Notification code) override;
    void OnOK() override;

private:
    CipherPermissions Permissions() const;
    void SetRuntimeCaptions();
    void FillAuthenticationList();
    void FillEncryptionList(int authenMode);
    void FillKeyFormatLists();
    void ShowUnitCaption();

    void ExchangeDefaultKey(zelvin::tk::DataExchange& dx);
    void OnKeyButton(int key);
    void OnSelchangeAuthType();
    void OnSelchangeEncryType();
    void OnSelchangeKeyFormat(int key);
    void OnGroupRekeyUnit();
    void OnShowPassword();

    bool CheckGroupRekey();
    void EnableControls(const SecurityControlStates& states);
    void ApplyKeyFormat(int key);
    bool ControlsMatchSelection() const;
    void ShowMessage(const std::string& text);

    PageContext m_Ctx;
    AUTH_SECU_DATA m_Result{};
    std::array<CSmartEdit, 4> m_WepKeyEdit;
    // The combination the encryption list and the enabled controls were last
    // made for; a refused rekey interval can leave them behind the lists.
    struct Combination {
        int authenMode;
        int encryStatus;
        bool operator==(const Combination&) const = default;
    };
    std::optional<Combination> m_ControlsMadeFor;
    // The authentication code the encryption list was last built for.
    std::optional<int> m_nEncryListMadeFor;
};

// Runs the dialog modally over `owner` on `current`: the rebuilt record when
// the user pressed OK, nothing when the dialog was cancelled or closed.
std::optional<AUTH_SECU_DATA> RunAuthSecuDialog(const PageContext& ctx, zelvin::tk::WindowHandle owner,
                                                const AUTH_SECU_DATA& current);
