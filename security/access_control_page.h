// The configuration sheet's access control page: the policy (disabled, allow
// the listed stations, reject them) and a list of up to 32 station addresses.
// The stored policy and list are read when the page is created; entries are
// added, deleted, cleared and edited in place on the page; nothing reaches
// the driver until the page's own APPLY button.
#pragma once

#include <string>
#include <vector>

#include "toolkit/property_sheet.h"
#include "ui/page_context.h"
#include "ui/smart_edit.h"

class CAccessControlPage : public zelvin::tk::PropertyPage {
public:
    enum : int {
        kIdPolicyLabel = 1001,
        kIdPolicy,
        kIdAddressLabel,
        kIdAddress,
        kIdAdd,
        kIdListLabel,
        kIdList,
        kIdDelete,
        kIdRemoveAll,
        kIdApply,
        kIdInPlaceEdit,
        kIdModify,
        kIdCancelEdit,
    };
    static constexpr int kMaxAddressChars = 12;

    explicit CAccessControlPage(const PageContext& context);

    // APPLY: stores the policy and the list and hands the running driver its
    // access-control record. An allow or reject policy with an empty list is
    // written as disabled, after telling the user.
    void WriteConfigToRegistryAndSetOid();

    // Shows the stored policy and list again, after something other than this
    // page has written them (a station blocked from the station list). An
    // open in-place edit is closed first; edits not yet applied give way to
    // the store. Before the window exists there is nothing to do: it reads
    // the store when it is made.
    void ReloadStoredState();

    bool IsInPlaceEditOpen() const { return m_bInPlaceEditing; }
    // The list's entries as shown, in order.
    std::vector<std::string> ListEntries();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(zelvin::tk::DataExchange& dx) override;
    void OnCommand(int controlId, zelvin::tk::Notification code) override;
    bool OnKillActive() override;
    void OnReset() override;

private:
    void FillPolicyList();
    void ReadStoredState();
    void SetCaptions();
    void ApplyEnabling();

    void OnPolicyChange();
    void OnAdd();
    void OnDelete();
    void OnRemoveAll();
    void OnListDoubleClick();
    void OnModify();
    void CloseInPlaceEdit();

    // Checks an address against the rules; shows the reason and returns
    // false when one fails.
    bool AcceptNewAddress(const std::string& digits);
    void ShowWarning(const std::string& text);
    // The entry's rectangle in the page's client coordinates.
    zelvin::tk::Rect EntryRectOnPage(int index);

    PageContext m_context;
    int m_nPolicy = 0;
    std::string m_strMacAddress;
    std::string m_strInPlaceMac;
    bool m_bInPlaceEditing = false;
    int m_nEditedEntry = -1;
    CSmartEdit m_editAddress;
    CSmartEdit m_editInPlace;
};
