/*
 * Lays out and runs the authentication and encryption dialog over a value copy of the security
 * record. The constructor turns the record into AuthSecuValues. OnInitDialog fills the lists and
 * shows the values. Selection changes refill the encryption list and enable the fields for the
 * chosen combination. OnOK checks the rekey text, then whether the controls match the selection,
 * then each key, and only then rebuilds the record. UpdateData runs DoDataExchange in both
 * directions. The made-for members record which combination the encryption list and the enabled
 * controls last matched, so that OnOK can tell when a refused interval left them behind.
 */
#include "security/auth_secu_dlg.h"

#include <algorithm>

#include "core/safe_format.h"
#include "core/trace.h"
#include "security/auth_secu_record.h"
#include "toolkit/combo_items.h"
#include "toolkit/exchange.h"
#include "toolkit/layout_grid.h"

using namespace zelvin::tk;

namespace {

using Dlg = CAuthSecuDlg;

// Labels on the left, fields on the right; the WEP keys in a group below.
constexpr Rows kFieldRows{.top = 10, .pitch = 18};
constexpr int kMargin = 7;
// The field column starts four units past the end of the label column (7 + 95 = 102).
constexpr int kLabelX = kMargin, kLabelWidth = 95, kFieldX = 106, kFieldWidth = 147;
constexpr Rows kKeyRows{.top = 98, .pitch = 18};
// In each key row the format list starts six units past the button (14 + 46 = 60), and the key
// edit four past the format list (66 + 68 = 134).
constexpr int kKeyButtonX = 14, kKeyButtonWidth = 46, kFormatX = 66, kFormatWidth = 68, kKeyX = 138, kKeyWidth = 108;

DialogLayout AuthSecuLayout() {
    DialogLayout layout;
    layout.SetCaption(uikey::IDS_TAB_AUTHSEC);
    layout.cx = 260;
    layout.cy = 224;

    const struct {
        int labelId;
        TextKey label;
        int fieldId;
        ControlKind kind;
        int fieldHeight;
        uint32_t style;
    } fields[] = {
        {Dlg::kIdAuthTypeLabel, uikey::IDS_AUTH_AUTH_TYPE, Dlg::kIdAuthType, ControlKind::DropDownList, 80,
         kVerticalScroll},
        {Dlg::kIdEncryTypeLabel, uikey::IDS_ENCRYPTYPE, Dlg::kIdEncryType, ControlKind::DropDownList, 80,
         kVerticalScroll},
        {Dlg::kIdPskKeyLabel, uikey::IDS_WPAPSKKEY, Dlg::kIdPskKey, ControlKind::Edit, 12, kPassword},
    };
    int row = 0;
    for (const auto& field : fields) {
        const int y = kFieldRows.Y(row++);
        layout.Add(field.labelId, ControlKind::Static, field.label, kLabelX, y + 2, kLabelWidth, 8);
        layout.Add(field.fieldId, field.kind, "", kFieldX, y, kFieldWidth, field.fieldHeight, field.style);
    }
    const int rekeyY = kFieldRows.Y(row);
    layout.Add(Dlg::kIdGroupRekeyLabel, ControlKind::Static, uikey::IDS_GROUPREKEY, kLabelX, rekeyY + 2, kLabelWidth, 8);
    layout.Add(Dlg::kIdGroupRekey, ControlKind::Edit, "", kFieldX, rekeyY, 56, 12);
    // This caption only fills the layout; SetRuntimeCaptions replaces it at open with the caption
    // for groupRekeyUnit.
    layout.Add(Dlg::kIdGroupRekeyUnit, ControlKind::Button, "10Seconds", kFieldX + 60, rekeyY - 1, kFieldWidth - 60, 14);

    // Carried for the driver library, never shown; they sit under the
    // pre-shared key and rekey rows.
    const int radiusY = kFieldRows.Y(2);
    layout.AddHidden(Dlg::kIdRadiusPortLabel, ControlKind::Static, "RADIUS Port:", kLabelX, radiusY + 2, 40, 8);
    layout.AddHidden(Dlg::kIdRadiusPort, ControlKind::Edit, "", kLabelX + 42, radiusY, 30, 12, kDisabled);
    layout.AddHidden(Dlg::kIdRadiusServerLabel, ControlKind::Static, "RADIUS Server:", kFieldX, radiusY + 2, 50, 8);
    layout.AddHidden(Dlg::kIdRadiusServer, ControlKind::IpAddress, "", kFieldX + 52, radiusY, 92, 12, kDisabled);
    layout.AddHidden(Dlg::kIdRadiusKeyLabel, ControlKind::Static, "RADIUS Key:", kLabelX, rekeyY + 2, 40, 8);
    layout.AddHidden(Dlg::kIdRadiusKey, ControlKind::Edit, "", kLabelX + 42, rekeyY, 50, 12, kDisabled);

    // The group box starts 14 units above the first key row.
    layout.Add(Dlg::kIdWepGroup, ControlKind::GroupBox, uikey::IDS_AUTH_WEPKEY, kMargin, kKeyRows.top - 14, 246, 112);
    const TextKey keyCaptions[] = {uikey::IDS_AUTH_KEY1, uikey::IDS_AUTH_KEY2, uikey::IDS_AUTH_KEY3,
                                   uikey::IDS_AUTH_KEY4};
    // Row by row, so the tab order runs down the rows. Each key button is a
    // group of its own; the dialog checks one at a time itself.
    for (int key = 0; key < 4; ++key) {
        const int y = kKeyRows.Y(key);
        layout.Add(Dlg::KeyButtonId(key), ControlKind::RadioButton, keyCaptions[key], kKeyButtonX, y + 1,
                   kKeyButtonWidth, 10, kGroup);
        layout.Add(Dlg::KeyFormatId(key), ControlKind::DropDownList, "", kFormatX, y, kFormatWidth, 40, kGroup);
        layout.Add(Dlg::WepKeyId(key), ControlKind::Edit, "", kKeyX, y, kKeyWidth, 12, kPassword);
    }
    // The note takes the row after the four keys and is 18 units high, because its text is
    // formatted with a line break.
    layout.Add(Dlg::kIdKeyLengthNote, ControlKind::Static, "", kKeyButtonX, kKeyRows.Y(4), 230, 18);

    // Show Password on the left of the button row.
    const int buttonY = 203;
    layout.Add(Dlg::kIdShowPassword, ControlKind::CheckBox, uikey::IDS_SHOW_PASSWARD, kMargin, buttonY + 2, 120, 10,
               kGroup);
    layout.Add(kIdOk, ControlKind::Button, uikey::IDS_OK, 149, buttonY, 50, 14, kDefaultButton | kGroup);
    layout.Add(kIdCancel, ControlKind::Button, uikey::IDS_CANCEL, 203, buttonY, 50, 14);
    return layout;
}

// Every control of the WEP group, switched together by EnableControls. The RADIUS list holds only
// the edits, not their labels.
constexpr int kWepControlIds[] = {
    Dlg::kIdKey1, Dlg::kIdKeyFormat1, Dlg::kIdWepKey1, Dlg::kIdKey2, Dlg::kIdKeyFormat2, Dlg::kIdWepKey2,
    Dlg::kIdKey3, Dlg::kIdKeyFormat3, Dlg::kIdWepKey3, Dlg::kIdKey4, Dlg::kIdKeyFormat4, Dlg::kIdWepKey4,
    Dlg::kIdWepGroup, Dlg::kIdKeyLengthNote,
};
constexpr int kRadiusControlIds[] = {Dlg::kIdRadiusPort, Dlg::kIdRadiusServer, Dlg::kIdRadiusKey};

}  // namespace

