// A settings file a user picked for IMPORT, any bytes: parsing names a line
// inside the file for every fault, and whatever parses into settings renders
// back to a file that parses into the same settings.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "ui/backup/settings_backup.h"
#include "ui/backup/settings_file.h"

namespace {

int LineCount(std::string_view text) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

// The file a snapshot exports to without its secrets, parsed back.
std::optional<SettingsSnapshot> ExportedAndReadBack(const SettingsSnapshot& snapshot, std::string& exported) {
    const std::optional<std::string> text = ExportSettingsText(snapshot, std::nullopt);
    FUZZ_CHECK(text.has_value());
    exported = *text;
    const ParseOutcome parsed = ParseSettingsText(exported);
    FUZZ_CHECK(parsed.file.has_value());
    const SnapshotOutcome again = SnapshotFromEntries(parsed.file->entries);
    FUZZ_CHECK(again.snapshot.has_value());
    return again.snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParseOutcome parsed = ParseSettingsText(text);
    if (!parsed.file) {
        FUZZ_CHECK(parsed.fault.line >= 0 && parsed.fault.line <= LineCount(text));
        return 0;
    }
    SecretsFromEntries(parsed.file->secretEntries);
    const SnapshotOutcome snapshot = SnapshotFromEntries(parsed.file->entries);
    if (!snapshot.snapshot) {
        FUZZ_CHECK(snapshot.fault.line >= 0 && snapshot.fault.line <= LineCount(text));
        return 0;
    }
    std::string first;
    std::string second;
    const std::optional<SettingsSnapshot> once = ExportedAndReadBack(*snapshot.snapshot, first);
    ExportedAndReadBack(*once, second);
    FUZZ_CHECK(first == second);
    return 0;
}
