// Export and import of the settings as whole operations, without windows:
// the file's text from the stored settings, and from a file's text the
// checked settings, what they change, and their write through the same
// driver calls as the pages' APPLY.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/backup/settings_file.h"
#include "ui/backup/settings_secrets.h"

class CNvApApi;

// The file's text. With a password the secrets are sealed into it; without
// one (the user left them out) the file has no [Secrets] section. Nothing
// when the secrets cannot be sealed.
std::optional<std::string> ExportSettingsText(const SettingsSnapshot& snapshot,
                                              const std::optional<std::string>& password,
                                              std::uint32_t iterations = kDefaultKdfIterations);

// Asks the user for the file's password; nothing when the user cancels.
using PasswordPrompt = std::function<std::optional<std::string>()>;

struct ImportPlan {
    SettingsSnapshot snapshot;  // what the import writes, secrets included
    bool secretsFromFile = false;
};
struct ImportOutcome {
    std::optional<ImportPlan> plan;
    std::optional<SettingsFault> fault;  // neither: the user cancelled the password
};
// Parses and checks the text against the adapter. The password is asked
// only when the file holds secrets, and only once the rest has parsed;
// without secrets in the file the current ones (from `current`) are kept.
ImportOutcome ReadSettingsForImport(CNvApApi& api, std::string_view text, const SettingsSnapshot& current,
                                    const PasswordPrompt& askPassword);

// One line of the confirmation: an entry whose value the import changes.
struct SettingChange {
    std::string name;  // "Section.Name"
    std::string before;
    std::string after;
    bool secret = false;  // shown only as changed
    bool operator==(const SettingChange&) const = default;
};
std::vector<SettingChange> DiffSettings(const SettingsSnapshot& current, const SettingsSnapshot& imported);

// Writes the snapshot as the pages' APPLY do: the configuration record and its
// companion (NVAP_WriteandSetConfigData), the access control (policy, list,
// record) and, when the snapshot has one and the adapter has 802.11n, the
// block-ack capability.
void ApplySettings(CNvApApi& api, const SettingsSnapshot& snapshot);

// The record APPLY would write for the snapshot.
AP_CONFIG_DATA RecordForSnapshot(CNvApApi& api, const SettingsSnapshot& snapshot);
