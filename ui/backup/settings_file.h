// The settings backup's model and its text form. The model is everything the
// configuration page, the security dialog, the access control page and the
// block-ack page write: gathered from the library, rendered to a readable
// INI-style text, and parsed back with the line of every entry.
//
//   [Zelvin settings]
//   Version=1
//   [Access Point]  SSID="Guest"  WirelessMode=9  Channel=6 ...
//   [Security]      AuthenticationMode=7  Encryption=6 ...   (no key here)
//   [Access Control] Policy=1  Address1=0A-1B-2C-3D-4E-5F ...
//   [Block Ack]     Aggregation=1  AutoSetUp=1 ...           (802.11n adapters)
//   [Secrets]       the encrypted keys (settings_secrets.h), always last
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ap_config_record.h"
#include "core/nvap_records.h"
#include "ui/uistr.h"

class CNvApApi;

inline constexpr int kSettingsFileVersion = 1;
inline constexpr std::string_view kHeaderSection = "Zelvin settings";
inline constexpr std::string_view kSecretsSection = "Secrets";
// A settings file is a few kilobytes; anything much larger is not one.
inline constexpr std::size_t kMaxSettingsFileBytes = 64 * 1024;

// The keys and the passphrase: what the file never holds in plain text.
struct BackupSecrets {
    std::string pskKey;
    std::string radiusKey;
    std::array<std::string, 4> wepKeys;
    bool operator==(const BackupSecrets&) const = default;
};
BackupSecrets SecretsOf(const AUTH_SECU_DATA& record);
// The secrets into a record: the PSK by its length, the texts zero-filled.
void PutSecrets(const BackupSecrets& secrets, AUTH_SECU_DATA& record);

struct SettingsSnapshot {
    // As the library stores it. lFreq, HT_PhyMode and bAllowBW40 are not
    // read from here: the channel and `ht` / `allow40MHz` stand for them.
    AP_CONFIG_DATA config{};
    int channel = 0;
    int allow40MHz = 0;
    HtPhyModeFields ht;
    unsigned accessPolicy = 0;
    std::vector<std::string> accessList;  // dashed, in list order
    // Only on an 802.11n adapter.
    std::optional<KX_802_11_BA_CAPABILITY> blockAck;
};

// Reads the stored configuration, access control and (on an 802.11n adapter)
// the stored block-ack capability.
SettingsSnapshot GatherSettings(CNvApApi& api);

// One entry of the file: its section, name and value text (quotes and
// escapes already undone), and the line it came from (0 when rendered).
struct BackupEntry {
    std::string section;
    std::string name;
    std::string value;
    int line = 0;
    bool operator==(const BackupEntry&) const = default;
};
using BackupEntries = std::vector<BackupEntry>;

// Every entry of the snapshot but the secrets, in file order.
BackupEntries EntriesOf(const SettingsSnapshot& snapshot);
// The secrets as entries of their own (encrypted as one block).
BackupEntries SecretEntriesOf(const BackupSecrets& secrets);

// Entries as text, sections in the order they first appear; text values are
// quoted with C escapes, everything else as is.
std::string RenderEntries(const BackupEntries& entries);

// The whole file up to, not including, the secrets: the header and every
// entry. Diagnostics show the configuration through this; it never holds a
// key or the passphrase.
std::string RenderSettingsWithoutSecrets(const SettingsSnapshot& snapshot);

// Whether an entry's value is written quoted (texts that may hold anything).
bool IsQuotedEntry(std::string_view section, std::string_view name);

// --- Parsing -------------------------------------------------------------------

// Why a file is refused, with the line to name (0 for the file as a whole).
enum class FaultKind {
    NotSettings,       // no header section with a version
    NewerVersion,      // number: the version found
    BadLine,
    UnknownEntry,      // name
    DuplicateEntry,    // name
    MissingEntry,      // name
    BadValue,          // name
    SsidTooLong,
    TooManyAddresses,
    NoSuchChannel,     // number: the channel
    Needs11n,
    RuleMessage,       // message: a page's or dialog's own message; number: a key number for it
    WrongPassword,
    Tampered,
};
struct SettingsFault {
    FaultKind kind = FaultKind::NotSettings;
    int line = 0;
    std::string name;
    int number = 0;
    std::string CUISTR::*message = nullptr;
};

struct ParsedSettingsFile {
    int version = 0;
    BackupEntries entries;         // every section but the header and the secrets
    BackupEntries secretEntries;   // the [Secrets] section, when there is one
    int secretsLine = 0;            // the line of its header, 0 without one
    // The bytes before the [Secrets] header: what its encryption binds.
    std::string authenticatedText;
};

struct ParseOutcome {
    std::optional<ParsedSettingsFile> file;
    SettingsFault fault;  // when there is no file
};
// Splits the text into entries. The header must come first; [Secrets], when
// present, must be the last section. Comments (";" or "#") and blank lines
// are skipped; an entry outside a section, a line that is neither, an entry
// that appears twice and a quoted value with a bad escape are faults.
ParseOutcome ParseSettingsText(std::string_view text);

// A text value with C escapes in double quotes, and back. UnquoteValue fails
// on a missing quote or an unknown escape.
std::string QuoteValue(std::string_view text);
std::optional<std::string> UnquoteValue(std::string_view quoted);

// --- From entries back to the model --------------------------------------------

struct SnapshotOutcome {
    std::optional<SettingsSnapshot> snapshot;
    SettingsFault fault;  // when there is no snapshot
};
// Every entry's value by its own rule (a number in its range, one of its
// codes, an address, a quoted text); a missing entry of a section that must
// be there is a fault. The block-ack section is optional as a whole. The
// secrets in the snapshot's record stay zero.
SnapshotOutcome SnapshotFromEntries(const BackupEntries& entries);

struct SecretsOutcome {
    std::optional<BackupSecrets> secrets;
    SettingsFault fault;
};
SecretsOutcome SecretsFromEntries(const BackupEntries& entries);

// The line an entry came from, 0 when it is not there.
int LineOf(const BackupEntries& entries, std::string_view section, std::string_view name);
