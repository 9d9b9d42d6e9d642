/*
 * Runs the access control page: it builds its dialog layout in code, loads the stored policy and
 * address list when the dialog initializes, and sends button, combo and list notifications through
 * OnCommand to handlers that change the list only in the window. After every change, ApplyEnabling
 * works out the enabling of all controls from the policy, the entry count and whether an in-place
 * edit is open. The in-place editor is a hidden edit with MODIFY and CANCEL buttons that are moved
 * over the double-clicked entry; m_bInPlaceEditing and m_nEditedEntry hold its state until
 * CloseInPlaceEdit. Only APPLY passes the policy and the entries to ApplyAccessControl.
 */
#include "security/access_control_page.h"

#include <cstring>

#include "core/trace.h"
#include "platform/platform.h"
#include "security/access_control_records.h"
#include "security/access_control_store.h"
#include "security/access_control_view.h"
#include "security/mac_address_rules.h"
#include "toolkit/combo_items.h"
#include "toolkit/exchange.h"

using namespace zelvin::tk;

namespace {

// Captions set here are placeholders; SetCaptions replaces them with the language texts after the
// dialog exists. The list and the hidden editor both start at (7, 65).
DialogLayout AccessControlLayout() {
    using P = CAccessControlPage;
    DialogLayout layout;
    layout.SetCaption(uikey::IDS_TAB_ACCESSCONTROL);
    layout.cx = 276;
    layout.cy = 190;
    layout.Add(P::kIdPolicyLabel, ControlKind::Static, "Wireless Client Access Control Policy", 7, 10, 140, 8);
    layout.Add(P::kIdPolicy, ControlKind::DropDownList, "", 150, 8, 119, 60);
    layout.Add(P::kIdAddressLabel, ControlKind::Static, "MAC Address", 7, 32, 60, 8);
    layout.Add(P::kIdAddress, ControlKind::Edit, "", 70, 30, 80, 13);
    layout.Add(P::kIdAdd, ControlKind::Button, "&ADD", 189, 29, 80, 15);
    layout.Add(P::kIdListLabel, ControlKind::Static, "Access Control List -", 7, 54, 175, 8);
    // The in-place editor comes before the list, so it lies above it, and the
    // list leaves it unpainted.
    layout.AddHidden(P::kIdInPlaceEdit, ControlKind::Edit, "", 7, 65, 60, 12);
    layout.AddHidden(P::kIdModify, ControlKind::Button, "MODIFY", 68, 65, 37, 12);
    layout.AddHidden(P::kIdCancelEdit, ControlKind::Button, "CANCEL", 106, 65, 37, 12);
    layout.Add(P::kIdList, ControlKind::ListBox, "", 7, 65, 175, 96, kClipSiblings);
    layout.Add(P::kIdDelete, ControlKind::Button, "&DELETE", 189, 65, 80, 15);
    layout.Add(P::kIdRemoveAll, ControlKind::Button, "&REMOVE ALL", 189, 84, 80, 15);
    layout.Add(P::kIdApply, ControlKind::Button, "A&PPLY", 209, 168, 60, 15);
    return layout;
}

}  // namespace

CAccessControlPage::CAccessControlPage(const PageContext& context)
    : PropertyPage(AccessControlLayout()), m_context(context) {}

bool CAccessControlPage::OnInitDialog() {
    Control& list = Item(kIdList);
    // The list's rows are made half again as tall, truncated to an int: a default of 13 becomes
    // 19.
    list.SetItemHeight(static_cast<int>(list.ItemHeight() * 1.5));
    FillPolicyList();
    ReadStoredState();
    // The combo items and m_nPolicy are in place before the base OnInitDialog runs. Enabling is
    // applied after it, so it reflects the policy the page now shows.
    const bool result = PropertyPage::OnInitDialog();
    ApplyEnabling();

    m_editAddress.Attach(*this, kIdAddress);
    m_editAddress.SetFilterMask(kSmartEditHex);
    m_editInPlace.Attach(*this, kIdInPlaceEdit);
    m_editInPlace.SetFilterMask(kSmartEditHex);
    // Twelve characters is six address bytes written as hex digits with no separators. The hex
    // filter and this limit apply to what the user types.
    Item(kIdAddress).SetLimitText(kMaxAddressChars);
    Item(kIdInPlaceEdit).SetLimitText(kMaxAddressChars);
    SetCaptions();
    return result;
}