// The record is converted once here; m_Result stays zero until OnOK.
CAuthSecuDlg::CAuthSecuDlg(const PageContext& ctx, const AUTH_SECU_DATA& record)
    : Dialog(AuthSecuLayout()), m_Values(AuthSecuValuesFromRecord(record)), m_Ctx(ctx) {}

bool CAuthSecuDlg::OnInitDialog() {
    m_strPskKeyInvalid = m_Ctx.text.IDS_MSGPSKKEYINVALID;
    TraceOut("[Zelvin] CAuthSecuDlg::OnInitDialog: AuthenMode = %d, EncryStatus = %d\n", m_Values.authenMode,
             m_Values.encryStatus);
    for (int key = 0; key < 4; ++key) {
        m_WepKeyEdit[key].Attach(*this, WepKeyId(key));
        // Hex keys get the hex filter at once; ApplyKeyFormat later sets the filter and the limit
        // for all four keys.
        if (m_Values.wepKeyFormat[key] == kWepKeyHex) m_WepKeyEdit[key].SetFilterMask(kSmartEditHex);
    }
    SetRuntimeCaptions();
    // The lists are filled before Dialog::OnInitDialog because the exchange selects each list item
    // by its code and needs the items in place.
    FillAuthenticationList();
    FillEncryptionList(m_Values.authenMode);
    FillKeyFormatLists();
    if (!m_Ctx.api.m_Settings.showPassword) Item(kIdShowPassword).Show(false);
    // Masked with '*' whatever the platform's own masking character is.
    for (int key = 0; key < 4; ++key) Item(WepKeyId(key)).SetPasswordChar(U'*');
    Item(kIdPskKey).SetPasswordChar(U'*');

    const bool focusFirst = Dialog::OnInitDialog();  // shows the values, each list at its code
    // This first run fills the encryption list for the shown authentication, enables the fields,
    // applies each key format and records the combination that OnOK compares against.
    OnSelchangeAuthType();
    return focusFirst;
}

