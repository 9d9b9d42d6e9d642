/*
 * Derives the share info from a stored record, and the code's text from that info. The security
 * pair is matched in order: an enterprise authentication returns at once with no type or key, a
 * PSK, WEP or open pair sets the type and key, and anything else keeps the default NotShareable.
 * Only after that do the SSID and key decide the status.
 */
#include "config/wifi_share_text.h"

#include <algorithm>

#include "config/ap_config_record.h"

namespace {

// Authentication codes of the stored record (the 802.11 numbering).
constexpr std::uint32_t kAuthOpen = 0;
constexpr std::uint32_t kAuthShared = 1;
constexpr std::uint32_t kAuthWpa = 3;
constexpr std::uint32_t kAuthWpaPsk = 4;
constexpr std::uint32_t kAuthWpa2 = 6;
constexpr std::uint32_t kAuthWpa2Psk = 7;
constexpr std::uint32_t kAuthWpaWpa2 = 8;
constexpr std::uint32_t kAuthWpaPskWpa2Psk = 9;
// Encryption codes.
constexpr std::uint32_t kEncryWep = 0;
constexpr std::uint32_t kEncryNone = 1;
constexpr std::uint32_t kEncryTkip = 4;
constexpr std::uint32_t kEncryAes = 6;
constexpr std::uint32_t kEncryTkipAes = 8;

// With a PSK authentication, WEP or no encryption matches none of these and leaves the record
// NotShareable.
bool IsWpaCipher(std::uint32_t encry) { return encry == kEncryTkip || encry == kEncryAes || encry == kEncryTkipAes; }

std::string PskText(const AUTH_SECU_DATA& secu) {
    // A stored length of 500 still reads only the field, while a shorter length cuts the key: a
    // length of 6 over "secret12" gives "secret".
    const std::size_t length = std::min<std::size_t>(secu.PskKeyLen, sizeof secu.PskKey);
    return std::string(reinterpret_cast<const char*>(secu.PskKey), length);
}

}  // namespace

WifiShareInfo WifiShareInfoFromRecord(const AP_CONFIG_DATA& record) {
    WifiShareInfo info;
    info.ssid = SsidFromRecord(record);
    info.hidden = record.bHideSSID != 0;
    const AUTH_SECU_DATA& secu = record.AuthSecuData;
    const std::uint32_t auth = secu.AuthenMode;
    const std::uint32_t encry = secu.EncryStatus;

    if (auth == kAuthWpa || auth == kAuthWpa2 || auth == kAuthWpaWpa2) {
        info.status = WifiShareStatus::Enterprise;
        return info;
    }
    if ((auth == kAuthWpaPsk || auth == kAuthWpa2Psk || auth == kAuthWpaPskWpa2Psk) && IsWpaCipher(encry)) {
        info.type = "WPA";
        info.key = PskText(secu);
    } else if ((auth == kAuthOpen || auth == kAuthShared) && encry == kEncryWep) {
        // Only indices 0 to 3 name a WEP key; index 4 returns before the type is set, with the
        // status still NotShareable.
        if (secu.DefaultKeyIndex > 3) return info;
        info.type = "WEP";
        info.key = KeyFieldText(secu.WepKey[secu.DefaultKeyIndex]);
    } else if (auth == kAuthOpen && encry == kEncryNone) {
        info.type = "nopass";
    } else {
        return info;
    }
    const bool keyMissing = info.type != "nopass" && info.key.empty();
    info.status = info.ssid.empty() || keyMissing ? WifiShareStatus::NotShareable : WifiShareStatus::Ready;
    return info;
}

std::string EscapeWifiQrField(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size() * 2);
    for (char c : text) {
        // The backslash is escaped as well, so a name holding a backslash then a semicolon comes
        // out as three backslashes and a semicolon.
        if (c == '\\' || c == ';' || c == ',' || c == ':' || c == '"') escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

std::string WifiQrText(const WifiShareInfo& info) {
    if (info.status != WifiShareStatus::Ready) return {};
    std::string text = "WIFI:T:" + info.type + ";S:" + EscapeWifiQrField(info.ssid) + ";";
    if (info.type != "nopass") text += "P:" + EscapeWifiQrField(info.key) + ";";
    if (info.hidden) text += "H:true;";
    // The extra semicolon closes the record after the last field's own, giving the ";;" ending.
    return text + ";";
}