void CAccessControlPage::FillPolicyList() {
    Control& policy = Item(kIdPolicy);
    // Each item's data is the policy code, so DoDataExchange maps m_nPolicy to a combo item by
    // data, not by position.
    AddComboItemWithData(policy, m_context.text.IDS_DISABLE, kAccessPolicyDisabled);
    AddComboItemWithData(policy, m_context.text.IDS_ALLOWALL, kAccessPolicyAllow);
    AddComboItemWithData(policy, m_context.text.IDS_REJECTALL, kAccessPolicyReject);
}

void CAccessControlPage::ReadStoredState() {
    const StoredAccessControl stored = LoadAccessControl(m_context.api);
    m_nPolicy = static_cast<int>(stored.policy);
    Control& list = Item(kIdList);
    // Items are appended to whatever the list already holds, so a reload must clear the list
    // first.
    for (const std::string& entry : stored.entries.dashed) list.AddItem(entry);
}

void CAccessControlPage::ReloadStoredState() {
    if (!IsWindowAlive()) return;
    // The editor is closed before the list is cleared, since m_nEditedEntry would otherwise point
    // at a row that no longer exists.
    CloseInPlaceEdit();
    Item(kIdList).ClearItems();
    ReadStoredState();
    // UpdateData(false) pushes the freshly read m_nPolicy into the combo before enabling is
    // recomputed from it.
    UpdateData(false);
    ApplyEnabling();
}

void CAccessControlPage::SetCaptions() {
    const CUISTR& text = m_context.text;
    Item(kIdPolicyLabel).SetText(text.IDS_ACPOLICY);
    Item(kIdListLabel).SetText(text.IDS_ACLIST);
    Item(kIdAddressLabel).SetText(text.IDS_MACADDR);
    Item(kIdAdd).SetText(text.IDS_ADD);
    Item(kIdDelete).SetText(text.IDS_DELETE);
    Item(kIdRemoveAll).SetText(text.IDS_REMOVEALL);
    Item(kIdModify).SetText(text.IDS_MODIFY);
    Item(kIdCancelEdit).SetText(text.IDS_CANCEL);
    Item(kIdApply).SetText(text.IDS_APPLY);
}

void CAccessControlPage::DoDataExchange(DataExchange& dx) {
    dx.ComboData(kIdPolicy, m_nPolicy);
    dx.Text(kIdAddress, m_strMacAddress);
    dx.Text(kIdInPlaceEdit, m_strInPlaceMac);
}

std::vector<std::string> CAccessControlPage::ListEntries() {
    Control& list = Item(kIdList);
    std::vector<std::string> entries;
    // The texts are read from the window, so the result includes additions and edits that have not
    // been applied yet.
    for (int i = 0; i < list.ItemCount(); ++i) entries.push_back(list.ItemText(i));
    return entries;
}

void CAccessControlPage::ApplyEnabling() {
    // MODIFY and CANCEL are not set here; their visibility alone is managed by the in-place editor
    // code.
    const AccessControlEnabling enabling = EnablingFor(m_nPolicy, Item(kIdList).ItemCount(), m_bInPlaceEditing);
    Item(kIdPolicy).Enable(enabling.policy);
    Item(kIdList).Enable(enabling.list);
    Item(kIdAddress).Enable(enabling.address);
    Item(kIdAdd).Enable(enabling.add);
    Item(kIdDelete).Enable(enabling.remove);
    Item(kIdRemoveAll).Enable(enabling.removeAll);
    Item(kIdApply).Enable(enabling.apply);
}

