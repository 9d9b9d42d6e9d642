/*
 * Backs up and restores the access point's settings as text. Export renders the settings without
 * any key; with a password, it appends an envelope that seals the secrets and binds the text
 * written before it. Import runs in a fixed order: size limit, parse, snapshot, secrets, checks.
 * It either ends with a fault, with a plan, or with neither when the password prompt is cancelled.
 * The plan's snapshot is then compared with the current one by DiffSettings and applied by
 * ApplySettings, which builds the driver record through RecordForSnapshot.
 */
#include "ui/backup/settings_backup.h"

#include <cstring>
#include <map>

#include "aggregation/block_ack_settings.h"
#include "config/wireless_rules.h"
#include "core/nvap_binding.h"
#include "security/access_control_store.h"
#include "ui/backup/settings_check.h"

namespace {

SettingsFault Fault(FaultKind kind) {
    SettingsFault fault;
    fault.kind = kind;
    return fault;
}

}  // namespace

std::optional<std::string> ExportSettingsText(const SettingsSnapshot& snapshot,
                                              const std::optional<std::string>& password, std::uint32_t iterations) {
    std::string text = RenderSettingsWithoutSecrets(snapshot);
    if (!password) return text;
    text += "\r\n";  // the blank line before the envelope is part of what it binds
    // The envelope binds the rendered text including that blank line, so the text must be complete
    // before sealing.
    const auto envelope = SealSecrets(SecretsOf(snapshot.config.AuthSecuData), *password, text, iterations);
    // When sealing fails, no text is returned at all, rather than a file that silently lacks its
    // secrets.
    if (!envelope) return std::nullopt;
    const std::string rendered = RenderEntries(*envelope);
    // RenderEntries starts the section with a blank line, already written.
    return text + rendered.substr(2);
}

ImportOutcome ReadSettingsForImport(CNvApApi& api, std::string_view text, const SettingsSnapshot& current,
                                    const PasswordPrompt& askPassword) {
    ImportOutcome outcome;
    // Oversized input is refused as not being a settings file before any parsing is done.
    if (text.size() > kMaxSettingsFileBytes) {
        outcome.fault = Fault(FaultKind::NotSettings);
        return outcome;
    }
    const ParseOutcome parsed = ParseSettingsText(text);
    if (!parsed.file) {
        outcome.fault = parsed.fault;
        return outcome;
    }
    SnapshotOutcome read = SnapshotFromEntries(parsed.file->entries);
    if (!read.snapshot) {
        outcome.fault = read.fault;
        return outcome;
    }
    // A nonzero secretsLine means the parser found an envelope, so the secrets must come from the
    // file.
    ImportPlan plan{std::move(*read.snapshot), parsed.file->secretsLine != 0};
    if (plan.secretsFromFile) {
        std::optional<std::string> password = askPassword ? askPassword() : std::nullopt;
        // Returning with neither fault nor plan is how a cancelled prompt, or a missing prompt
        // callback, reaches the caller.
        if (!password) return outcome;  // cancelled
        OpenedSecrets opened = OpenSecrets(*parsed.file, *password);
        // The password copy is overwritten as soon as the envelope has been opened, whether or not
        // it opened.
        std::fill(password->begin(), password->end(), '\0');
        if (!opened.secrets) {
            outcome.fault = opened.fault;
            return outcome;
        }
        PutSecrets(*opened.secrets, plan.snapshot.config.AuthSecuData);
    } else {
        // A file without an envelope keeps the adapter's current secrets, so importing it does not
        // blank the keys.
        PutSecrets(SecretsOf(current.config.AuthSecuData), plan.snapshot.config.AuthSecuData);
    }
    // The parsed entries and the envelope's line go to the check along with the snapshot, which
    // already holds its final secrets.
    if (auto fault = CheckSettings(api, plan.snapshot, parsed.file->entries, parsed.file->secretsLine)) {
        outcome.fault = *fault;
        return outcome;
    }
    // Block-ack settings mean nothing to an adapter without 802.11n.
    if (api.NVAP_Is80211NSupport() == 0) plan.snapshot.blockAck.reset();
    outcome.plan = std::move(plan);
    return outcome;
}

