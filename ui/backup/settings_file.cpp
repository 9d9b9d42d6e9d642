/*
 * Defines the settings file's text format and converts it to and from a SettingsSnapshot. The
 * NumberField tables give each numeric entry its section, name, accessors and allowed range, and
 * they serve both rendering (EntriesOf, RenderEntries) and reading (SnapshotFromEntries), so names
 * and file order are defined once. ParseSettingsText splits the text into entries with 1-based
 * line numbers, keeping the [Secrets] entries apart along with the raw text before that section.
 * SnapshotFromEntries and SecretsFromEntries turn entries into values under per-entry ranges and
 * leave the adapter-dependent rules to settings_check. GatherSettings reads the driver's stored
 * settings into a snapshot.
 */
#include "ui/backup/settings_file.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "aggregation/block_ack_settings.h"
#include "config/country_regions.h"
#include "core/ba_capability_word.h"
#include "core/nvap_binding.h"
#include "core/value_helpers.h"
#include "security/access_control_records.h"
#include "security/access_control_store.h"
#include "security/auth_secu_record.h"

namespace {

constexpr std::string_view kApSection = "Access Point";
constexpr std::string_view kSecuritySection = "Security";
constexpr std::string_view kAccessSection = "Access Control";
constexpr std::string_view kBlockAckSection = "Block Ack";
// Access list entries are named by this prefix and a 1-based number, as in Address1.
constexpr std::string_view kAddressPrefix = "Address";

// --- Value rules ---------------------------------------------------------------

bool Flag(std::uint32_t v) { return v <= 1; }
// Only the four named mode codes pass.
bool WirelessModeCode(std::uint32_t v) { return v == kMode24G || v == kMode5G || v == kMode5GHt || v == kMode24GHt; }
// MCS indexes 0 to 15, 32, or the automatic value.
bool McsValue(std::uint32_t v) { return v <= 15 || v == 32 || v == static_cast<std::uint32_t>(kMcsAuto); }
bool ExtChaValue(std::uint32_t v) { return v == kExtChaNone || v == kExtChaAbove || v == kExtChaBelow; }
// The fixed legacy rates in 500 kb/s, and 0 for automatic.
bool LegacyRateCode(std::uint32_t v) {
    // In 500 kb/s units, so 2 is 1 Mb/s, 11 is 5.5 Mb/s and 108 is 54 Mb/s.
    static constexpr std::uint32_t kCodes[] = {0, 2, 4, 11, 22, 12, 18, 24, 36, 48, 72, 96, 108};
    return std::find(std::begin(kCodes), std::end(kCodes), v) != std::end(kCodes);
}
bool TxPowerIndex(std::uint32_t v) { return v <= 4; }
bool BgProtectionCode(std::uint32_t v) { return v <= 2; }
bool RegionCode(std::uint32_t v) { return v <= static_cast<std::uint32_t>(kCustomRegion); }
bool BeaconPeriod(std::uint32_t v) { return v >= 20 && v <= 1000; }
bool RtsThreshold(std::uint32_t v) { return v <= 2347; }
bool FragThreshold(std::uint32_t v) { return v >= 256 && v <= 2347; }
bool IdleTime(std::uint32_t v) { return v >= 60 && v <= 3600; }
bool ChannelNumber(std::uint32_t v) { return v >= 1 && v <= 255; }
bool AuthCode(std::uint32_t v) { return v == 0 || v == 1 || v == 4 || v == 7 || v == 9; }
bool EncryptionCode(std::uint32_t v) { return v == 0 || v == 1 || v == 4 || v == 6 || v == 8; }
// Up to 67108863, so 67108864 is the first value refused.
bool RekeyInterval(std::uint32_t v) { return v >= 3 && v <= 67108863; }
bool Port(std::uint32_t v) { return v <= 65535; }
bool KeyIndex(std::uint32_t v) { return v <= 3; }
// Policy codes run from 0 to one less than the number of policies.
bool PolicyCode(std::uint32_t v) { return v < kAccessPolicyCount; }
bool AggregationPolicy(std::uint32_t v) { return v == 1 || v == 2; }
bool DensityCode(std::uint32_t v) { return v <= 7; }
// Power-save codes 0, 1 and 3; 2 is refused.
bool PowerSaveMode(std::uint32_t v) { return v == 0 || v == 1 || v == 3; }
bool ByteValue(std::uint32_t v) { return v <= 255; }

// One numeric entry: where it lives in the snapshot and what it may hold.
struct NumberField {
    std::string_view section;
    std::string_view name;
    std::uint32_t (*get)(const SettingsSnapshot&);
    void (*set)(SettingsSnapshot&, std::uint32_t);
    bool (*allowed)(std::uint32_t);
};

// Reads and writes a member of the driver record; set is called only after the rule has passed.
#define CONFIG_FIELD(section, name, member, rule)                                               \
    NumberField {                                                                                \
        section, name, [](const SettingsSnapshot& s) -> std::uint32_t { return s.config.member; }, \
            [](SettingsSnapshot& s, std::uint32_t v) { s.config.member = v; }, rule                \
    }
// For snapshot members outside the record; through decltype the value is cast to the member's own
// type, after the rule has passed.
#define SNAPSHOT_FIELD(section, name, expr, rule)                                                          \
    NumberField {                                                                                          \
        section, name, [](const SettingsSnapshot& s) -> std::uint32_t { return static_cast<std::uint32_t>(s.expr); }, \
            [](SettingsSnapshot& s, std::uint32_t v) { s.expr = static_cast<decltype(s.expr)>(v); }, rule            \
    }
// Dereferences blockAck, so its getter and setter may run only when the optional holds a value,
// which EntriesOf and SnapshotFromEntries ensure.
#define BA_FIELD(name, member, rule)                                                                     \
    NumberField {                                                                                        \
        kBlockAckSection, name, [](const SettingsSnapshot& s) -> std::uint32_t { return s.blockAck->member; }, \
            [](SettingsSnapshot& s, std::uint32_t v) { s.blockAck->member = static_cast<unsigned char>(v); }, rule \
    }

// The access point's numbers after the SSID, in file order.
const NumberField kApFields[] = {
    CONFIG_FIELD(kApSection, "WirelessMode", WirelessMode, WirelessModeCode),
    SNAPSHOT_FIELD(kApSection, "Channel", channel, ChannelNumber),
    SNAPSHOT_FIELD(kApSection, "Allow40MHz", allow40MHz, Flag),
    SNAPSHOT_FIELD(kApSection, "MCS", ht.MCS, McsValue),
    SNAPSHOT_FIELD(kApSection, "GuardInterval", ht.GI, Flag),
    SNAPSHOT_FIELD(kApSection, "STBC", ht.STBC, Flag),
    SNAPSHOT_FIELD(kApSection, "HTMode", ht.HTMODE, Flag),
    SNAPSHOT_FIELD(kApSection, "ExtensionChannel", ht.EXTCHA, ExtChaValue),
    CONFIG_FIELD(kApSection, "TxRate", nTXRate, LegacyRateCode),
    CONFIG_FIELD(kApSection, "TxPower", nTxPower, TxPowerIndex),
    CONFIG_FIELD(kApSection, "BGProtection", nBGProtection, BgProtectionCode),
    CONFIG_FIELD(kApSection, "CountryRegion24G", CountryRegion_11BG, RegionCode),
    CONFIG_FIELD(kApSection, "CountryRegion5G", CountryRegion_11A, RegionCode),
    CONFIG_FIELD(kApSection, "TxPreamble", nTxPreamble, Flag),
    CONFIG_FIELD(kApSection, "BeaconPeriod", nBeaconPeriod, BeaconPeriod),
    CONFIG_FIELD(kApSection, "RTSThreshold", nRTSThreshold, RtsThreshold),
    CONFIG_FIELD(kApSection, "FragThreshold", nFragThreshold, FragThreshold),
    CONFIG_FIELD(kApSection, "TxBurst", bTxBurst, Flag),
    CONFIG_FIELD(kApSection, "TurboRate", bTurboRate, Flag),
    CONFIG_FIELD(kApSection, "NoForwarding", bNoForwarding, Flag),
    CONFIG_FIELD(kApSection, "HideSSID", bHideSSID, Flag),
    CONFIG_FIELD(kApSection, "ShortSlot", bShortSlot, Flag),
    CONFIG_FIELD(kApSection, "AutoChannelSelect", bAutoChannelSelect, Flag),
    CONFIG_FIELD(kApSection, "IdleTime", nIdleTime, IdleTime),
};

// The security settings but the keys; RadiusServer, a dotted address, follows.
const NumberField kSecurityFields[] = {
    CONFIG_FIELD(kSecuritySection, "AuthenticationMode", AuthSecuData.AuthenMode, AuthCode),
    CONFIG_FIELD(kSecuritySection, "Encryption", AuthSecuData.EncryStatus, EncryptionCode),
    CONFIG_FIELD(kSecuritySection, "GroupRekeyInterval", AuthSecuData.GroupRekeyInterval, RekeyInterval),
    CONFIG_FIELD(kSecuritySection, "GroupRekeyUnit", AuthSecuData.GroupRekeyUnit, Flag),
    CONFIG_FIELD(kSecuritySection, "RadiusPort", AuthSecuData.RadiusPort, Port),
    CONFIG_FIELD(kSecuritySection, "DefaultKeyIndex", AuthSecuData.DefaultKeyIndex, KeyIndex),
    CONFIG_FIELD(kSecuritySection, "WepKeyFormat1", AuthSecuData.WepKeyFormat[0], Flag),
    CONFIG_FIELD(kSecuritySection, "WepKeyFormat2", AuthSecuData.WepKeyFormat[1], Flag),
    CONFIG_FIELD(kSecuritySection, "WepKeyFormat3", AuthSecuData.WepKeyFormat[2], Flag),
    CONFIG_FIELD(kSecuritySection, "WepKeyFormat4", AuthSecuData.WepKeyFormat[3], Flag),
};
// Not in the table because its value is a dotted IPv4 address, read with ParseIpv4.
constexpr std::string_view kRadiusServer = "RadiusServer";

// Written and read only when the snapshot has block-ack settings.
const NumberField kBlockAckFields[] = {
    BA_FIELD("Aggregation", Policy, AggregationPolicy),
    BA_FIELD("AutoSetUp", AutoBA, Flag),
    BA_FIELD("MpduDensity", MpduDensity, DensityCode),
    BA_FIELD("AmsduEnable", AmsduEnable, Flag),
    BA_FIELD("AmsduSize", AmsduSize, Flag),
    BA_FIELD("PowerSave", MmpsMode, PowerSaveMode),
    BA_FIELD("CarriedByte0", CarriedByte0, ByteValue),
    BA_FIELD("CarriedByte1", CarriedByte1, ByteValue),
};

#undef CONFIG_FIELD
#undef SNAPSHOT_FIELD
#undef BA_FIELD

// Names of the six entries the sealed [Secrets] block must hold.
constexpr std::string_view kSecretPsk = "PskKey";
constexpr std::string_view kSecretRadius = "RadiusKey";
constexpr std::string_view kSecretWep[4] = {"WepKey1", "WepKey2", "WepKey3", "WepKey4"};

// A plain unsigned decimal number that fits 32 bits: digits only.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
    // More than 10 characters cannot fit 32 bits, and this cap keeps the 64-bit sum from
    // overflowing; signs and the empty string are refused, so "+250" fails.
    if (text.empty() || text.size() > 10 || !IsDecString(text)) return std::nullopt;
    unsigned long long value = 0;
    for (char c : text) value = value * 10 + static_cast<unsigned>(c - '0');
    // Ten digits can still exceed 32 bits, as 4294967296 does.
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> ParseIpv4(std::string_view text) {
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        // The first three octets end at a dot; the fourth takes the rest, so an extra dot makes
        // its digits fail to parse.
        const std::size_t dot = part < 3 ? text.find('.') : text.size();
        // No dot, an empty octet or more than three digits refuses the address.
        if (dot == std::string_view::npos || dot == 0 || dot > 3) return std::nullopt;
        const auto octet = ParseNumber(text.substr(0, dot));
        if (!octet || *octet > 255) return std::nullopt;
        address = (address << 8) | *octet;
        // After the last octet, dot equals the size, so the min keeps the removal within the text.
        text.remove_prefix(std::min(dot + 1, text.size()));
    }
    return text.empty() ? std::optional(address) : std::nullopt;
}