void CAccessControlPage::OnCommand(int controlId, Notification code) {
    if (code == Notification::Clicked) {
        switch (controlId) {
            case kIdAdd: OnAdd(); return;
            case kIdDelete: OnDelete(); return;
            case kIdRemoveAll: OnRemoveAll(); return;
            case kIdModify: OnModify(); return;
            case kIdCancelEdit: CloseInPlaceEdit(); return;
            case kIdApply: WriteConfigToRegistryAndSetOid(); return;
            default: break;
        }
    }
    if (controlId == kIdPolicy && code == Notification::SelChange) {
        OnPolicyChange();
        return;
    }
    if (controlId == kIdList && code == Notification::DoubleClick) {
        OnListDoubleClick();
        return;
    }
    // Anything not handled above, including clicks on other controls, goes to the base page.
    PropertyPage::OnCommand(controlId, code);
}

void CAccessControlPage::OnPolicyChange() {
    UpdateData(true);
    ApplyEnabling();
}

void CAccessControlPage::ShowWarning(const std::string& text) {
    ShowMessageBox(text, m_context.text.IDS_APCONFIGMSG, kMbOk | kMbIconExclamation);
}

bool CAccessControlPage::AcceptNewAddress(const std::string& digits) {
    unsigned char ownAddress[6];
    std::memset(ownAddress, 0, sizeof ownAddress);
    // The adapter's own address is fetched again on every check, once per ADD or MODIFY.
    m_context.api.NVAP_GetMacAddrs(ownAddress);
    // The duplicate check runs against all shown entries, including the one being edited, so
    // MODIFY with unchanged text is refused as a duplicate.
    const AddressFault fault = CheckNewAddress(digits, ownAddress, ListEntries());
    if (fault == AddressFault::None) return true;
    // MessageFor gives a pointer to a CUISTR member, so the warning shown is the current
    // language's text for that rule.
    ShowWarning(m_context.text.*MessageFor(fault));
    return false;
}

void CAccessControlPage::OnAdd() {
    // If the transfer from the controls fails, nothing is added. When an address is added, the
    // field keeps its text.
    if (!UpdateData(true)) return;
    // ADD is disabled at the limit; a command that arrives anyway adds nothing.
    if (Item(kIdList).ItemCount() >= static_cast<int>(kMaxAccessEntries)) return;
    if (!AcceptNewAddress(m_strMacAddress)) return;
    Item(kIdList).AddItem(DashedAddress(m_strMacAddress));
    ApplyEnabling();
}

void CAccessControlPage::OnDelete() {
    Control& list = Item(kIdList);
    const int selected = list.Selection();
    // With no selection nothing is deleted, but enabling is still recomputed.
    if (selected != kNoItem) list.DeleteItem(selected);
    ApplyEnabling();
}

void CAccessControlPage::OnRemoveAll() {
    Item(kIdList).ClearItems();
    ApplyEnabling();
}

Rect CAccessControlPage::EntryRectOnPage(int index) {
    Control& list = Item(kIdList);
    const Rect entry = list.ItemRect(index);
    const Rect window = list.WindowRect();
    // The list's frame is as thick on every side; a vertical scroll bar only
    // narrows the client area on the right.
    const int frame = (window.Height() - list.ClientRect().Height()) / 2;
    // Adding the entry's offset in the list to the list window's corner plus the frame gives a
    // screen point, which is then turned into page coordinates.
    const Point topLeft = ScreenToClient(Point{window.left + frame + entry.left, window.top + frame + entry.top});
    return Rect{topLeft.x, topLeft.y, topLeft.x + entry.Width(), topLeft.y + entry.Height()};
}

