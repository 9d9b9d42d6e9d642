/*
 * Assembles a plain-text diagnostics report from the adapter library, the platform, program
 * settings, the event log and recent trace lines. Sections are appended in a fixed order to a
 * ReportText, which ends every line with CRLF and puts a blank line before each heading after the
 * first. The finished text then passes through RedactSecrets with the keys read from the stored
 * configuration, so a key that surfaces in any section is masked. DiagnosticsFileBytes prefixes
 * the result with a three-byte marker for the saved file.
 */
#include "ui/backup/diagnostics_report.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <variant>

#include "config/ap_config_record.h"
#include "config/country_regions.h"
#include "core/ba_capability_word.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/trace.h"
#include "monitor/event_log_format.h"
#include "platform/platform.h"
#include "ui/backup/settings_file.h"

namespace {

// Lines end as Notepad expects them on every Windows version.
constexpr std::string_view kLineEnd = "\r\n";

// The report under construction: headings and "name: value" lines.
class ReportText {
public:
    // Skips the separator for the first heading, so the report does not begin with a blank line.
    void Heading(std::string_view title) {
        if (!text_.empty()) text_ += kLineEnd;
        Line("== " + std::string(title) + " ==");
    }
    void Line(std::string_view line) {
        text_ += line;
        text_ += kLineEnd;
    }
    void Field(std::string_view name, std::string_view value) { Line(std::string(name) + ": " + std::string(value)); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

std::string YesNo(bool value) { return value ? "yes" : "no"; }
// An empty value prints as "(none)", so a missing field stays visible rather than blank.
std::string OrNone(const std::string& text) { return text.empty() ? "(none)" : text; }

// A zero-terminated text of a fixed-size field, never read past the field.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    // Stops at the first zero or at N, so a field with no zero yields all N characters and nothing
    // beyond.
    return std::string(field, std::find(field, field + N, '\0'));
}

// Shows "(unknown)" when the platform cannot convert the time.
std::string LocalTimeText(std::uint64_t fileTime) {
    const auto local = zelvin::CurrentPlatform().UtcFileTimeToLocalCalendar(fileTime);
    if (!local) return "(unknown)";
    return FormatString("%04d-%02d-%02d %02d:%02d:%02d", local->year, local->month, local->day, local->hour,
                        local->minute, local->second);
}

void AddHeader(ReportText& report, const DiagnosticsOptions& options) {
    report.Line("Zelvin diagnostics report");
    report.Field("Written", LocalTimeText(options.nowFileTime) + " (local time)");
    // Pointer size in bits separates the builds: 4 bytes gives "32-bit", 8 gives "64-bit".
    report.Field("Program build", std::to_string(sizeof(void*) * 8) + "-bit");
}

void AddFileRow(ReportText& report, std::string_view name, const std::string& path, const std::string& version,
                const std::string& date) {
    report.Field(name, "version " + OrNone(version) + ", date " + OrNone(date) + ", " + OrNone(path));
}

// NvSwap.exe's version is read from the file beside the executable, while the other rows use the
// already gathered about texts.
void AddProgramFiles(ReportText& report, const AboutTexts& about) {
    report.Heading("Program files");
    const std::string executable = zelvin::CurrentPlatform().ExecutablePath();
    AddFileRow(report, "Zelvin.exe", executable, about.utilityVersion, about.utilityDate);
    AddFileRow(report, "NvAPAPI.dll", LibraryPathBeside(executable), about.libraryVersion, about.libraryDate);
    const std::string swapPath = PathBeside(executable, "NvSwap.exe");
    const FileVersionTexts swap = ReadFileVersionTexts(swapPath);
    AddFileRow(report, "NvSwap.exe", swapPath, swap.version, swap.date);
    AddFileRow(report, "Adapter driver", about.driverPath, about.driverVersion, about.driverDate);
}

void AddOperatingSystem(ReportText& report, CNvApApi& api) {
    report.Heading("Operating system");
    const int generation = api.NVAP_GetWinOS();
    report.Field("Generation code", std::to_string(generation));
    report.Field("32-bit program on a 64-bit system", YesNo(api.NVAP_IsWow64() != 0));
    report.Field("Address service for clients (code 7 or more)", YesNo(generation >= 7));
    report.Field("System wireless profile (code 10 or more)", YesNo(generation >= 10));
}

// A zero return from the query means failure and becomes nullopt, which the adapter section prints
// as "(query failed)" and the region section passes on as no model.
std::optional<int> DeviceModel(CNvApApi& api) {
    int model = 0;
    if (api.NVAP_GetCurrentDeviceModel(&model) == 0) return std::nullopt;
    return model;
}

void AddAdapter(ReportText& report, CNvApApi& api, const AboutTexts& about, std::optional<int> model) {
    report.Heading("Adapter");
    report.Field("Description", OrNone(FieldText(api.m_SelectedAdapter.DeviceDesc)));
    report.Field("Hardware id", OrNone(FieldText(api.m_SelectedAdapter.HardwareId)));
    report.Field("Present", YesNo(api.NVAP_IsDeviceExist(&api.m_SelectedAdapter) != 0));
    report.Field("MAC address", about.macAddress);
    report.Field("EEPROM version", about.eepromShown ? about.eepromVersion : "(not available)");
    report.Field("Firmware version", about.firmwareShown ? about.firmwareVersion : "(not available)");
    report.Field("Device model", model ? std::to_string(*model) : "(query failed)");
    report.Field("802.11n", YesNo(api.NVAP_Is80211NSupport() != 0));
    report.Field("5 GHz (802.11a)", YesNo(api.NVAP_Is80211ASupport() != 0));
    report.Field("802.11h", YesNo(api.NVAP_CheckIEEE80211H() != 0));
    // Only mode 1 reads as access point; every other value prints as station.
    report.Field("Operation mode", api.NVAP_QueryOPMode() == 1 ? "access point" : "station");
    int running = 0;
    int stored = 0;
    api.NVAP_QueryAuthMode(&running);
    api.NVAP_ReadAuthMode(&stored);
    report.Field("Authentication mode running / stored", std::to_string(running) + " / " + std::to_string(stored));
}

// Joins the channels with single spaces, e.g. 1, 6, 11 gives "1 6 11"; an empty band gives
// "(none)".
std::string ChannelText(const BandChannels& channels) {
    if (channels.Empty()) return "(none)";
    std::string text;
    for (std::uint8_t channel : channels.View()) {
        if (!text.empty()) text += ' ';
        text += std::to_string(channel);
    }
    return text;
}

struct BothBands {
    BandChannels band24G, band5G;
};

// The library takes the 5 GHz buffer before the 2.4 GHz one but the counts in the opposite order.
// Each buffer is then paired with its own count through BoundedChannels.
BothBands QueryChannels(CNvApApi& api, int region24G, int region5G) {
    unsigned char numbers5G[kMaxChannelsPerBand] = {};
    unsigned char numbers24G[kMaxChannelsPerBand] = {};
    int count24G = 0;
    int count5G = 0;
    api.NVAP_GetCountryChannel(numbers5G, numbers24G, &count24G, &count5G, region24G, region5G);
    return {BoundedChannels(numbers24G, count24G), BoundedChannels(numbers5G, count5G)};
}

// The regions the configuration page offers, each with the channels the
// library gives for it, and the stored regions' channels.
void AddRegions(ReportText& report, CNvApApi& api, std::optional<int> model, const AP_CONFIG_DATA& stored) {
    report.Heading("Country regions and channels");
    unsigned regions = 0;
    int supportsA = 0;
    int supportsBG = 0;
    api.NVAP_QueryCountryRegion(&regions, &supportsA, &supportsBG);
    // The raw word is printed in hex so the highest regions derived from it can be checked against
    // it.
    report.Field("Region word", FormatString("0x%08X", regions));
    report.Field("Hardware 2.4 GHz / 5 GHz", YesNo(supportsBG != 0) + " / " + YesNo(supportsA != 0));
    const unsigned max24G = HighestRegion24G(regions);
    const unsigned max5G = HighestRegion5G(regions);
    report.Field("Highest region 2.4 GHz / 5 GHz", std::to_string(max24G) + " / " + std::to_string(max5G));

    const int stored24G = static_cast<int>(stored.CountryRegion_11BG);
    const int stored5G = static_cast<int>(stored.CountryRegion_11A);
    // Querying the stored pair first shows the channels actually in force.
    const BothBands inForce = QueryChannels(api, stored24G, stored5G);
    report.Field("Stored 2.4 GHz region " + std::to_string(stored24G), ChannelText(inForce.band24G));
    report.Field("Stored 5 GHz region " + std::to_string(stored5G), ChannelText(inForce.band5G));

    // The custom region's channels feed the labels, which EntriesToShow then pairs with the
    // highest region read from the word.
    const BothBands custom = QueryChannels(api, kCustomRegion, kCustomRegion);
    const bool ieee80211h = model && *model >= 0 && *model <= 8 && api.NVAP_CheckIEEE80211H() != 0;
    const RegionLabels labels = BuildRegionLabels(custom.band24G, custom.band5G, model, ieee80211h);
    const RegionList offered24G = EntriesToShow(labels.labels24G, labels.customRegion24G, max24G);
    const RegionList offered5G =
        RegionList5GFor(model, ieee80211h, EntriesToShow(labels.labels5G, labels.customRegion5G, max5G));
    // The labels spell the channels out too; the report lists what the
    // library gives, so the two can be compared.
    for (const RegionEntry& entry : offered24G) {
        // Each 2.4 GHz row holds the stored 5 GHz region fixed, and each 5 GHz row below holds the
        // stored 2.4 GHz region, so only one band varies per row.
        report.Field("2.4 GHz region " + std::to_string(entry.code),
                     ChannelText(QueryChannels(api, entry.code, stored5G).band24G));
    }
    // The 5 GHz rows are skipped only when both the region query and the adapter report no 5 GHz
    // support.
    if (supportsA == 0 && api.NVAP_Is80211ASupport() == 0) return;
    for (const RegionEntry& entry : offered5G) {
        report.Field("5 GHz region " + std::to_string(entry.code),
                     ChannelText(QueryChannels(api, stored24G, entry.code).band5G));
    }
}

// The settings as a backup file holds them, secrets left out: the
// configuration, the security choices, the access list and, on an 802.11n
// adapter, the stored block-ack capability.
void AddSettingsFile(ReportText& report, CNvApApi& api) {
    report.Heading("Configuration, access control and block-ack (keys left out)");
    const std::string text = RenderSettingsWithoutSecrets(GatherSettings(api));
    std::size_t start = 0;
    // Splits the rendered file on LF and drops a trailing CR, so each line gets the report's own
    // CRLF once. A last line without a newline is still emitted.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        report.Line(line);
        start = end + 1;
    }
}

// The capability word as stored and the capability the driver runs with,
// whatever the adapter.
void AddBlockAck(ReportText& report, CNvApApi& api) {
    report.Heading("Block-ack capability");
    // Starts at zero so a failed read still unpacks to printable fields; the read result is
    // printed beside the word.
    KX_802_11_BA_CAPABILITY_WORD word = 0;
    const int readResult = api.NVAP_ReadBACap(&word);
    const KX_802_11_BA_CAPABILITY stored = UnpackBaCapabilityWord(word);
    auto bytes = [](const KX_802_11_BA_CAPABILITY& cap) {
        return FormatString("policy %d, density %d, A-MSDU %d, A-MSDU size %d, power save %d, automatic %d "
                            "(bytes %d %d %d %d %d %d %d %d)",
                            cap.Policy, cap.MpduDensity, cap.AmsduEnable, cap.AmsduSize, cap.MmpsMode, cap.AutoBA,
                            cap.CarriedByte0, cap.CarriedByte1, cap.Policy, cap.MpduDensity, cap.AmsduEnable,
                            cap.AmsduSize, cap.MmpsMode, cap.AutoBA);
    };
    report.Field("Stored word", FormatString("0x%08X (read %s)", word, readResult != 0 ? "ok" : "failed"));
    report.Field("Stored", bytes(stored));
    // Value-initialised; a failed query prints "(query failed)" instead of the struct.
    KX_802_11_BA_CAPABILITY inForce{};
    const int queryResult = api.NVAP_QueryBACap(&inForce);
    report.Field("In force", queryResult != 0 ? bytes(inForce) : "(query failed)");
}

void AddSettings(ReportText& report, const ProgramSettings& settings) {
    report.Heading("Program settings");
    // Each entry points at a bool, int or string member of ProgramSettings, and std::visit picks
    // the matching branch. Booleans print as 1 or 0, flipped for permissions so they match the
    // file's key. For example, a permission held true prints 0.
    for (const auto& entry : ProgramSettingEntries()) {
        // A permission is kept as the allowance; the file's key says the opposite.
        const bool invert = entry.kind == SettingKind::Permission;
        const std::string value = std::visit(
            [&settings, invert](auto member) -> std::string {
                const auto& held = settings.*member;
                using Held = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<Held, bool>) return held != invert ? "1" : "0";
                else if constexpr (std::is_same_v<Held, int>) return std::to_string(held);
                else return held;
            },
            entry.member);
        report.Field(std::string(entry.section) + "/" + entry.key, value);
    }
}

