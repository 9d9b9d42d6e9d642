/*
 * Turns the settings list into a table of entries and a loader, and reads single keys from the INI
 * file beside the executable. LoadSettings resets the struct and then assigns each member in list
 * order through ReadSetting, which reads the key via GetINIStr and converts the text by its kind.
 * The half-filled struct is passed along, so a setting may depend on one read before it.
 */
#include "core/settings.h"

#include "core/profile.h"
#include "platform/platform.h"

namespace {

// The buffer a single value is read into, terminator included.
constexpr size_t kReadBufferChars = 256;
// Each setting is read into a buffer of this many characters.
constexpr size_t kSettingChars = 64;

// A missing key gives `absent`, and the 64-character buffer keeps at most 63 characters of a
// value.
std::string Read(std::string_view section, std::string_view key, std::string_view absent) {
    std::string text;
    GetINIStr(section, key, absent, text, "ini", kSettingChars);
    return text;
}

// One setting's value from the file; `soFar` holds the settings read before it.
template <SettingKind Kind>
typename settings_detail::Value<Kind>::Type ReadSetting(const ProgramSettings& soFar, std::string_view section,
                                                        std::string_view key, std::string_view absent) {
    if constexpr (Kind == SettingKind::Number) {
        return ParseWaitforDriverInitialized(Read(section, key, absent));
    } else if constexpr (Kind == SettingKind::Text) {
        std::string text = Read(section, key, absent);
        // A key that is present but empty reads as "", which is replaced by the default here.
        return text.empty() ? std::string(absent) : text;
    } else if constexpr (Kind == SettingKind::Permission) {
        return Read(section, key, absent) != "1";
    } else if constexpr (Kind == SettingKind::Select11nSwitch) {
        // Short-circuits, so the key is not read once select11nDialog is on; this relies on
        // Select11nDialog coming before TxRate and HT Setting in the list.
        return soFar.select11nDialog || Read(section, key, absent) == "1";
    } else {
        return Read(section, key, absent) == "1";
    }
}

constexpr SettingEntry kEntries[] = {
#define ZELVIN_SETTING_ENTRY(section, key, kind, absent, member, comment) \
    {section, key, SettingKind::kind, absent, &ProgramSettings::member, comment},
    ZELVIN_PROGRAM_SETTINGS(ZELVIN_SETTING_ENTRY)
#undef ZELVIN_SETTING_ENTRY
};

}  // namespace

std::string SettingsFilePath(std::string_view executablePath, std::string_view extension) {
    std::string path(executablePath);
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("\\/");
    // A "." in a folder name is not an extension: then the extension is added.
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) path += '.';
    else path.resize(dot + 1);
    path += extension;
    return path;
}

void GetINIStr(std::string_view section, std::string_view key, std::string_view defaultValue, std::string& out,
               std::string_view extension, size_t outChars) {
    const std::string file = SettingsFilePath(zelvin::CurrentPlatform().ExecutablePath(), extension);
    // A larger outChars is held to the read buffer: 1000 gives 256, which the tests read back as
    // 255 characters.
    const size_t capacity = outChars < kReadBufferChars ? outChars : kReadBufferChars;
    out = GetProfileString(file, section, key, defaultValue, capacity);
}

void LoadSettings(ProgramSettings& settings) {
    // Resetting first keeps values from an earlier load from surviving.
    settings = ProgramSettings{};
#define ZELVIN_READ_SETTING(section, key, kind, absent, member, comment) \
    settings.member = ReadSetting<SettingKind::kind>(settings, section, key, absent);
    ZELVIN_PROGRAM_SETTINGS(ZELVIN_READ_SETTING)
#undef ZELVIN_READ_SETTING
}

std::span<const SettingEntry> ProgramSettingEntries() { return kEntries; }

std::string SampleSettingsText() {
    std::string text =
        "; Zelvin program settings. Read once at start, never written.\n"
        "; A switch is on exactly when its value is 1; anything else is off.\n";
    std::string_view section;
    for (const SettingEntry& entry : kEntries) {
        // A header is written only when the section changes, so each section has to form one run
        // in the list.
        if (entry.section != section) {
            section = entry.section;
            text += "\n[" + std::string(section) + "]\n";
        }
        text += "; " + std::string(entry.comment) + "\n";
        text += std::string(entry.key) + "=" + entry.absent + "\n";
    }
    return text;
}