void CAccessControlPage::OnListDoubleClick() {
    // Double-clicks are ignored while an edit is open or while the policy is disabled.
    if (m_bInPlaceEditing || m_nPolicy == kAccessPolicyDisabled) return;
    Control& list = Item(kIdList);
    const int selected = list.Selection();
    if (selected == kNoItem) return;

    // The entry is shown without dashes, the form the hex filter and the 12-character limit
    // accept.
    m_strInPlaceMac = UndashedAddress(list.ItemText(selected));
    Item(kIdInPlaceEdit).SetText(m_strInPlaceMac);
    m_bInPlaceEditing = true;
    m_nEditedEntry = selected;
    // Enabling is recomputed before the editor appears, and with m_bInPlaceEditing set every other
    // control is disabled.
    ApplyEnabling();

    const InPlaceEditorPlacement placement = PlaceInPlaceEditor(EntryRectOnPage(selected));
    Item(kIdInPlaceEdit).Move(placement.edit);
    Item(kIdModify).Move(placement.modify);
    Item(kIdCancelEdit).Move(placement.cancel);
    Item(kIdInPlaceEdit).Show(true);
    Item(kIdModify).Show(true);
    Item(kIdCancelEdit).Show(true);
    Item(kIdInPlaceEdit).SetFocus();
    // The list is repainted so that it draws around the editor now shown on top of it.
    list.Redraw();
}

void CAccessControlPage::OnModify() {
    if (!m_bInPlaceEditing) return;
    if (!UpdateData(true)) return;
    if (!AcceptNewAddress(m_strInPlaceMac)) return;

    Control& list = Item(kIdList);
    // Deleting and then inserting at the same index replaces the entry without changing the order
    // of the others.
    list.DeleteItem(m_nEditedEntry);
    list.InsertItem(m_nEditedEntry, DashedAddress(m_strInPlaceMac));
    list.Select(m_nEditedEntry);
    CloseInPlaceEdit();
    UpdateData(false);
}

void CAccessControlPage::CloseInPlaceEdit() {
    // This does nothing when no edit is open, so reload, leaving the page and the sheet's cancel
    // can all call it.
    if (!m_bInPlaceEditing) return;
    m_strInPlaceMac.clear();
    Item(kIdInPlaceEdit).SetText("");
    Item(kIdInPlaceEdit).Show(false);
    Item(kIdModify).Show(false);
    Item(kIdCancelEdit).Show(false);
    m_bInPlaceEditing = false;
    m_nEditedEntry = -1;
    ApplyEnabling();
    // The focus was in the editor, which is gone: give it to the list again.
    Item(kIdList).SetFocus();
    Item(kIdList).Redraw();
}

bool CAccessControlPage::OnKillActive() {
    // Leaving the page drops an unconfirmed in-place edit, so the list holds only confirmed
    // entries.
    CloseInPlaceEdit();
    return PropertyPage::OnKillActive();
}

void CAccessControlPage::OnReset() { CloseInPlaceEdit(); }

void CAccessControlPage::WriteConfigToRegistryAndSetOid() {
    if (!UpdateData(true)) return;
    const std::vector<std::string> entries = ListEntries();
    // An allow or reject policy with no entries is not written as it stands.
    if (m_nPolicy != kAccessPolicyDisabled && entries.empty()) {
        const int shown = ShowMessageBox(m_context.text.IDS_NOACLIST, m_context.text.IDS_APCONFIGMSG,
                                         kMbOk | kMbIconExclamation);
        // A result of 0 means the message box never came up. The last error is traced and nothing
        // is written, so the policy stays as selected.
        if (shown == 0) {
            TraceOut("[Zelvin] CAccessControlPage::WriteConfigToRegistryAndSetOid return function, error code = %d \n",
                     static_cast<int>(zelvin::CurrentPlatform().LastErrorCode()));
            return;
        }
        // The policy is switched to disabled and shown in the combo. The entries written below are
        // the empty set read before the message.
        m_nPolicy = kAccessPolicyDisabled;
        UpdateData(false);
        Item(kIdList).ClearItems();
        ApplyEnabling();
    }
    // The policy code and the entries as shown are handed over together. A disabled policy still
    // passes the list, so the list is kept.
    ApplyAccessControl(m_context.api, static_cast<unsigned>(m_nPolicy), entries);
}
