// What the authentication and encryption dialog offers and enables, and the
// checks it runs on the user's keys: plain functions of the dialog's values,
// so every combination can be tested without a window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "ui/uistr.h"

// Authentication codes (the 802.11 authentication-mode numbering of the
// driver library).
enum AuthenCode : int {
    kAuthOpenSystem = 0,
    kAuthShared = 1,
    kAuthWpaPsk = 4,
    kAuthWpa2Psk = 7,
    kAuthWpaPskWpa2Psk = 9,
};

// Encryption codes (the 802.11 encryption-status numbering of the driver
// library).
enum EncryCode : int {
    kEncryWep = 0,
    kEncryNone = 1,
    kEncryTkip = 4,
    kEncryAes = 6,
    kEncryTkipAes = 8,
};

// WEP key formats; in the format lists the position is the code.
enum WepKeyFormatCode : int {
    kWepKeyHex = 0,
    kWepKeyAscii = 1,
};

inline constexpr unsigned kMinGroupRekeyInterval = 3;
inline constexpr unsigned kMaxGroupRekeyInterval = 67108863;
// What the key edits take while their format is in force.
inline constexpr int kMaxHexWepKeyChars = 26;
inline constexpr int kMaxAsciiWepKeyChars = 13;
inline constexpr int kMaxPskKeyChars = 64;

// A text of the text table.
using UiText = std::string CUISTR::*;

// The dialog's working copy of the security record.
struct AuthSecuValues {
    int authenMode = kAuthOpenSystem;
    int encryStatus = kEncryNone;
    std::string pskKey;
    unsigned groupRekeyInterval = 60;
    unsigned groupRekeyUnit = 0;  // 0: x 10 seconds, 1: x 1000 packets; others carried
    unsigned radiusPort = 0;
    std::uint32_t radiusServerIp = 0;
    std::string radiusKey;
    int defaultKeyIndex = 0;  // 0 to 3
    std::array<int, 4> wepKeyFormat{};
    std::array<std::string, 4> wepKey;

    bool operator==(const AuthSecuValues&) const = default;
};

// Whether the weaker ciphers may be offered: the settings file may forbid
// them on 802.11n hardware.
struct CipherPermissions {
    bool wepAllowed = true;
    bool tkipAllowed = true;
    bool operator==(const CipherPermissions&) const = default;
};
CipherPermissions CipherPermissionsFor(const ProgramSettings& settings, bool adapterIs80211n);

// One entry of a list that stands for a code.
struct CodedItem {
    UiText text;
    int code;
    bool operator==(const CodedItem&) const = default;
};

std::vector<CodedItem> AuthenticationItems(const CipherPermissions& permissions);
std::vector<CodedItem> EncryptionItems(int authenMode, const CipherPermissions& permissions);
// The format list of every WEP key, by position.
std::vector<CodedItem> WepKeyFormatItems();

bool IsWpaAuthentication(int authenMode);
// Shared, or open system with WEP: the only combinations that keep WEP keys.
bool UsesWepKeys(int authenMode, int encryStatus);

// Which groups of controls are enabled for a combination.
struct SecurityControlStates {
    bool pskKey = false;       // pre-shared key edit
    bool groupRekey = false;   // rekey interval edit and its unit button
    bool wepKeys = false;      // key buttons, formats, key edits, the group box and the note
    bool radius = false;       // the RADIUS fields
    bool operator==(const SecurityControlStates&) const = default;
};
SecurityControlStates EnabledControlsFor(int authenMode, int encryStatus);

// The caption of the unit button for a unit code; nullptr for a code that has
// no caption (the button is then blank).
UiText GroupRekeyUnitCaption(unsigned unit);
// 0 becomes 1, anything else 0.
unsigned ToggledGroupRekeyUnit(unsigned unit);

// The rekey interval field's text: not empty, and its leading decimal number
// within 3 to 67108863.
bool IsGroupRekeyTextValid(std::string_view text);

// A WPA passphrase of 8 to 63 printable ASCII characters (codes 32 to 126),
// or a raw key of exactly 64 hexadecimal digits.
bool IsPskKeyValid(std::string_view pskKey);

// A WEP key, not empty, in its format: 10 or 26 hexadecimal digits, or 5 or
// 13 characters (bytes, as the driver receives them) of any kind.
bool IsWepKeyValid(std::string_view key, int format);

// A key rule that failed: the message to show and, for a WEP key, its number
// (1 to 4) to format into it; 0 when the message takes no number.
struct KeyFault {
    UiText message;
    int keyNumber = 0;
    bool operator==(const KeyFault&) const = default;
};
// The keys of the selected combination: the pre-shared key for WPA, the WEP
// keys (in order, skipping empty keys other than the default) for WEP. The
// first failing key decides; nullopt when everything passes.
std::optional<KeyFault> FindKeyFault(const AuthSecuValues& values);
