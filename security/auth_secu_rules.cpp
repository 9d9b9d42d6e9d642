/*
 * Pure functions of the dialog's values: which authentication and encryption entries to offer,
 * which control groups to enable, the rekey unit and interval rules, and the key checks.
 * CipherPermissionsFor decides from the settings and the adapter whether WEP and TKIP may be
 * offered, and AuthenticationItems and EncryptionItems read that decision. FindKeyFault picks the
 * key checks by combination, using IsWpaAuthentication and UsesWepKeys, and returns the first
 * failing one.
 */
#include "security/auth_secu_rules.h"

#include "core/value_helpers.h"

CipherPermissions CipherPermissionsFor(const ProgramSettings& settings, bool adapterIs80211n) {
    // A non-802.11n adapter permits both ciphers whatever the settings; an 802.11n adapter permits
    // each only when its setting allows it.
    return {settings.wepAllowedOnHt || !adapterIs80211n, settings.tkipAllowedOnHt || !adapterIs80211n};
}

std::vector<CodedItem> AuthenticationItems(const CipherPermissions& permissions) {
    std::vector<CodedItem> items{{&CUISTR::IDS_OPENSYSTEM, kAuthOpenSystem}};
    // Shared is offered only when WEP is permitted, since EncryptionItems gives Shared WEP alone.
    if (permissions.wepAllowed) items.push_back({&CUISTR::IDS_SHARED, kAuthShared});
    items.push_back({&CUISTR::IDS_WPAPSK, kAuthWpaPsk});
    items.push_back({&CUISTR::IDS_WPA2PSK, kAuthWpa2Psk});
    items.push_back({&CUISTR::IDS_WPAPSK_WPA2PSK, kAuthWpaPskWpa2Psk});
    return items;
}

// An unknown authentication code gives an empty list. For WPA2-PSK with TKIP permitted the list is
// TKIP, AES, TKIP+AES; without TKIP it is AES alone.
std::vector<CodedItem> EncryptionItems(int authenMode, const CipherPermissions& permissions) {
    std::vector<CodedItem> items;
    switch (authenMode) {
        case kAuthOpenSystem:
            items.push_back({&CUISTR::IDS_NOTUSE, kEncryNone});
            if (permissions.wepAllowed) items.push_back({&CUISTR::IDS_WEP, kEncryWep});
            break;
        case kAuthShared:
            items.push_back({&CUISTR::IDS_WEP, kEncryWep});
            break;
        case kAuthWpaPsk:
        case kAuthWpaPskWpa2Psk:
            if (permissions.tkipAllowed) items.push_back({&CUISTR::IDS_TKIP, kEncryTkip});
            items.push_back({&CUISTR::IDS_AES, kEncryAes});
            break;
        case kAuthWpa2Psk:
            if (permissions.tkipAllowed) items.push_back({&CUISTR::IDS_TKIP, kEncryTkip});
            items.push_back({&CUISTR::IDS_AES, kEncryAes});
            if (permissions.tkipAllowed) items.push_back({&CUISTR::IDS_BOTH, kEncryTkipAes});
            break;
        default:
            break;
    }
    return items;
}

std::vector<CodedItem> WepKeyFormatItems() {
    // Hexadecimal first and ASCII second, so each entry's position equals its code.
    return {{&CUISTR::IDS_HEXA, kWepKeyHex}, {&CUISTR::IDS_ASCII, kWepKeyAscii}};
}

bool IsWpaAuthentication(int authenMode) {
    return authenMode == kAuthWpaPsk || authenMode == kAuthWpa2Psk || authenMode == kAuthWpaPskWpa2Psk;
}

bool UsesWepKeys(int authenMode, int encryStatus) {
    return authenMode == kAuthShared || (authenMode == kAuthOpenSystem && encryStatus == kEncryWep);
}

SecurityControlStates EnabledControlsFor(int authenMode, int encryStatus) {
    SecurityControlStates states;
    // WPA is tested first, so a WPA mode never enables the WEP keys whatever its encryption code.
    if (IsWpaAuthentication(authenMode)) {
        states.pskKey = true;
        states.groupRekey = true;
    } else if (UsesWepKeys(authenMode, encryStatus)) {
        states.wepKeys = true;
    }
    return states;
}

UiText GroupRekeyUnitCaption(unsigned unit) {
    if (unit == 0) return &CUISTR::IDS_10Seconds;
    if (unit == 1) return &CUISTR::IDS_KPackets;
    return nullptr;
}

// For example, 1 and 5 both become 0.
unsigned ToggledGroupRekeyUnit(unsigned unit) { return unit == 0 ? 1u : 0u; }

bool IsGroupRekeyTextValid(std::string_view text) {
    if (text.empty()) return false;
    // The leading number as the C library reads one: blanks, a sign, digits.
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    unsigned long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + static_cast<unsigned>(text[at] - '0');
        // The value is at most 67108863 before each step, so value * 10 + 9 stays far inside
        // unsigned long long.
        if (value > kMaxGroupRekeyInterval) return false;  // and no overflow however long the text
    }
    // "-5", "2" and "abc" fail: a sign of minus, or a value below 3, where no digits read as 0.
    return !negative && value >= kMinGroupRekeyInterval;
}

bool IsPskKeyValid(std::string_view pskKey) {
    // Exactly 64 characters must all be hexadecimal digits; 64 'z' fail, while "abcdefgh" passes
    // as an 8-character passphrase.
    if (pskKey.size() == static_cast<std::size_t>(kMaxPskKeyChars)) return IsHexString(pskKey);
    if (pskKey.size() < 8 || pskKey.size() > 63) return false;
    // Clients derive the key from these bytes as printable ASCII; any other
    // byte would give the access point a key that no client can match.
    for (char c : pskKey) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code > 126) return false;
    }
    return true;
}

bool IsWepKeyValid(std::string_view key, int format) {
    // For ASCII only the length counts, so any bytes pass.
    if (format == kWepKeyAscii) return key.size() == 5 || key.size() == 13;
    return (key.size() == 10 || key.size() == 26) && IsHexString(key);
}

std::optional<KeyFault> FindKeyFault(const AuthSecuValues& values) {
    if (IsWpaAuthentication(values.authenMode)) {
        if (IsPskKeyValid(values.pskKey)) return std::nullopt;
        // Number 0: this message takes no key number.
        return KeyFault{&CUISTR::IDS_MSGPSKKEYINVALID, 0};
    }
    if (!UsesWepKeys(values.authenMode, values.encryStatus)) return std::nullopt;
    for (int index = 0; index < 4; ++index) {
        const std::string& key = values.wepKey[static_cast<std::size_t>(index)];
        // Only the default key is checked even when empty. With index 3 and all keys empty, key 4
        // fails with the hexadecimal message and number 4.
        if (key.empty() && index != values.defaultKeyIndex) continue;
        const int format = values.wepKeyFormat[static_cast<std::size_t>(index)];
        if (IsWepKeyValid(key, format)) continue;
        return KeyFault{format == kWepKeyAscii ? &CUISTR::IDS_MSGASCIIWEPKEYINVALID : &CUISTR::IDS_MSGHEXWEPKEYINVALID,
                        index + 1};
    }
    return std::nullopt;
}