void CAuthSecuDlg::SetRuntimeCaptions() {
    Item(kIdKeyLengthNote).SetText(FormatText(m_Ctx.text.IDS_KEY_LENGTH_DESCRIPTION_HEX, {"\n"}));
    ShowUnitCaption();
}

void CAuthSecuDlg::ShowUnitCaption() {
    // A unit with no caption leaves the button blank instead of reading through a null member
    // pointer.
    const UiText caption = GroupRekeyUnitCaption(m_Values.groupRekeyUnit);
    Item(kIdGroupRekeyUnit).SetText(caption != nullptr ? m_Ctx.text.*caption : std::string());
}

CipherPermissions CAuthSecuDlg::Permissions() const {
    // Recomputed on each fill, from the settings and from whether the driver reports 802.11n
    // support (non-zero).
    return CipherPermissionsFor(m_Ctx.api.m_Settings, m_Ctx.api.NVAP_Is80211NSupport() != 0);
}

void CAuthSecuDlg::FillAuthenticationList() {
    Control& list = Item(kIdAuthType);
    list.ClearItems();
    for (const CodedItem& item : AuthenticationItems(Permissions())) {
        // Each item carries its code as item data, so the list order need not follow the codes;
        // ComboData selects and reads by this data.
        AddComboItemWithData(list, m_Ctx.text.*item.text, item.code);
    }
}

void CAuthSecuDlg::FillEncryptionList(int authenMode) {
    Control& list = Item(kIdEncryType);
    list.ClearItems();
    for (const CodedItem& item : EncryptionItems(authenMode, Permissions())) {
        AddComboItemWithData(list, m_Ctx.text.*item.text, item.code);
    }
    // Recorded so that OnOK can tell whether this list still belongs to the selected
    // authentication.
    m_nEncryListMadeFor = authenMode;
}

void CAuthSecuDlg::FillKeyFormatLists() {
    for (int key = 0; key < 4; ++key) {
        Control& list = Item(KeyFormatId(key));
        list.ClearItems();
        // These items carry no data; ComboIndex exchanges the list position as the format, so the
        // item order has to match the format codes.
        for (const CodedItem& item : WepKeyFormatItems()) list.AddItem(m_Ctx.text.*item.text);
    }
}

void CAuthSecuDlg::DoDataExchange(DataExchange& dx) {
    dx.ComboData(kIdAuthType, m_Values.authenMode);
    dx.ComboData(kIdEncryType, m_Values.encryStatus);
    dx.Text(kIdPskKey, m_Values.pskKey);
    dx.MaxChars(kIdPskKey, m_Values.pskKey, kMaxPskKeyChars);
    dx.Text(kIdGroupRekey, m_Values.groupRekeyInterval);
    if (!dx.Saving()) {
        // Carried for the driver library: shown, never taken back, so their
        // bytes return exactly as they came.
        std::string port = std::to_string(m_Values.radiusPort);
        std::string server = Ipv4Text(m_Values.radiusServerIp);
        std::string radiusKey = m_Values.radiusKey;
        dx.Text(kIdRadiusPort, port);
        dx.Text(kIdRadiusServer, server);
        dx.Text(kIdRadiusKey, radiusKey);
    }
    // ExchangeDefaultKey returns at once if an earlier field has already failed.
    ExchangeDefaultKey(dx);
    for (int key = 0; key < 4; ++key) {
        int& format = m_Values.wepKeyFormat[key];
        dx.ComboIndex(KeyFormatId(key), format);
        dx.Text(WepKeyId(key), m_Values.wepKey[key]);
        // The limit follows the format exchanged just before it, so a switch to ASCII or hex
        // counts in the same pass.
        dx.MaxChars(WepKeyId(key), m_Values.wepKey[key],
                    format == kWepKeyAscii ? kMaxAsciiWepKeyChars : kMaxHexWepKeyChars);
    }
}

