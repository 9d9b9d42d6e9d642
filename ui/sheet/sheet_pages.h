// The pages of the configuration sheet: which classes it owns, in the order
// it constructs them, with their tab places and caption keys. A new page joins
// the sheet with one entry in sheet_pages.cpp.
#pragma once

#include <memory>
#include <span>
#include <string>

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
