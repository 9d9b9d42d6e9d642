// The program's own options, read once from the INI file beside the
// executable and kept in NVAPAPI.m_Settings for the life of the process.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// How a setting's text becomes its value.
enum class SettingKind {
    Switch,           // bool: on exactly when the text is "1"
    Select11nSwitch,  // bool: on when Select11nDialog is on (its key is then not read), else a switch
    Number,           // int: ParseWaitforDriverInitialized of the text
    Permission,       // bool: a "Prohibit" switch kept as the allowance, true unless the key reads "1"
    Text,             // text of at most 63 characters; an empty text takes the default
};

// Every setting, in the order LoadSettings reads them. One line each:
//   X(section, key, kind, text when absent, member of ProgramSettings, comment in the sample file)
// The struct, the loader, the sample resources/Zelvin.ini (checked by a test)
// and the settings tests all come from this list.
#define ZELVIN_PROGRAM_SETTINGS(X)                                                                                 \
    X("CountryRegion", "ShowCountryRegion", Switch, "0", showCountryRegion,                                       \
      "Show the country-region controls on the configuration page.")                                             \
    X("AuthEncry", "ShowPassword", Switch, "0", showPassword, "Offer the Show Password box in the security dialog.") \
    X("Page", "11n Setting", Switch, "0", page11nSetting, "Show the block-ack page on 802.11n adapters.")          \
    X("Advance", "Select11nDialog", Switch, "0", select11nDialog,                                                 \
      "Offer the 802.11n choices; when 1, TxRate and HT Setting count as 1.")                                    \
    X("Advance", "TxRate", Select11nSwitch, "0", txRate, "Offer the fixed transmit-rate choice.")                 \
    X("Advance", "HT Setting", Select11nSwitch, "0", htSetting, "Offer the HT (802.11n) settings.")               \
    X("Advance", "BgProtection", Switch, "0", bgProtection, "Offer the 11b/g protection choice.")                 \
    X("Advance", "WaitforDriverInitialized", Number, "5", waitforDriverInitialized,                               \
      "Driver-ready polls (one a second) before the configuration is pushed anyway; 0 waits forever.")           \
    X("Statistics", "RTSSuccessCount", Switch, "0", rtsSuccessCount,                                              \
      "Show the RTS success count on the statistics page.")                                                      \
    X("Statistics", "RTSFailureCount", Switch, "0", rtsFailureCount,                                              \
      "Show the RTS failure count on the statistics page.")                                                      \
    X("Settings", "DebugMode", Switch, "0", debugMode, "Write trace lines to the debug-output channel.")           \
    X("Settings", "JoinNotice", Switch, "1", joinNotice,                                                          \
      "Show a tip from the tray icon when a device first joins the access point.")                              \
    X("Settings", "ProhibitTKIPonHT", Permission, "0", tkipAllowedOnHt, "1 forbids TKIP while 802.11n is on.")    \
    X("Settings", "ProhibitWEPonHT", Permission, "0", wepAllowedOnHt, "1 forbids WEP while 802.11n is on.")       \
    X("NvSwap", "UTILITY_FILE_NAME", Text, "Corvella_WLAN_Utility", utilityFileName,                              \
      "Passed to NvSwap.exe by the station-mode switch; empty means the default shown.")                         \
    X("NvSwap", "SHORTCUT_FOLDER_NAME", Text, "Corvella WLAN", shortcutFolderName,                                \
      "Passed to NvSwap.exe by the station-mode switch; empty means the default shown.")                         \
    X("NvSwap", "SHORTCUT_UI_NAME", Text, "Corvella Wireless Utility", shortcutUiName,                            \
      "Passed to NvSwap.exe by the station-mode switch; empty means the default shown.")

// "5" -> 5, otherwise the text's leading decimal integer, 0 when none; held
// to the range of int.
constexpr int ParseWaitforDriverInitialized(std::string_view text) {
    if (text == "5") return 5;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr long long kMax = std::numeric_limits<int>::max();
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kMax) value = kMax + 1;  // held, never overflows
    }
    if (negative) value = -value;
    if (value > kMax) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

namespace settings_detail {
template <SettingKind Kind>
struct Value {
    using Type = bool;
};
template <>
struct Value<SettingKind::Number> {
    using Type = int;
};
template <>
struct Value<SettingKind::Text> {
    using Type = std::string;
};

// A setting's value before the file is read: switches and permissions as
// their default text says, the number from its default text, texts empty.
// (A text starts from "", not from a std::string made here: NVAPAPI, which
// holds the settings, is initialised as a constant.)
template <SettingKind Kind>
constexpr auto Initial(std::string_view absent) {
    if constexpr (Kind == SettingKind::Number) return ParseWaitforDriverInitialized(absent);
    else if constexpr (Kind == SettingKind::Text) return "";
    else if constexpr (Kind == SettingKind::Permission) return absent != "1";
    else return absent == "1";
}
}  // namespace settings_detail

struct ProgramSettings {
#define ZELVIN_SETTING_MEMBER(section, key, kind, absent, member, comment) \
    settings_detail::Value<SettingKind::kind>::Type member = settings_detail::Initial<SettingKind::kind>(absent);
    ZELVIN_PROGRAM_SETTINGS(ZELVIN_SETTING_MEMBER)
#undef ZELVIN_SETTING_MEMBER

    bool operator==(const ProgramSettings&) const = default;
};

// One line of the list, for the sample file and the tests.
struct SettingEntry {
    const char* section;
    const char* key;
    SettingKind kind;
    const char* absent;
    std::variant<bool ProgramSettings::*, int ProgramSettings::*, std::string ProgramSettings::*> member;
    const char* comment;
};
std::span<const SettingEntry> ProgramSettingEntries();

// The sample settings file: every key in its section with the value it
// takes when absent, each below its comment.
std::string SampleSettingsText();

// The settings file of the running executable: its path with everything
// after the last "." of the file name replaced by `extension`.
std::string SettingsFilePath(std::string_view executablePath, std::string_view extension);

// Reads one key of the settings file (a missing file or key gives the
// default). The value holds at most outChars - 1 characters.
void GetINIStr(std::string_view section, std::string_view key, std::string_view defaultValue, std::string& out,
               std::string_view extension, size_t outChars = 64);

// Resets `settings` and reads every key of the settings file.
void LoadSettings(ProgramSettings& settings);
