/*
 * Builds the configuration sheet from the page list and keeps each page owned in m_pages next to
 * its list entry. The constructor first points the context's station blocking and import follow-up
 * at this sheet's own pages, found by name. It then makes every page from that context and adds
 * all but the block-ack page, ordered by tab. OnInitDialog shows Help only when the help file
 * exists and captions the tabs. UpdateBlockAckPage later adds or removes the block-ack page, and
 * the Help handlers open the file through the platform shell unless a viewer is already open.
 */
#include "ui/sheet/nv_prop_sheet.h"

#include <algorithm>

#include "core/nvap_binding.h"
#include "platform/platform.h"
#include "toolkit/window_ops.h"
#include "ui/sheet/nv_prop_sheet_help.h"

using namespace zelvin::tk;

CNvPropSheet::CNvPropSheet(std::string caption, WindowHandle parent, const PageContext& context, int firstPage)
    : PropertySheet(std::move(caption), firstPage), m_hParent(parent), m_context(context) {
    // The pages get a context whose blocking and import reach across them.
    m_context.blockStation = MakeStationBlocker(m_context, [this](std::string_view name) { return PageNamed(name); });
    m_context.storedSettingsReplaced = MakeImportFollower([this](std::string_view name) { return PageNamed(name); });
    // m_pages keeps the page list's order and owns every page, the block-ack page included, even
    // while it is not added.
    for (const SheetPageEntry& entry : SheetPages()) m_pages.push_back({&entry, entry.make(m_context)});
    std::vector<const OwnedPage*> tabOrder;
    for (const OwnedPage& owned : m_pages) {
        if (!owned.entry->blockAckPage) tabOrder.push_back(&owned);
    }
    // stable_sort keeps the page-list order among pages with equal tab values.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const OwnedPage* a, const OwnedPage* b) { return a->entry->tab < b->entry->tab; });
    for (const OwnedPage* owned : tabOrder) AddPage(*owned->page);
}

// The window goes before the pages it shows.
CNvPropSheet::~CNvPropSheet() { DestroyWindow(); }

bool CNvPropSheet::Create() { return PropertySheet::Create(m_hParent); }

bool CNvPropSheet::OnInitDialog() {
    const bool result = PropertySheet::OnInitDialog();
    Control& help = Button(kSheetHelp);
    // Help shows only when the help file exists; the check runs once, when the dialog initialises.
    help.Show(m_context.api.NVAP_IsFileExist(GetHelpFilePath().c_str()) != 0);
    help.Enable(true);
    SetTabTitles();
    return result;
}

std::string CNvPropSheet::GetHelpFilePath() const {
    zelvin::Platform& platform = zelvin::CurrentPlatform();
    const int winOs = m_context.api.NVAP_GetWinOS();
    // The language matters only on systems that may get the Chinese file.
    const uint16_t language = winOs < 10 ? platform.SystemDefaultLanguage() : 0;
    return HelpFilePathFor(platform.ExecutablePath(), winOs, language);
}

// Matches each shown page by address against the owned pages; any page not found there keeps its
// caption.
void CNvPropSheet::SetTabTitles() {
    for (int index = 0; index < PageCount(); ++index) {
        for (const OwnedPage& owned : m_pages) {
            // tabCaption is a pointer to a CUISTR member, so the caption follows the loaded text
            // table.
            if (owned.page.get() == &Page(index)) SetTabText(index, m_context.text.*owned.entry->tabCaption);
        }
    }
}

PropertyPage* CNvPropSheet::BlockAckPage() const {
    for (const OwnedPage& owned : m_pages) {
        if (owned.entry->blockAckPage) return owned.page.get();
    }
    return nullptr;
}

PropertyPage* CNvPropSheet::PageNamed(std::string_view name) const {
    for (const OwnedPage& owned : m_pages) {
        if (name == owned.entry->name) return owned.page.get();
    }
    return nullptr;
}

bool CNvPropSheet::IsPageActive(std::string_view name) const {
    const PropertyPage* page = PageNamed(name);
    return page != nullptr && IsWindowAlive() && ActivePage() == page;
}

bool CNvPropSheet::HasBlockAckPage() const {
    const PropertyPage* page = BlockAckPage();
    // The page can exist without being shown; a non-negative index means it is currently added to
    // the sheet.
    return page != nullptr && PageIndex(*page) >= 0;
}

void CNvPropSheet::UpdateBlockAckPage() {
    PropertyPage* page = BlockAckPage();
    if (page == nullptr) return;
    // The page is wanted only when the adapter reports 802.11n support and the program's
    // page11nSetting is on.
    const bool wanted = m_context.api.NVAP_Is80211NSupport() != 0 && m_context.api.m_Settings.page11nSetting;
    if (wanted) {
        // Nothing is added to a sheet with no pages, and HasBlockAckPage prevents a second copy.
        if (PageCount() > 0 && !HasBlockAckPage()) AddPage(*page);
    } else if (HasBlockAckPage()) {
        RemovePage(*page);
    }
}

void CNvPropSheet::OnHelpButton() {
    // Returns without opening anything while a window with any known help viewer title exists, so
    // repeated clicks do not start more viewers.
    for (const char* title : kHelpViewerTitles) {
        if (FindTopLevelWindow(title)) return;
    }
    // An empty text would match any untitled window and block help for good.
    const std::string& helpTitle = m_context.text.IDS_APCONFIG_HELP;
    if (!helpTitle.empty() && FindTopLevelWindow(helpTitle)) return;
    OpenHelpFile(GetHelpFilePath());
}

bool CNvPropSheet::OnHelpRequest() {
    const std::string path = GetHelpFilePath();
    // Opens the file only if it exists and no window is titled with its path; the request counts
    // as handled either way.
    if (m_context.api.NVAP_IsFileExist(path.c_str()) != 0 && !FindTopLevelWindow(path)) OpenHelpFile(path);
    return true;
}

void CNvPropSheet::OpenHelpFile(const std::string& path) {
    zelvin::CurrentPlatform().ShellOpen(path, Handle());
}

void CNvPropSheet::BringToForeground() {
    // Calls before Create or after the window is gone do nothing.
    if (IsWindowAlive()) zelvin::tk::BringToForeground(Handle());
}

void CNvPropSheet::SetSmallIcon(IconHandle icon) {
    if (IsWindowAlive()) zelvin::tk::SetSmallIcon(Handle(), icon);
}

Rect CNvPropSheet::HelpButtonRect() { return Button(kSheetHelp).WindowRect(); }
