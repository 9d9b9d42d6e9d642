// The pages of the configuration sheet: which classes it owns, in the order
// it constructs them, with their tab places and caption keys. A new page joins
// the sheet with one entry in sheet_pages.cpp.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/property_sheet.h"
#include "ui/page_context.h"

struct SheetPageEntry {
    const char* name;  // a short name for pictures and traces
    std::unique_ptr<zelvin::tk::PropertyPage> (*make)(const PageContext& context);
    std::string CUISTR::*tabCaption;
    int tab;             // place among the tabs, from 1
    bool blockAckPage;   // added and removed while the sheet is open
};

// In construction order.
std::span<const SheetPageEntry> SheetPages();

// The program's process-wide objects: NVAPAPI, g_UIStr and the event store.
// The profile request is the program's to fill in.
PageContext ProcessPageContext();

// The station list's "Block this device" on a sheet: the access control is
// written as the access control page's APPLY writes it, and the access
// control page, once its window exists, shows the new store. `pageNamed`
// finds the sheet's pages by their entry's name. The result is the text of
// a refusal, empty once the station is blocked.
std::function<std::string(const std::array<unsigned char, 6>&)> MakeStationBlocker(
    const PageContext& context, std::function<zelvin::tk::PropertyPage*(std::string_view name)> pageNamed);

// After an import on a sheet: the access control page, once its window
// exists, shows the imported policy and list. The configuration page is
// reread by its own runner; the others read the store as they come to front.
std::function<void()> MakeImportFollower(std::function<zelvin::tk::PropertyPage*(std::string_view name)> pageNamed);