void AddEventLog(ReportText& report, const PageContext& context) {
    report.Heading("Event log");
    const CUISTR& text = context.text;
    const EventMessageTexts driverTexts = {text.IDS_EVENTMSG0, text.IDS_EVENTMSG1, text.IDS_EVENTMSG2,
                                           text.IDS_EVENTMSG3, text.IDS_EVENTMSG4, text.IDS_EVENTMSG5};
    RecoveryTexts recoveryTexts;
    recoveryTexts.reasons = {text.IDS_RECOVERY_ADAPTER_RETURNED, text.IDS_RECOVERY_RESUMED,
                             text.IDS_RECOVERY_DRIVER_LATE, text.IDS_RECOVERY_CONFIG_LOST, text.IDS_RECOVERY_RADIO_ON};
    recoveryTexts.seconds = text.IDS_DOWNTIME_SECONDS;
    recoveryTexts.minutes = text.IDS_DOWNTIME_MINUTES;
    recoveryTexts.hours = text.IDS_DOWNTIME_HOURS;
    // An empty log still gets a line, so the heading never stands alone.
    if (context.eventLog.empty()) report.Line("(no events)");
    for (const EventLogEntry& entry : context.eventLog) {
        report.Line(FormatEventTime(entry.record) + "  " + FormatEntryMessage(entry, driverTexts, recoveryTexts));
    }
}