// Strips spaces and tabs at both ends and a trailing carriage return, so lines ending in \r\n
// parse as if split on \n alone.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

SettingsFault Fault(FaultKind kind, int line, std::string_view name = {}, int number = 0) {
    SettingsFault fault;
    fault.kind = kind;
    fault.line = line;
    fault.name = std::string(name);
    fault.number = number;
    return fault;
}

// First entry with this section and name; the parser has already refused duplicates.
const BackupEntry* Find(const BackupEntries& entries, std::string_view section, std::string_view name) {
    for (const BackupEntry& e : entries) {
        if (e.section == section && e.name == name) return &e;
    }
    return nullptr;
}

bool IsAddressName(std::string_view name) {
    if (name.substr(0, kAddressPrefix.size()) != kAddressPrefix) return false;
    const auto n = ParseNumber(name.substr(kAddressPrefix.size()));
    // ParseNumber must succeed before the first digit is read, so a bare "Address" is refused;
    // Address0 and Address01 are refused too, while Address12 passes.
    return n && *n >= 1 && name[kAddressPrefix.size()] != '0';
}

// Decides which names each section may hold; any other name is an UnknownEntry, and a section not
// listed here may hold no entries at all.
bool IsKnownEntry(std::string_view section, std::string_view name) {
    auto inTable = [&](const auto& table) {
        return std::any_of(std::begin(table), std::end(table),
                           [&](const NumberField& f) { return f.section == section && f.name == name; });
    };
    if (section == kApSection) return name == "SSID" || inTable(kApFields);
    if (section == kSecuritySection) return name == kRadiusServer || inTable(kSecurityFields);
    if (section == kAccessSection) return name == "Policy" || IsAddressName(name);
    if (section == kBlockAckSection) return inTable(kBlockAckFields);
    if (section == kSecretsSection) return true;  // the envelope checks its own entries
    return false;
}

}  // namespace

