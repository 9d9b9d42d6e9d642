/*
 * Checks an imported snapshot with the rules the pages apply to typed input, asking the adapter
 * for 802.11n support, the channels of the snapshot's regions and its own MAC address.
 * CheckSettings runs the SSID test, then band and channel, then security, then access control, and
 * returns the first fault. It places that fault on the line of the entry it names through LineOf.
 * Only an access list that passes completely is written back into the snapshot, in dashed form.
 * DescribeFault turns a fault into the user's text, wrapping most kinds with their line.
 */
#include "ui/backup/settings_check.h"

#include <algorithm>
#include <cstring>

#include "config/country_regions.h"
#include "config/wireless_rules.h"
#include "core/nvap_binding.h"
#include "core/safe_format.h"
#include "security/access_control_records.h"
#include "security/auth_secu_record.h"
#include "security/auth_secu_rules.h"
#include "security/mac_address_rules.h"
#include "ui/uistr.h"

namespace {

constexpr std::string_view kAp = "Access Point";
constexpr std::string_view kSecurity = "Security";
constexpr std::string_view kAccess = "Access Control";

SettingsFault At(FaultKind kind, int line, std::string_view name = {}, int number = 0) {
    SettingsFault fault;
    fault.kind = kind;
    fault.line = line;
    fault.name = std::string(name);
    fault.number = number;
    return fault;
}

// A fault whose text is a page's own message, held as a CUISTR member so DescribeFault can look it
// up in the user's language; a non-zero number is formatted into it.
SettingsFault Message(UiText message, int line, int number = 0) {
    SettingsFault fault = At(FaultKind::RuleMessage, line, {}, number);
    fault.message = message;
    return fault;
}

// True when one of the dialog's items carries this code, so only values the page's list would
// offer pass.
bool Offers(const std::vector<CodedItem>& items, std::uint32_t code) {
    return std::any_of(items.begin(), items.end(),
                       [code](const CodedItem& item) { return static_cast<std::uint32_t>(item.code) == code; });
}

std::optional<SettingsFault> CheckBandAndChannel(CNvApApi& api, const SettingsSnapshot& s,
                                                 const BackupEntries& entries) {
    const int mode = static_cast<int>(s.config.WirelessMode);
    // An HT mode on an adapter without 802.11n is refused before any channel is looked up.
    if (IsHtMode(mode) && api.NVAP_Is80211NSupport() == 0) {
        return At(FaultKind::Needs11n, LineOf(entries, kAp, "WirelessMode"));
    }
    // Zeroed with counts of 0, so if the driver fills nothing, no channel is offered and every
    // channel is refused.
    unsigned char channels5G[kMaxChannelsPerBand] = {};
    unsigned char channels24G[kMaxChannelsPerBand] = {};
    int count24G = 0, count5G = 0;
    api.NVAP_GetCountryChannel(channels5G, channels24G, &count24G, &count5G,
                               static_cast<int>(s.config.CountryRegion_11BG),
                               static_cast<int>(s.config.CountryRegion_11A));
    const BandChannels band = Is5GMode(mode) ? BoundedChannels(channels5G, count5G)
                                             : BoundedChannels(channels24G, count24G);
    const auto offered = band.View();
    // The byte cast alone would let channel 262 match channel 6, so values over 255 are refused as
    // well.
    if (std::find(offered.begin(), offered.end(), static_cast<std::uint8_t>(s.channel)) == offered.end() ||
        s.channel > 255) {
        return At(FaultKind::NoSuchChannel, LineOf(entries, kAp, "Channel"), {}, s.channel);
    }
    return std::nullopt;
}

std::optional<SettingsFault> CheckSecurity(CNvApApi& api, const SettingsSnapshot& s, const BackupEntries& entries,
                                           int secretsLine) {
    // Which authentication and encryption choices exist depends on the adapter's settings and its
    // 802.11n support, as in the security dialog.
    const CipherPermissions permissions = CipherPermissionsFor(api.m_Settings, api.NVAP_Is80211NSupport() != 0);
    const AUTH_SECU_DATA& record = s.config.AuthSecuData;
    if (!Offers(AuthenticationItems(permissions), record.AuthenMode)) {
        return At(FaultKind::BadValue, LineOf(entries, kSecurity, "AuthenticationMode"), "AuthenticationMode");
    }
    // Encryption is checked against the choices for the snapshot's own authentication mode, so a
    // code valid on its own can still fail, such as 0 with mode 7.
    if (!Offers(EncryptionItems(static_cast<int>(record.AuthenMode), permissions), record.EncryStatus)) {
        return At(FaultKind::BadValue, LineOf(entries, kSecurity, "Encryption"), "Encryption");
    }
    // Keys are judged by the dialog's rules on the values the import would write, whether they
    // come sealed in the file or are kept from the current settings.
    if (const auto fault = FindKeyFault(AuthSecuValuesFromRecord(record))) {
        // The keys are in the encrypted block when the file has one.
        const int line = secretsLine != 0 ? secretsLine : LineOf(entries, kSecurity, "Encryption");
        return Message(fault->message, line, fault->keyNumber);
    }
    return std::nullopt;
}

// Any fault without its own message, a misplaced dash included, gets the invalid-address message.
UiText AddressMessage(AddressFault fault) {
    switch (fault) {
        case AddressFault::GroupAddress: return &CUISTR::IDS_NOTACCEPTB;
        case AddressFault::OwnAddress: return &CUISTR::IDS_NOTOWNADDR;
        case AddressFault::Duplicate: return &CUISTR::IDS_DUPLIMAC;
        default: return &CUISTR::IDS_INVALIDMACADDR;
    }
}

std::optional<SettingsFault> CheckAccessControl(CNvApApi& api, SettingsSnapshot& s, const BackupEntries& entries) {
    unsigned char own[6] = {};
    // The adapter's own address is fetched so that the list cannot hold it.
    api.NVAP_GetMacAddrs(own);
    std::vector<std::string> accepted;
    for (std::size_t i = 0; i < s.accessList.size(); ++i) {
        const std::string digits = UndashedAddress(s.accessList[i]);
        // A dashed entry must have its dashes where the list puts them.
        const bool dashedRight = s.accessList[i] == digits || s.accessList[i] == DashedAddress(digits);
        // Each address is checked against those already accepted, so of two equal entries the
        // later one is refused.
        const AddressFault fault = dashedRight ? CheckNewAddress(digits, own, accepted) : AddressFault::NotAnAddress;
        if (fault != AddressFault::None) {
            // The entry is named by its position in the list: the first is Address1.
            return Message(AddressMessage(fault), LineOf(entries, kAccess, "Address" + std::to_string(i + 1)));
        }
        accepted.push_back(DashedAddress(digits));
    }
    // The page would turn such a policy off; a file asking for it is wrong.
    if (s.accessPolicy != kAccessPolicyDisabled && accepted.empty()) {
        return At(FaultKind::BadValue, LineOf(entries, kAccess, "Policy"), "Policy");
    }
    // The list is replaced only after every address has passed, so a refused snapshot keeps its
    // entries as read.
    s.accessList = std::move(accepted);
    return std::nullopt;
}

}  // namespace