// A trace line as one report line: its own line ends (and a blank after
// one) are the report's to set.
std::string TraceLineText(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

void AddTrace(ReportText& report) {
    const std::vector<std::string> lines = RecentTraceLines();
    // The heading carries the number of lines RecentTraceLines returned, and the lines keep its
    // order.
    report.Heading("Trace (newest " + std::to_string(lines.size()) + " lines, oldest first)");
    for (const std::string& line : lines) report.Line(TraceLineText(line));
}

}  // namespace

// Collects the stored keys for masking: the PSK clamped to its array size even when the stored
// length is larger, the RADIUS key and each WEP key. Empty strings are dropped because an empty
// search string would match at every position.
std::vector<std::string> StoredSecrets(const AP_CONFIG_DATA& record) {
    const AUTH_SECU_DATA& security = record.AuthSecuData;
    std::vector<std::string> secrets;
    const std::size_t pskBytes = std::min<std::size_t>(security.PskKeyLen, sizeof security.PskKey);
    secrets.emplace_back(reinterpret_cast<const char*>(security.PskKey), pskBytes);
    secrets.push_back(KeyFieldText(security.RadiusKey));
    for (const auto& key : security.WepKey) secrets.push_back(KeyFieldText(key));
    std::erase_if(secrets, [](const std::string& secret) { return secret.empty(); });
    return secrets;
}

