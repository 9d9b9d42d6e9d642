// The rules an imported file must pass, the same that the configuration
// page, the security dialog and the access control page apply to what the
// user enters, with the adapter's own answers (802.11n, channels, address).
#pragma once

#include <optional>
#include <string>

#include "ui/backup/settings_file.h"

class CNvApApi;
class CUISTR;

// The first rule the snapshot breaks, with the line of the entry it names;
// nothing when every rule passes. Addresses are put into their dashed form.
// The snapshot's record holds the secrets the import would write.
std::optional<SettingsFault> CheckSettings(CNvApApi& api, SettingsSnapshot& snapshot, const BackupEntries& entries,
                                           int secretsLine);

// The message for a fault, in the user's language.
std::string DescribeFault(const SettingsFault& fault, const CUISTR& text);
