// What the configuration page's Back Up button runs: a menu of export and
// import, the file dialog, the password, and for an import the list of
// changes to confirm before anything is written.
#pragma once

#include <functional>

#include "toolkit/types.h"
#include "ui/page_context.h"

inline constexpr int kBackupMenuExport = 1;
inline constexpr int kBackupMenuImport = 2;

// Shows the menu over `owner` and runs the chosen command. `onImported` runs
// after an import has written the settings (the pages reread them).
void RunBackupMenu(const PageContext& context, zelvin::tk::WindowHandle owner,
                   const std::function<void()>& onImported = {});

// The two commands on their own.
void ExportSettings(const PageContext& context, zelvin::tk::WindowHandle owner);
// True when the settings were written.
bool ImportSettings(const PageContext& context, zelvin::tk::WindowHandle owner);
