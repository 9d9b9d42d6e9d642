#include "ui/sheet/sheet_pages.h"

#include "aggregation/block_ack_page.h"
#include "config/config_page.h"
#include "config/share_dialog.h"
#include "monitor/about_page.h"
#include "monitor/event_log_page.h"
#include "monitor/event_store.h"
#include "monitor/mac_table_page.h"
#include "monitor/statistic_page.h"
#include "security/access_control_page.h"
#include "security/access_control_view.h"
#include "security/auth_secu_dlg.h"
#include "security/station_block.h"
#include "ui/backup/backup_runner.h"
#include "ui/backup/diagnostics_save.h"
#include "ui/sheet/placeholder_page.h"

using zelvin::tk::PropertyPage;

namespace {

template <class Page>
std::unique_ptr<PropertyPage> Make(const PageContext& context) {
    return std::make_unique<Page>(context);
}

// The configuration page reaches the security dialog, which sits above it,
// through the runner the sheet hands it.
std::unique_ptr<PropertyPage> MakeConfigPage(const PageContext& context) {
    // After an import the page shows the stored settings again; the runner is
    // made before the page, so it reaches the page through this slot.
    auto page = std::make_shared<CConfigPage*>(nullptr);
    auto made = std::make_unique<CConfigPage>(
        context,
        [context](zelvin::tk::WindowHandle owner, const AUTH_SECU_DATA& current) {
            return RunAuthSecuDialog(context, owner, current);
        },
        [context](zelvin::tk::WindowHandle owner) { RunShareDialog(context, owner); },
        [context, page](zelvin::tk::WindowHandle owner) {
            RunBackupMenu(context, owner, [&context, page] {
                if (*page) (*page)->OnButtonCancel();
                if (context.storedSettingsReplaced) context.storedSettingsReplaced();
            });
        });
    *page = made.get();
    return made;
}

// The About page's SAVE DIAGNOSTICS reads every subsystem, so the sheet hands
// it the runner.
std::unique_ptr<PropertyPage> MakeAboutPage(const PageContext& context) {
    return std::make_unique<CAboutPage>(context, SystemFsRedirection(), [context](zelvin::tk::WindowHandle owner) {
        SaveDiagnostics(context, owner, DiagnosticsOptions{SystemNowFileTime(), SystemFsRedirection()});
    });
}

// A page whose own work has not landed yet: its tab caption and nothing else.
// Whatever the page holds of the access control gives way to the store.
void ShowStoredAccessControl(const std::function<PropertyPage*(std::string_view name)>& pageNamed) {
    if (auto* accessControl = dynamic_cast<CAccessControlPage*>(pageNamed("access_control"))) {
        accessControl->ReloadStoredState();
    }
}

template <std::string CUISTR::*Caption>
std::unique_ptr<PropertyPage> Placeholder(const PageContext& context) {
    return std::make_unique<CPlaceholderPage>(context.text.*Caption);
}

constexpr SheetPageEntry kPages[] = {
    {"about", &MakeAboutPage, &CUISTR::IDS_TAB_ABOUT, 6, false},
    {"config", &MakeConfigPage, &CUISTR::IDS_TAB_CONFIG, 1, false},
    {"access_control", &Make<CAccessControlPage>, &CUISTR::IDS_TAB_ACCESSCONTROL, 2, false},
    {"stations", &Make<CMacTablePage>, &CUISTR::IDS_TAB_MACTABLE, 3, false},
    {"event_log", &Make<CEventLogPage>, &CUISTR::IDS_TAB_EVENTLOG, 4, false},
    {"statistics", &Make<CStatisticPage>, &CUISTR::IDS_TAB_STATISTICS, 5, false},
    {"block_ack", &Make<CBlockAck>, &CUISTR::IDS_TAB_BLOCK_ACK, 7, true},
};

}  // namespace

std::span<const SheetPageEntry> SheetPages() { return kPages; }

PageContext ProcessPageContext() {
    return PageContext{NVAPAPI, g_UIStr, G_EventLogArray, G_nEventLogShown, {}};
}

std::function<std::string(const std::array<unsigned char, 6>&)> MakeStationBlocker(
    const PageContext& context, std::function<PropertyPage*(std::string_view name)> pageNamed) {
    return [api = &context.api, text = &context.text, pageNamed = std::move(pageNamed)](
               const std::array<unsigned char, 6>& station) -> std::string {
        const BlockOutcome outcome = BlockStation(*api, station);
        if (outcome != BlockOutcome::Blocked) return text->*MessageFor(outcome);
        ShowStoredAccessControl(pageNamed);
        return {};
    };
}

std::function<void()> MakeImportFollower(std::function<PropertyPage*(std::string_view name)> pageNamed) {
    return [pageNamed = std::move(pageNamed)] { ShowStoredAccessControl(pageNamed); };
}
