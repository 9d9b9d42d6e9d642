// What a phone needs to join the access point, taken from the stored
// configuration, and the text of the QR code that carries it: the
// "WIFI:T:...;S:...;P:...;H:true;;" form that phone cameras read.
#pragma once

#include <string>
#include <string_view>

#include "core/nvap_records.h"

enum class WifiShareStatus {
    Ready,         // a code can be drawn
    Enterprise,    // the network authenticates through a RADIUS server: no code joins it
    NotShareable,  // no name, no key, or a combination a code cannot carry
};

struct WifiShareInfo {
    WifiShareStatus status = WifiShareStatus::NotShareable;
    std::string type;  // "WPA", "WEP" or "nopass"
    std::string ssid;  // bytes as stored (UTF-8)
    std::string key;   // the passphrase or the default WEP key; empty for "nopass"
    bool hidden = false;

    bool operator==(const WifiShareInfo&) const = default;
};

// WPA-PSK, WPA2-PSK and both: "WPA" with the pre-shared key. WEP (open
// system or shared) with the default key: "WEP". Open without encryption:
// "nopass". WPA and WPA2 with a RADIUS server: Enterprise. Anything else, an
// empty SSID or an empty key: NotShareable.
WifiShareInfo WifiShareInfoFromRecord(const AP_CONFIG_DATA& record);

// Backslash, semicolon, comma, colon and double quote each get a backslash.
std::string EscapeWifiQrField(std::string_view text);

// The code's text; empty unless the info is Ready. No P field for "nopass",
// H:true only for a hidden SSID.
std::string WifiQrText(const WifiShareInfo& info);