// Replaces every occurrence of each secret of at least kShortestRedactedSecret characters with
// eight asterisks. The search resumes just past the inserted mask, so the mask is not scanned
// again. Because every mask has the same length, the report does not reveal a key's length; for
// example, "psk abcdef12" becomes "psk ********".
std::string RedactSecrets(std::string text, const std::vector<std::string>& secrets) {
    // Longest first, so a key that contains another is hidden whole.
    std::vector<std::string> ordered = secrets;
    std::sort(ordered.begin(), ordered.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& secret : ordered) {
        if (secret.size() < kShortestRedactedSecret) continue;
        const std::string mask(8, '*');
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + mask.size())) {
            text.replace(at, secret.size(), mask);
        }
    }
    return text;
}

// Zeroes the record before reading, so a failed read leaves zero fields. The same record feeds the
// region section and the list of secrets to mask.
std::string BuildDiagnosticsReport(const PageContext& context, const DiagnosticsOptions& options) {
    CNvApApi& api = context.api;
    AP_CONFIG_DATA stored;
    std::memset(&stored, 0, sizeof stored);
    api.NVAP_ReadConfigData(&stored);

    ReportText report;
    AddHeader(report, options);
    const AboutTexts about = ReadAboutTexts(api, options.redirection);
    AddProgramFiles(report, about);
    AddOperatingSystem(report, api);
    // Queries the model once and shares it between the adapter and region sections.
    const std::optional<int> model = DeviceModel(api);
    AddAdapter(report, api, about, model);
    AddRegions(report, api, model, stored);
    AddSettingsFile(report, api);
    AddBlockAck(report, api);
    AddSettings(report, api.m_Settings);
    AddEventLog(report, context);
    AddTrace(report);
    // Redaction runs over the whole finished text, so event and trace lines are covered too.
    return RedactSecrets(report.Text(), StoredSecrets(stored));
}

// Puts a fixed three-byte prefix ahead of the report text for the saved file.
std::string DiagnosticsFileBytes(std::string_view report) { return "\xEF\xBB\xBF" + std::string(report); }