std::vector<SettingChange> DiffSettings(const SettingsSnapshot& current, const SettingsSnapshot& imported) {
    std::map<std::string, std::string> before;
    // Entries are keyed as "section.name", so the same name in two sections stays apart.
    for (const BackupEntry& e : EntriesOf(current)) before[e.section + "." + e.name] = e.value;
    std::vector<SettingChange> changes;
    std::map<std::string, bool> seen;
    for (const BackupEntry& e : EntriesOf(imported)) {
        const std::string name = e.section + "." + e.name;
        seen[name] = true;
        const auto old = before.find(name);
        const std::string oldValue = old == before.end() ? std::string() : old->second;
        // A name that is new to the import is listed with an empty old value.
        if (old == before.end() || oldValue != e.value) changes.push_back({name, oldValue, e.value, false});
    }
    // Entries the import drops (addresses beyond the new list's end).
    for (const auto& [name, value] : before) {
        // Missing Block Ack entries are not listed as dropped, since the import resets blockAck on
        // adapters without 802.11n.
        if (!seen.count(name) && name.rfind("Block Ack.", 0) != 0) changes.push_back({name, value, "", false});
    }
    const BackupSecrets oldSecrets = SecretsOf(current.config.AuthSecuData);
    const BackupSecrets newSecrets = SecretsOf(imported.config.AuthSecuData);
    const BackupEntries oldEntries = SecretEntriesOf(oldSecrets), newEntries = SecretEntriesOf(newSecrets);
    // Both lists come from SecretEntriesOf, so they pair up by index. A changed secret is listed
    // by name only, with both values empty and the secret flag set, so no key reaches the list.
    for (std::size_t i = 0; i < oldEntries.size(); ++i) {
        if (oldEntries[i].value != newEntries[i].value) {
            changes.push_back({"Security." + newEntries[i].name, {}, {}, true});
        }
    }
    return changes;
}

AP_CONFIG_DATA RecordForSnapshot(CNvApApi& api, const SettingsSnapshot& s) {
    AP_CONFIG_DATA record;
    std::memset(&record, 0, sizeof record);
    record = s.config;  // every carried number as the file gave it
    // The frequency is derived from the snapshot's channel by the adapter rather than taken from
    // the file.
    record.lFreq = static_cast<std::uint32_t>(api.NVAP_ChannelToFrequency(s.channel));
    const int mode = static_cast<int>(s.config.WirelessMode);
    // 5 GHz without protection where the adapter has 802.11a, as APPLY does.
    if (mode == kMode5G && api.NVAP_Is80211ASupport() != 0) record.nBGProtection = 0;
    // HT modes pack MCS, bandwidth, guard interval, STBC, HT mode and extension channel into
    // HT_PhyMode. Other modes clear both HT fields, so stale values from the file cannot reach the
    // driver.
    if (IsHtMode(mode)) {
        record.HT_PhyMode = PackHtPhyMode(s.config.WirelessMode, s.ht.MCS, s.allow40MHz, s.ht.GI, s.ht.STBC,
                                          s.ht.HTMODE, s.ht.EXTCHA);
        record.bAllowBW40 = static_cast<std::uint32_t>(s.allow40MHz);
    } else {
        record.HT_PhyMode = 0;
        record.bAllowBW40 = 0;
    }
    AUTH_SECU_DATA security;
    std::memset(&security, 0, sizeof security);
    std::memset(&record.AuthSecuData, 0, sizeof record.AuthSecuData);
    security = s.config.AuthSecuData;
    // Security fields are rebuilt into a zeroed block through AuthSecuIntoRecord instead of being
    // copied whole.
    AuthSecuIntoRecord(security, record.AuthSecuData);
    SsidToRecord(SsidFromRecord(s.config), record);
    return record;
}

void ApplySettings(CNvApApi& api, const SettingsSnapshot& snapshot) {
    const AP_CONFIG_DATA record = RecordForSnapshot(api, snapshot);
    // The configuration is written first, then the access list; block-ack follows only on an
    // adapter reporting 802.11n, matching the import's reset.
    api.NVAP_WriteandSetConfigData(record, CompanionOf(record));
    ApplyAccessControl(api, snapshot.accessPolicy, snapshot.accessList);
    if (snapshot.blockAck && api.NVAP_Is80211NSupport() != 0) ApplyBlockAckCapability(api, *snapshot.blockAck);
}
