// The screens that the screenshot and layout test opens in every shipped
// language: each state of a sheet page worth a picture, and every dialog.
// A page state or a dialog joins that test with one entry in screen_list.cpp:
//
//   {.name = "config_5g", .scenario = "supports_5ghz = 1\n", .prepare = &Store5GConfig, .page = "config"},
//   {.name = "security_wpa2", .runDialog = &RunSecurityDialog},
//
// Every page of SheetPages() needs at least one entry; the test says which
// one is missing.
#pragma once

#include <span>

#include "toolkit/property_sheet.h"
#include "toolkit/types.h"
#include "ui/page_context.h"

struct ScreenEntry {
    // The picture's name, "<name>.<language>.png": lower case and underscores.
    const char* name;
    // Lines of the simulated adapter's scenario file while the screen is open
    // ("supports_11n = 0\nmodel = 2\n"); empty keeps the adapter's defaults.
    const char* scenario = "";
    // Runs first, on a fresh store of the simulated adapter: settings, stored
    // configuration, event store.
    void (*prepare)(const PageContext& context) = nullptr;
    // A sheet page: the name of its entry in SheetPages(), and what happens
    // on it once it shows (optional; false when the page is not what the
    // entry expects).
    const char* page = nullptr;
    bool (*onPage)(zelvin::tk::PropertyPage& page, const PageContext& context) = nullptr;
    // A dialog: runs it modally over `owner` and returns when it ends. The
    // test photographs and checks it from the dialog's own message loop and
    // then closes it as Escape would.
    void (*runDialog)(const PageContext& context, zelvin::tk::WindowHandle owner) = nullptr;
};

std::span<const ScreenEntry> Screens();
