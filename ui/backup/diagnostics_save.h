// SAVE DIAGNOSTICS: asks where to save the diagnostics report, writes it and
// tells the user where it went or that it could not be written.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/types.h"
#include "ui/backup/diagnostics_report.h"
#include "ui/page_context.h"

// The time now, UTC, in 100-ns intervals since 1601.
std::uint64_t SystemNowFileTime();

// "<base name> YYYY-MM-DD.txt" with the local date of `nowFileTime`;
// "<base name>.txt" when the date cannot be had.
std::string DiagnosticsFileName(const std::string& baseName, std::uint64_t nowFileTime);

// The whole action, owned by `owner`. Cancelling the file dialog writes
// nothing and says nothing.
void SaveDiagnostics(const PageContext& context, zelvin::tk::WindowHandle owner, const DiagnosticsOptions& options);