// Routes selection changes and clicks to their handlers; anything not matched, OK and Cancel
// included, goes on to Dialog::OnCommand.
void CAuthSecuDlg::OnCommand(int controlId, Notification code) {
    if (code == Notification::SelChange) {
        if (controlId == kIdAuthType) return OnSelchangeAuthType();
        if (controlId == kIdEncryType) return OnSelchangeEncryType();
        for (int key = 0; key < 4; ++key) {
            if (controlId == KeyFormatId(key)) return OnSelchangeKeyFormat(key);
        }
    }
    if (code == Notification::Clicked) {
        if (controlId == kIdGroupRekeyUnit) return OnGroupRekeyUnit();
        if (controlId == kIdShowPassword) return OnShowPassword();
        for (int key = 0; key < 4; ++key) {
            if (controlId == KeyButtonId(key)) return OnKeyButton(key);
        }
    }
    Dialog::OnCommand(controlId, code);
}

void CAuthSecuDlg::ExchangeDefaultKey(DataExchange& dx) {
    if (dx.Failed()) return;
    for (int key = 0; key < 4; ++key) {
        Control& button = Item(KeyButtonId(key));
        if (!dx.Saving()) {
            button.SetCheck(key == m_Values.defaultKeyIndex ? 1 : 0);
        } else if (button.Check() == 1) {
            m_Values.defaultKeyIndex = key;
        }
    }
}

void CAuthSecuDlg::OnKeyButton(int key) {
    // The buttons are in separate groups, so checking one does not clear the others; this loop
    // does it.
    for (int other = 0; other < 4; ++other) Item(KeyButtonId(other)).SetCheck(other == key ? 1 : 0);
    UpdateData(true);  // the default key
}

void CAuthSecuDlg::OnSelchangeAuthType() {
    // A bad rekey text stops here before any value is taken, which leaves the encryption list and
    // the enabled controls as they were; OnOK later finds the mismatch.
    if (!CheckGroupRekey() || !UpdateData(true)) return;
    FillEncryptionList(m_Values.authenMode);
    Control& list = Item(kIdEncryType);
    const int found = FindComboItemByData(list, m_Values.encryStatus);
    // The old encryption code stays selected if the new list still has it; otherwise item 0 is
    // selected and taken by the call below.
    list.Select(found != kNoItem ? found : 0);
    OnSelchangeEncryType();
}

void CAuthSecuDlg::OnSelchangeEncryType() {
    // The values are taken again, so encryStatus reflects the reselection made by
    // OnSelchangeAuthType.
    if (!CheckGroupRekey() || !UpdateData(true)) return;
    EnableControls(EnabledControlsFor(m_Values.authenMode, m_Values.encryStatus));
    // All four keys are redone so that each filter and limit matches the format just taken.
    for (int key = 0; key < 4; ++key) ApplyKeyFormat(key);
    m_ControlsMadeFor = Combination{m_Values.authenMode, m_Values.encryStatus};
}

void CAuthSecuDlg::OnSelchangeKeyFormat(int key) {
    // Taking the values may refuse a key too long for its new format; the
    // format applies all the same, so the user can shorten the key.
    UpdateData(true);
    // The format is read from the list directly because a refused exchange may stop before it. No
    // selection, a negative index, becomes format 0.
    m_Values.wepKeyFormat[key] = std::max(Item(KeyFormatId(key)).Selection(), 0);
    ApplyKeyFormat(key);
}

void CAuthSecuDlg::ApplyKeyFormat(int key) {
    const bool ascii = m_Values.wepKeyFormat[key] == kWepKeyAscii;
    m_WepKeyEdit[key].SetFilterMask(ascii ? kSmartEditAll : kSmartEditHex);
    // ASCII keys accept any character up to kMaxAsciiWepKeyChars; hex keys accept only hex digits
    // up to kMaxHexWepKeyChars.
    Item(WepKeyId(key)).SetLimitText(ascii ? kMaxAsciiWepKeyChars : kMaxHexWepKeyChars);
}