// --- Secrets ---------------------------------------------------------------------

BackupSecrets SecretsOf(const AUTH_SECU_DATA& record) {
    // WEP keys are taken as field text straight from the record, the PSK and RADIUS key through
    // the security values the dialog uses.
    const AuthSecuValues values = AuthSecuValuesFromRecord(record);
    BackupSecrets secrets;
    secrets.pskKey = values.pskKey;
    secrets.radiusKey = values.radiusKey;
    for (int i = 0; i < 4; ++i) secrets.wepKeys[i] = KeyFieldText(record.WepKey[i]);
    return secrets;
}

void PutSecrets(const BackupSecrets& secrets, AUTH_SECU_DATA& record) {
    auto putText = [](const std::string& text, unsigned char (&field)[64]) {
        // Zeroes the 64-byte field before copying, so a shorter key leaves no bytes of the
        // previous one; a 64-byte key fills the field with no terminator.
        std::memset(field, 0, sizeof field);
        std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
    };
    putText(secrets.pskKey, record.PskKey);
    // The PSK length follows the copied bytes, capped at the field's 64.
    record.PskKeyLen = static_cast<std::uint32_t>(std::min<std::size_t>(secrets.pskKey.size(), 64));
    putText(secrets.radiusKey, record.RadiusKey);
    for (int i = 0; i < 4; ++i) putText(secrets.wepKeys[i], record.WepKey[i]);
}

