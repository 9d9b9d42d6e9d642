// The diagnostics report: one text a user can send when asking for help.
// It gathers the versions of the program's files, the operating-system
// generation, what the adapter says of itself (model, bands, regions and
// their channels), the stored configuration and access list without any key,
// the block-ack capability, the program settings, the event log as its page
// shows it and the newest trace lines, each under its own heading.
//
// The report never carries the passphrase, a WEP key or the RADIUS key: the
// configuration is rendered without them, and as a last guard every stored
// secret found anywhere in the text (a trace line, an SSID that repeats the
// passphrase) is replaced by asterisks before the text leaves the builder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/about_info.h"
#include "ui/page_context.h"

// What the report is stamped with and how the driver file is reached.
struct DiagnosticsOptions {
    std::uint64_t nowFileTime = 0;  // UTC, 100-ns intervals since 1601
    FsRedirection redirection = SystemFsRedirection();
};

// The report as UTF-8 with Windows line ends ("\r\n"), without a byte-order
// mark (DiagnosticsFileBytes adds it).
std::string BuildDiagnosticsReport(const PageContext& context, const DiagnosticsOptions& options);

// What is written to the file: the UTF-8 byte-order mark, then the report.
// With the mark every Notepad opens the file as UTF-8, SSIDs and the
// Chinese event texts included; without it older ones guess the system's
// code page.
std::string DiagnosticsFileBytes(std::string_view report);

// The stored secrets of a configuration record: the passphrase (by its
// length), the four WEP keys and the RADIUS key, each as its text; empty
// fields left out.
std::vector<std::string> StoredSecrets(const AP_CONFIG_DATA& record);

// `text` with every occurrence of every secret of at least
// kShortestRedactedSecret bytes replaced by asterisks. A shorter one would
// match ordinary words and numbers all over the report.
inline constexpr std::size_t kShortestRedactedSecret = 4;
std::string RedactSecrets(std::string text, const std::vector<std::string>& secrets);