void CAuthSecuDlg::EnableControls(const SecurityControlStates& states) {
    Item(kIdPskKey).Enable(states.pskKey);
    Item(kIdGroupRekey).Enable(states.groupRekey);
    Item(kIdGroupRekeyUnit).Enable(states.groupRekey);
    for (int id : kWepControlIds) Item(id).Enable(states.wepKeys);
    for (int id : kRadiusControlIds) Item(id).Enable(states.radius);
}

void CAuthSecuDlg::OnGroupRekeyUnit() {
    m_Values.groupRekeyUnit = ToggledGroupRekeyUnit(m_Values.groupRekeyUnit);
    ShowUnitCaption();
}

void CAuthSecuDlg::OnShowPassword() {
    // A mask of 0 shows plain text, so a checked box means the keys are shown.
    const char32_t mask = Item(kIdShowPassword).Check() == 1 ? 0 : U'*';
    for (int id : {kIdWepKey1, kIdWepKey2, kIdWepKey3, kIdWepKey4, kIdPskKey}) {
        Control& edit = Item(id);
        const bool enabled = edit.IsEnabled();
        // A disabled edit is enabled only for the mask change and the focus, so disabled keys
        // change their masking too.
        if (!enabled) edit.Enable(true);
        edit.SetPasswordChar(mask);
        edit.SetFocus();
        if (!enabled) edit.Enable(false);
    }
    // The keyboard must not be left on a disabled edit.
    if (!Item(kIdPskKey).IsEnabled()) Item(kIdShowPassword).SetFocus();
}

bool CAuthSecuDlg::CheckGroupRekey() {
    Control& field = Item(kIdGroupRekey);
    // Checked on the control's text, not on m_Values, so the check runs before UpdateData takes
    // anything.
    if (IsGroupRekeyTextValid(field.Text())) return true;
    ShowMessage(m_Ctx.text.IDS_GROUPREKEY_ERR);
    // A disabled field with bad text still blocks, but only the message is shown and focus stays
    // where it was.
    if (field.IsEnabled()) {
        field.SetFocus();
        field.SelectAll();
    }
    return false;
}

bool CAuthSecuDlg::ControlsMatchSelection() const {
    return m_nEncryListMadeFor == m_Values.authenMode &&
           m_ControlsMadeFor == Combination{m_Values.authenMode, m_Values.encryStatus};
}

void CAuthSecuDlg::ShowMessage(const std::string& text) {
    ShowMessageBox(text, m_Ctx.text.IDS_APCONFIGMSG, kMbOk | kMbIconExclamation);
}

void CAuthSecuDlg::OnOK() {
    // Cleared first, so that a refused OK leaves no record from an earlier attempt.
    m_Result = AUTH_SECU_DATA{};
    if (!CheckGroupRekey() || !UpdateData(true)) return;
    if (!ControlsMatchSelection()) {
        // A refused rekey interval left the encryption list or the enabled
        // keys behind the selection: bring them up to date and let the user
        // look before anything is returned.
        OnSelchangeAuthType();
        return;
    }
    // A keyNumber of 0 means the pre-shared key; 1 to 4 are the WEP keys, whose edit index is
    // keyNumber - 1.
    if (const std::optional<KeyFault> fault = FindKeyFault(m_Values)) {
        if (fault->keyNumber == 0) {
            ShowMessage(m_strPskKeyInvalid);
            Item(kIdPskKey).SetFocus();
        } else {
            // The fault's message is filled with the key number; a refused key 2 puts focus on
            // WepKeyId(1).
            ShowMessage(FormatText(m_Ctx.text.*fault->message, {fault->keyNumber}));
            Item(WepKeyId(fault->keyNumber - 1)).SetFocus();
        }
        return;
    }
    TraceOut("[Zelvin] CAuthSecuDlg::OnOK: AuthenMode = %d, EncryStatus = %d\n", m_Values.authenMode,
             m_Values.encryStatus);
    // Rebuilt from the values alone; this is what GetAuthSecuData then returns.
    m_Result = AuthSecuRecordFromValues(m_Values);
    EndDialog(kIdOk);
}

std::optional<AUTH_SECU_DATA> RunAuthSecuDialog(const PageContext& ctx, WindowHandle owner,
                                                const AUTH_SECU_DATA& current) {
    CAuthSecuDlg dialog(ctx, current);
    // Any result other than kIdOk yields no record.
    if (dialog.DoModal(owner) != kIdOk) return std::nullopt;
    return dialog.GetAuthSecuData();
}