// --- Gathering ---------------------------------------------------------------------

SettingsSnapshot GatherSettings(CNvApApi& api) {
    SettingsSnapshot snapshot;
    AP_CONFIG_DATA stored;
    // Zeroed first so that any part the driver does not fill reads as 0.
    std::memset(&stored, 0, sizeof stored);
    api.NVAP_ReadConfigData(&stored);
    snapshot.config = stored;
    snapshot.config.AuthSecuData = AuthSecuFromLibrary(stored.AuthSecuData);
    // The file holds a channel number, not the frequency the record holds.
    snapshot.channel = api.NVAP_FrequencyToChannel(stored.lFreq);
    snapshot.allow40MHz = static_cast<int>(stored.bAllowBW40);
    snapshot.ht = UnpackHtPhyMode(stored.HT_PhyMode);

    const StoredAccessControl access = LoadAccessControl(api);
    snapshot.accessPolicy = access.policy;
    snapshot.accessList = access.entries.dashed;

    // Block-ack settings are gathered only on 802.11n adapters, so only their files get a Block
    // Ack section.
    if (api.NVAP_Is80211NSupport() != 0) {
        KX_802_11_BA_CAPABILITY_WORD word = 0;
        api.NVAP_ReadBACap(&word);
        snapshot.blockAck = UnpackBaCapabilityWord(word);
    }
    return snapshot;
}

// --- Rendering -----------------------------------------------------------------------

bool IsQuotedEntry(std::string_view section, std::string_view name) {
    // The SSID and every secret are quoted and escaped, since they may hold any bytes; all other
    // values are bare numbers or addresses.
    return (section == kApSection && name == "SSID") || section == kSecretsSection;
}

