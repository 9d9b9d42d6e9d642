#include "ui/sheet/sheet_pages.h"

#include "monitor/event_log_page.h"
#include "monitor/event_store.h"
#include "ui/sheet/placeholder_page.h"

using zelvin::tk::PropertyPage;

namespace {

template <class Page>
std::unique_ptr<PropertyPage> Make(const PageContext& context) {
    return std::make_unique<Page>(context);
}

// A page whose own work has not landed yet: its tab caption and nothing else.
template <std::string CUISTR::*Caption>
std::unique_ptr<PropertyPage> Placeholder(const PageContext& context) {
    return std::make_unique<CPlaceholderPage>(context.text.*Caption);
}

constexpr SheetPageEntry kPages[] = {
    {"about", &Placeholder<&CUISTR::IDS_TAB_ABOUT>, &CUISTR::IDS_TAB_ABOUT, 6, false},
    {"config", &Placeholder<&CUISTR::IDS_TAB_CONFIG>, &CUISTR::IDS_TAB_CONFIG, 1, false},
    {"access_control", &Placeholder<&CUISTR::IDS_TAB_ACCESSCONTROL>, &CUISTR::IDS_TAB_ACCESSCONTROL, 2, false},
    {"stations", &Placeholder<&CUISTR::IDS_TAB_MACTABLE>, &CUISTR::IDS_TAB_MACTABLE, 3, false},
    {"event_log", &Make<CEventLogPage>, &CUISTR::IDS_TAB_EVENTLOG, 4, false},
    {"statistics", &Placeholder<&CUISTR::IDS_TAB_STATISTICS>, &CUISTR::IDS_TAB_STATISTICS, 5, false},
    {"block_ack", &Placeholder<&CUISTR::IDS_TAB_BLOCK_ACK>, &CUISTR::IDS_TAB_BLOCK_ACK, 7, true},
};

}  // namespace

std::span<const SheetPageEntry> SheetPages() { return kPages; }

PageContext ProcessPageContext() {
    return PageContext{NVAPAPI, g_UIStr, G_EventLogArray, G_nEventLogShown, {}};
}
