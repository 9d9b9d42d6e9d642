// The configuration sheet: one modeless property sheet that hosts every
// configuration and monitoring page, captions the tabs from the text table,
// shows a Help button when the help file exists, and adds or removes the
// block-ack page as the adapter and the "11n Setting" switch demand.
//
// How the hidden window drives it:
//   auto sheet = std::make_unique<CNvPropSheet>(g_UIStr.IDS_NORVANE_CONFIG_TITLE, hiddenWindow,
//                                                ProcessPageContext());
//   sheet->SetHeaderIcon(lostIcon);          // optional, before Create
//   sheet->Create();                          // modeless, first page active
//   sheet->IsWindowAlive(); sheet->DestroyWindow(); sheet->BringToForeground();
//   sheet->WindowRect(); sheet->HelpButtonRect(); sheet->Move(rect);
//   sheet->SetSmallIcon(icon);                // on each tray state change
//   sheet->UpdateBlockAckPage();              // on each watchdog tick while alive
// Reset the context's eventLogShown before creating a new sheet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/property_sheet.h"
#include "ui/page_context.h"
#include "ui/sheet/sheet_pages.h"

class CNvPropSheet : public zelvin::tk::PropertySheet {
public:
    // The pages of SheetPages() are made from `context`, in its order; all but
    // the block-ack page are added in tab order.
    CNvPropSheet(std::string caption, zelvin::tk::WindowHandle parent, const PageContext& context,
                 int firstPage = 0);
    ~CNvPropSheet() override;

    // Creates the modeless window over the parent given at construction.
    bool Create();

    // Full path of the help file in the executable's folder.
    std::string GetHelpFilePath() const;
    // Captions every page of ours from the text table; other pages keep theirs.
    void SetTabTitles();
    // Appends the block-ack page on an 802.11n adapter with "11n Setting" on,
    // removes it otherwise; never adds it twice.
    void UpdateBlockAckPage();
    bool HasBlockAckPage() const;
    // The page made from the entry of that name; nullptr when there is none.
    zelvin::tk::PropertyPage* PageNamed(std::string_view name) const;
    // Whether the page of that name is the one in front of an open sheet.
    bool IsPageActive(std::string_view name) const;

    void BringToForeground();
    void SetSmallIcon(zelvin::tk::IconHandle icon);
    // Screen rectangle of the Help button, which ends the sheet's button row.
    zelvin::tk::Rect HelpButtonRect();

protected:
    bool OnInitDialog() override;
    void OnHelpButton() override;
    bool OnHelpRequest() override;

private:
    struct OwnedPage {
        const SheetPageEntry* entry;
        std::unique_ptr<zelvin::tk::PropertyPage> page;
    };
    void OpenHelpFile(const std::string& path);
    zelvin::tk::PropertyPage* BlockAckPage() const;

    zelvin::tk::WindowHandle m_hParent;
    PageContext m_context;
    // Made in the page list's order and destroyed with the sheet.
    std::vector<OwnedPage> m_pages;
};