// Entries come out in file order, grouped by section, so RenderEntries writes each section header
// once; their line is 0 because they come from no file.
BackupEntries EntriesOf(const SettingsSnapshot& snapshot) {
    BackupEntries entries;
    auto add = [&](std::string_view section, std::string_view name, std::string value) {
        entries.push_back({std::string(section), std::string(name), std::move(value), 0});
    };
    auto addTable = [&](const auto& table) {
        for (const NumberField& f : table) add(f.section, f.name, std::to_string(f.get(snapshot)));
    };
    add(kApSection, "SSID", SsidFromRecord(snapshot.config));
    addTable(kApFields);
    addTable(kSecurityFields);
    add(kSecuritySection, kRadiusServer, Ipv4Text(snapshot.config.AuthSecuData.RadiusServerIp));
    add(kAccessSection, "Policy", std::to_string(snapshot.accessPolicy));
    // Addresses are numbered from 1 in list order.
    for (std::size_t i = 0; i < snapshot.accessList.size(); ++i) {
        add(kAccessSection, std::string(kAddressPrefix) + std::to_string(i + 1), snapshot.accessList[i]);
    }
    if (snapshot.blockAck) addTable(kBlockAckFields);
    return entries;
}

// Always writes all six entries, empty keys included, which SecretsFromEntries requires on import.
BackupEntries SecretEntriesOf(const BackupSecrets& secrets) {
    BackupEntries entries;
    const std::string section(kSecretsSection);
    entries.push_back({section, std::string(kSecretPsk), secrets.pskKey, 0});
    entries.push_back({section, std::string(kSecretRadius), secrets.radiusKey, 0});
    for (int i = 0; i < 4; ++i) entries.push_back({section, std::string(kSecretWep[i]), secrets.wepKeys[i], 0});
    return entries;
}