std::optional<SettingsFault> CheckSettings(CNvApApi& api, SettingsSnapshot& snapshot, const BackupEntries& entries,
                                           int secretsLine) {
    // An empty SSID is refused first, with the page's own prompt for one.
    if (SsidFromRecord(snapshot.config).empty()) {
        return Message(&CUISTR::IDS_ADHOCINPUTSSID, LineOf(entries, kAp, "SSID"));
    }
    if (auto fault = CheckBandAndChannel(api, snapshot, entries)) return fault;
    if (auto fault = CheckSecurity(api, snapshot, entries, secretsLine)) return fault;
    return CheckAccessControl(api, snapshot, entries);
}

std::string DescribeFault(const SettingsFault& fault, const CUISTR& text) {
    std::string why;
    // Faults about the whole file return their message alone; every other kind becomes the reason
    // inside the line message.
    switch (fault.kind) {
        case FaultKind::NotSettings: return text.IDS_BACKUP_NOT_SETTINGS;
        case FaultKind::NewerVersion: return FormatText(text.IDS_BACKUP_NEWER_VERSION, {fault.number});
        case FaultKind::WrongPassword: return text.IDS_BACKUP_WRONG_PASSWORD;
        case FaultKind::Tampered: return text.IDS_BACKUP_TAMPERED;
        case FaultKind::BadLine: why = text.IDS_BACKUP_BAD_LINE; break;
        case FaultKind::UnknownEntry: why = FormatText(text.IDS_BACKUP_UNKNOWN_ENTRY, {fault.name}); break;
        case FaultKind::DuplicateEntry: why = FormatText(text.IDS_BACKUP_DUPLICATE_ENTRY, {fault.name}); break;
        case FaultKind::MissingEntry: why = FormatText(text.IDS_BACKUP_MISSING_ENTRY, {fault.name}); break;
        case FaultKind::BadValue: why = FormatText(text.IDS_BACKUP_BAD_VALUE, {fault.name}); break;
        case FaultKind::SsidTooLong: why = text.IDS_BACKUP_SSID_TOO_LONG; break;
        case FaultKind::TooManyAddresses: why = text.IDS_BACKUP_TOO_MANY_ADDRESSES; break;
        case FaultKind::NoSuchChannel: why = FormatText(text.IDS_BACKUP_NO_SUCH_CHANNEL, {fault.number}); break;
        case FaultKind::Needs11n: why = text.IDS_BACKUP_NEEDS_11N; break;
        case FaultKind::RuleMessage:
            // A non-zero number, such as a WEP key's number, is formatted into the page's message;
            // otherwise the message is formatted with no arguments.
            why = fault.message == nullptr ? std::string()
                  : fault.number != 0     ? FormatText(text.*fault.message, {fault.number})
                                          : FormatText(text.*fault.message, {});
            break;
    }
    return FormatText(text.IDS_BACKUP_LINE_ERR, {fault.line, why});
}