// Escapes the quote and backslash with a backslash, and control bytes and DEL as \xHH in
// upper-case hex: a tab becomes \x09. Bytes from 0x80 up are kept as they are.
std::string QuoteValue(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            quoted += "\\x";
            quoted += digits[byte >> 4];
            quoted += digits[byte & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::optional<std::string> UnquoteValue(std::string_view quoted) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
    quoted = quoted.substr(1, quoted.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        const char c = quoted[i];
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (i + 1 >= quoted.size()) return std::nullopt;
        const char escaped = quoted[++i];
        if (escaped == '"' || escaped == '\\') {
            text += escaped;
        } else if (escaped == 'x' && i + 2 < quoted.size() && IsHexString(quoted.substr(i + 1, 2))) {
            text += static_cast<char>(std::stoi(std::string(quoted.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return text;
}

std::string RenderEntries(const BackupEntries& entries) {
    std::string text;
    std::string section;
    for (const BackupEntry& e : entries) {
        if (e.section != section) {
            section = e.section;
            // Each new section starts after an empty line; the first entry always opens one
            // because section starts empty.
            text += "\r\n[" + section + "]\r\n";
        }
        text += e.name + "=" + (IsQuotedEntry(e.section, e.name) ? QuoteValue(e.value) : e.value) + "\r\n";
    }
    return text;
}

std::string RenderSettingsWithoutSecrets(const SettingsSnapshot& snapshot) {
    // The file opens with a comment, then the header section and its Version, which the parser
    // requires before any other entry.
    std::string text = "; Settings of the access point, written by Zelvin.\r\n[";
    text += kHeaderSection;
    text += "]\r\nVersion=" + std::to_string(kSettingsFileVersion) + "\r\n";
    return text + RenderEntries(EntriesOf(snapshot));
}

// --- Parsing ---------------------------------------------------------------------------

ParseOutcome ParseSettingsText(std::string_view text) {
    // Returning neither a file nor a fault means the text is not a settings file; a fault means it
    // is one but is broken. Line numbers count every line from 1, blank and comment lines
    // included.
    ParseOutcome outcome;
    ParsedSettingsFile file;
    std::string section;
    bool headerSeen = false;
    std::optional<int> version;
    std::set<std::pair<std::string, std::string>> seen;
    int lineNumber = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        // The last line may lack a newline; find then returns npos, and the min turns it into the
        // text's end.
        const std::size_t end = std::min(text.find('\n', offset), text.size());
        const std::size_t lineStart = offset;
        const std::string_view line = Trim(text.substr(offset, end - offset));
        offset = end + 1;
        ++lineNumber;
        // Only whole-line comments exist; a semicolon after a value stays part of the value.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;

        if (line.front() == '[') {
            if (line.back() != ']') {
                outcome.fault = Fault(FaultKind::BadLine, lineNumber);
                return outcome;
            }
            const std::string name(Trim(line.substr(1, line.size() - 2)));
            // The first section must be the header; otherwise the text is taken for another kind
            // of file.
            if (!headerSeen) {
                if (name != kHeaderSection) return outcome;  // not a settings file
                headerSeen = true;
            } else if (name == kHeaderSection || section == kSecretsSection) {
                // Nothing may follow the secrets: it would escape their seal.
                outcome.fault = Fault(FaultKind::BadLine, lineNumber);
                return outcome;
            }
            if (name == kSecretsSection) {
                file.secretsLine = lineNumber;
                // The raw text before the [Secrets] line, comments and line endings included, is
                // what the seal covers, so any edit there, even an added comment, changes it.
                file.authenticatedText = std::string(text.substr(0, lineStart));
            }
            section = name;
            continue;
        }

        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || section.empty()) {
            // A line that is not an entry and comes before the header marks the text as something
            // else, not as a broken settings file.
            if (!headerSeen) return outcome;
            outcome.fault = Fault(FaultKind::BadLine, lineNumber);
            return outcome;
        }
        const std::string name(Trim(line.substr(0, equals)));
        const std::string_view rawValue = Trim(line.substr(equals + 1));
        // The header holds only Version; an unreadable or repeated Version means the text is not a
        // settings file.
        if (section == kHeaderSection) {
            if (name != "Version") {
                outcome.fault = Fault(FaultKind::UnknownEntry, lineNumber, name);
                return outcome;
            }
            const auto number = ParseNumber(rawValue);
            if (!number || version) return outcome;
            // Clamped so that the cast to int cannot overflow: Version=4294967295 is reported as
            // newer with number 1000000.
            version = static_cast<int>(std::min<std::uint32_t>(*number, 1000000));
            if (*version > kSettingsFileVersion) {
                outcome.fault = Fault(FaultKind::NewerVersion, lineNumber, {}, *version);
                return outcome;
            }
            continue;
        }
        if (!version) return outcome;  // the version must come before everything else
        // Unknown entries are named Section.Name; duplicates are named by their name alone.
        if (!IsKnownEntry(section, name)) {
            outcome.fault = Fault(FaultKind::UnknownEntry, lineNumber, section + "." + name);
            return outcome;
        }
        // Keyed by section and name, so a name counts once per section.
        if (!seen.insert({section, name}).second) {
            outcome.fault = Fault(FaultKind::DuplicateEntry, lineNumber, name);
            return outcome;
        }
        std::string value(rawValue);
        // A quoted entry whose quoting or escapes fail is a bad value on its line.
        if (IsQuotedEntry(section, name)) {
            const auto unquoted = UnquoteValue(rawValue);
            if (!unquoted) {
                outcome.fault = Fault(FaultKind::BadValue, lineNumber, name);
                return outcome;
            }
            value = *unquoted;
        }
        BackupEntry entry{section, name, std::move(value), lineNumber};
        (section == kSecretsSection ? file.secretEntries : file.entries).push_back(std::move(entry));
    }
    // A header with no Version, or with Version=0, means the text is not a settings file.
    if (!version || *version < 1) return outcome;
    file.version = *version;
    outcome.file = std::move(file);
    return outcome;
}

// --- Entries back to the model -------------------------------------------------------------

int LineOf(const BackupEntries& entries, std::string_view section, std::string_view name) {
    // 0 when the entry is absent.
    const BackupEntry* e = Find(entries, section, name);
    return e ? e->line : 0;
}

SnapshotOutcome SnapshotFromEntries(const BackupEntries& entries) {
    SnapshotOutcome outcome;
    SettingsSnapshot snapshot;
    // Zeroed so that record fields the file does not carry, such as the keys, start as 0.
    std::memset(&snapshot.config, 0, sizeof snapshot.config);

    // A missing entry is reported at the first line of its section, or at 0 when the section is
    // absent too.
    auto sectionLine = [&](std::string_view section) {
        for (const BackupEntry& e : entries) {
            if (e.section == section) return e.line;
        }
        return 0;
    };
    // Reads the table in order and stops at the first missing or out-of-range entry, so faults are
    // found in file order.
    auto readTable = [&](const auto& table) -> bool {
        for (const NumberField& f : table) {
            const BackupEntry* e = Find(entries, f.section, f.name);
            if (!e) {
                outcome.fault = Fault(FaultKind::MissingEntry, sectionLine(f.section), f.name);
                return false;
            }
            const auto value = ParseNumber(e->value);
            if (!value || !f.allowed(*value)) {
                outcome.fault = Fault(FaultKind::BadValue, e->line, f.name);
                return false;
            }
            f.set(snapshot, *value);
        }
        return true;
    };

    const BackupEntry* ssid = Find(entries, kApSection, "SSID");
    if (!ssid) {
        outcome.fault = Fault(FaultKind::MissingEntry, sectionLine(kApSection), "SSID");
        return outcome;
    }
    // An SSID longer than kMaxSsidBytes is refused here; in the tests 32 bytes pass and 33 fail.
    if (ssid->value.size() > kMaxSsidBytes) {
        outcome.fault = Fault(FaultKind::SsidTooLong, ssid->line);
        return outcome;
    }
    SsidToRecord(ssid->value, snapshot.config);
    // The access point's numbers, then the security numbers, are read before the RADIUS server,
    // the policy and the addresses, which fixes the order in which faults are found.
    if (!readTable(kApFields) || !readTable(kSecurityFields)) return outcome;

    const BackupEntry* radius = Find(entries, kSecuritySection, kRadiusServer);
    if (!radius) {
        outcome.fault = Fault(FaultKind::MissingEntry, sectionLine(kSecuritySection), kRadiusServer);
        return outcome;
    }
    const auto radiusIp = ParseIpv4(radius->value);
    if (!radiusIp) {
        outcome.fault = Fault(FaultKind::BadValue, radius->line, kRadiusServer);
        return outcome;
    }
    snapshot.config.AuthSecuData.RadiusServerIp = *radiusIp;

    const BackupEntry* policy = Find(entries, kAccessSection, "Policy");
    if (!policy) {
        outcome.fault = Fault(FaultKind::MissingEntry, sectionLine(kAccessSection), "Policy");
        return outcome;
    }
    const auto policyCode = ParseNumber(policy->value);
    if (!policyCode || !PolicyCode(*policyCode)) {
        outcome.fault = Fault(FaultKind::BadValue, policy->line, "Policy");
        return outcome;
    }
    snapshot.accessPolicy = *policyCode;
    // Every Access Control entry besides Policy is an address, because IsKnownEntry admits only
    // address names there; they are kept in file order.
    for (const BackupEntry& e : entries) {
        if (e.section != kAccessSection || e.name == "Policy") continue;
        // The address past kMaxAccessEntries is refused on its own line.
        if (snapshot.accessList.size() == kMaxAccessEntries) {
            outcome.fault = Fault(FaultKind::TooManyAddresses, e.line);
            return outcome;
        }
        snapshot.accessList.push_back(e.value);  // its rules need the adapter: settings_check
    }

    // Block-ack settings are read only when the file has that section, and then every one of its
    // entries must be present. The optional is filled first because the table's setters write
    // through it.
    if (sectionLine(kBlockAckSection) != 0) {
        snapshot.blockAck = KX_802_11_BA_CAPABILITY{};
        if (!readTable(kBlockAckFields)) return outcome;
    }
    outcome.snapshot = std::move(snapshot);
    return outcome;
}

// All six secrets must be present, and a missing one is reported with no line. No key may exceed
// the record's 64-byte field, so PutSecrets never cuts one short.
SecretsOutcome SecretsFromEntries(const BackupEntries& entries) {
    SecretsOutcome outcome;
    BackupSecrets secrets;
    auto read = [&](std::string_view name, std::string& into) {
        const BackupEntry* e = Find(entries, kSecretsSection, name);
        if (!e) {
            outcome.fault = Fault(FaultKind::MissingEntry, 0, name);
            return false;
        }
        if (e->value.size() > 64) {
            outcome.fault = Fault(FaultKind::BadValue, e->line, name);
            return false;
        }
        into = e->value;
        return true;
    };
    if (!read(kSecretPsk, secrets.pskKey) || !read(kSecretRadius, secrets.radiusKey)) return outcome;
    for (int i = 0; i < 4; ++i) {
        if (!read(kSecretWep[i], secrets.wepKeys[i])) return outcome;
    }
    outcome.secrets = std::move(secrets);
    return outcome;
}
