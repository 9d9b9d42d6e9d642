/*
 * Turns the text of the scenario file into a Scenario. ParseScenario walks the text line by line,
 * drops '#' comments and blank lines, takes the key before the first '=', and looks it up in a
 * static table of setters. Each setter parses the value with one of the small parsers here (a
 * ranged integer, an on/off switch, a rate, a channel list, a fault or a MAC address) and writes
 * its Scenario field only when parsing succeeds, so a bad value leaves the default in place. A
 * repeated key overwrites the earlier value, except fault, whose lines accumulate. Problems are
 * collected as "line N: ..." messages, and parsing carries on.
 */
#include "simdriver/scenario.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

#include "core/nvap_entry_points.h"
#include "simdriver/channels.h"

namespace simdrv {

namespace {

// Strips spaces, tabs and carriage returns at both ends, so files with CRLF line ends parse like
// LF ones.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<long long> ParseInteger(std::string_view s, long long low, long long high) {
    s = Trim(s);
    long long value = 0;
    // from_chars must consume the whole trimmed text, so "12x", "" and "+5" all fail. A value
    // outside [low, high] fails too.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<bool> ParseSwitch(std::string_view s) {
    s = Trim(s);
    if (s == "1" || s == "on" || s == "yes" || s == "true") return true;
    if (s == "0" || s == "off" || s == "no" || s == "false") return false;
    return std::nullopt;
}

std::optional<double> ParseRate(std::string_view s) {
    std::string text(Trim(s));
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod needs NUL-terminated text, which is why the value is copied into a string first.
    double value = std::strtod(text.c_str(), &end);
    // The whole text must be a number from 0 to 600. The negated form also rejects NaN, because
    // every comparison with NaN is false. A value like "inf" parses but fails the range check.
    if (end != text.c_str() + text.size() || !(value >= 0.0 && value <= 600.0)) return std::nullopt;
    return value;
}

// "1-11" or "36,40,44" or a mix; at most 32 valid channels, kept ascending.
std::optional<std::vector<int>> ParseChannels(std::string_view s) {
    std::vector<int> out;
    s = Trim(s);
    while (!s.empty()) {
        size_t comma = s.find(',');
        // Each comma-separated item is one channel or a "first-last" range. An empty item, as in
        // "1,,6", fails ParseInteger, and so does a reversed range such as "11-1".
        std::string_view item = Trim(s.substr(0, comma));
        s = comma == std::string_view::npos ? std::string_view{} : s.substr(comma + 1);
        size_t dash = item.find('-');
        auto first = ParseInteger(item.substr(0, dash), 1, 196);
        auto last = dash == std::string_view::npos ? first : ParseInteger(item.substr(dash + 1), 1, 196);
        if (!first || !last || *last < *first) return std::nullopt;
        for (long long c = *first; c <= *last; ++c) {
            // Each channel must lie in 1..196 and have a known frequency. One unknown channel
            // inside a range rejects the whole list.
            if (ChannelToFrequencyKHz(static_cast<int>(c)) == 0) return std::nullopt;
            out.push_back(static_cast<int>(c));
        }
    }
    // Overlapping items merge, so "1-3, 2, 6" gives 1, 2, 3, 6. The channel limit is checked after
    // merging. An empty value yields an empty list, which counts as valid.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    if (out.size() > kMaxChannelsPerBand) return std::nullopt;
    return out;
}

bool IsEntryPointName(std::string_view name) {
#define SIMDRV_NAME(entry, params) #entry,
    // The X-macro expands NVAP_ENTRY_POINTS into one string literal per entry point. A fault can
    // therefore name only an entry point on that list.
    static const char* const names[] = {NVAP_ENTRY_POINTS(SIMDRV_NAME)};
#undef SIMDRV_NAME
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// "NVAP_Name:call" or "NVAP_Name:call:result".
std::optional<FaultSpec> ParseFault(std::string_view s) {
    s = Trim(s);
    FaultSpec fault;
    // text keeps the whole trimmed value, colons included. For example, "NVAP_GetWinOS:1:-5" gives
    // entryPoint NVAP_GetWinOS, onCall 1 and result -5. Without a third part, result stays 0.
    fault.text = std::string(s);
    size_t colon = s.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    fault.entryPoint = std::string(Trim(s.substr(0, colon)));
    if (!IsEntryPointName(fault.entryPoint)) return std::nullopt;
    std::string_view rest = s.substr(colon + 1);
    size_t second = rest.find(':');
    // Everything up to a second colon must be a call number from 1 to 1000000000. A fourth part,
    // as in "X:1:2:3", makes the result text "2:3" and fails.
    auto call = ParseInteger(rest.substr(0, second), 1, 1000000000);
    if (!call) return std::nullopt;
    fault.onCall = static_cast<int>(*call);
    if (second != std::string_view::npos) {
        auto result = ParseInteger(rest.substr(second + 1), -2147483647 - 1LL, 2147483647);
        if (!result) return std::nullopt;
        fault.result = static_cast<int>(*result);
    }
    return fault;
}

// "02-11-22-33-44-55" or with colons; case does not matter.
std::optional<std::array<unsigned char, 6>> ParseMac(std::string_view s) {
    s = Trim(s);
    // Exactly 17 characters: six two-digit hex pairs and five separators. Each separator may
    // independently be '-' or ':', so mixed separators are accepted.
    if (s.size() != 17) return std::nullopt;
    std::array<unsigned char, 6> mac{};
    for (size_t i = 0; i < 6; ++i) {
        if (i > 0 && s[3 * i - 1] != '-' && s[3 * i - 1] != ':') return std::nullopt;
        unsigned value = 0;
        // Base-16 from_chars takes either letter case. A pair like "5G" stops after one digit and
        // fails the end check.
        auto [end, ec] = std::from_chars(s.data() + 3 * i, s.data() + 3 * i + 2, value, 16);
        if (ec != std::errc() || end != s.data() + 3 * i + 2) return std::nullopt;
        mac[i] = static_cast<unsigned char>(value);
    }
    return mac;
}

using Setter = std::function<bool(Scenario&, std::string_view)>;

template <typename T>
Setter IntSetter(T Scenario::*member, long long low, long long high) {
    return [=](Scenario& s, std::string_view v) {
        auto n = ParseInteger(v, low, high);
        if (n) s.*member = static_cast<T>(*n);
        return n.has_value();
    };
}

Setter SwitchSetter(bool Scenario::*member) {
    return [=](Scenario& s, std::string_view v) {
        auto b = ParseSwitch(v);
        if (b) s.*member = *b;
        return b.has_value();
    };
}

const std::map<std::string, Setter, std::less<>>& Setters() {
    // The table is built once, on first use, as a function-local static. std::less<> lets find
    // look up a string_view key without building a std::string.
    static const std::map<std::string, Setter, std::less<>> setters = {
        {"adapter_present", SwitchSetter(&Scenario::adapterPresent)},
        {"adapters", IntSetter(&Scenario::adapters, 0, 3)},
        {"driver_not_ready_polls", IntSetter(&Scenario::driverNotReadyPolls, 0, 1000000)},
        {"drop_running_config", IntSetter(&Scenario::dropRunningConfig, 0, 2147483647)},
        {"radio", SwitchSetter(&Scenario::radioOn)},
        {"model", IntSetter(&Scenario::model, 0, 255)},
        {"supports_11n", SwitchSetter(&Scenario::supports11n)},
        {"supports_5ghz", SwitchSetter(&Scenario::supports5G)},
        {"os_generation",
         [](Scenario& s, std::string_view v) {
             // Setting this optional makes the scenario's code take the place of the host's own.
             auto n = ParseInteger(v, 0, 99);
             if (n) s.osGeneration = static_cast<int>(*n);
             return n.has_value();
         }},
        {"admin",
         [](Scenario& s, std::string_view v) {
             auto b = ParseSwitch(v);
             if (b) s.admin = *b;
             return b.has_value();
         }},
        {"signal_dbm", IntSetter(&Scenario::signalDbm, -120, 0)},
        {"station_arrivals_per_minute",
         [](Scenario& s, std::string_view v) {
             auto r = ParseRate(v);
             if (r) s.stationArrivalsPerMinute = *r;
             return r.has_value();
         }},
        {"station_stay_seconds", IntSetter(&Scenario::stationStaySeconds, 1, 86400)},
        {"ieee80211h", SwitchSetter(&Scenario::ieee80211h)},
        {"side_band", IntSetter(&Scenario::sideBand, -2147483647 - 1LL, 2147483647)},
        {"custom_channels_24g",
         [](Scenario& s, std::string_view v) {
             auto c = ParseChannels(v);
             // Rejects the whole list if any channel is a 5 GHz one. An empty list passes all_of
             // and empties the custom list.
             if (c && std::all_of(c->begin(), c->end(), [](int ch) { return !Is5GChannel(ch); })) {
                 s.customChannels24G = *c;
                 return true;
             }
             return false;
         }},
        {"custom_channels_5g",
         [](Scenario& s, std::string_view v) {
             auto c = ParseChannels(v);
             if (c && std::all_of(c->begin(), c->end(), [](int ch) { return Is5GChannel(ch); })) {
                 s.customChannels5G = *c;
                 return true;
             }
             return false;
         }},
        {"os_wireless_service", SwitchSetter(&Scenario::osWirelessService)},
        {"other_process", SwitchSetter(&Scenario::otherProcess)},
        {"seed",
         [](Scenario& s, std::string_view v) {
             // Accepts seeds up to 2^53 - 1. Setting one fills the optional field.
             auto n = ParseInteger(v, 0, 9007199254740991LL);
             if (n) s.seed = static_cast<uint64_t>(*n);
             return n.has_value();
         }},
        {"adapter_mac",
         [](Scenario& s, std::string_view v) {
             // "host" switches to the host's interface address and drops any given address. A
             // given address switches "host" off, so the last valid adapter_mac line wins.
             if (Trim(v) == "host") {
                 s.adapterMacFromHost = true;
                 s.adapterMac.reset();
                 return true;
             }
             auto mac = ParseMac(v);
             if (mac) {
                 s.adapterMac = *mac;
                 s.adapterMacFromHost = false;
             }
             return mac.has_value();
         }},
        {"fault",
         [](Scenario& s, std::string_view v) {
             auto f = ParseFault(v);
             // Each valid fault line adds one more entry, so several faults can be armed at once.
             if (f) s.faults.push_back(*f);
             return f.has_value();
         }},
    };
    return setters;
}

}  // namespace

// Always starts from a default Scenario, so whatever the text does not set keeps its default
// value.
Scenario ParseScenario(std::string_view text, std::vector<std::string>& problems) {
    Scenario scenario;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Every line counts, blank and comment lines included, so each message names the line's
        // real place in the file.
        ++lineNumber;
        size_t hash = line.find('#');
        // Everything after the first '#' is dropped, even inside a value.
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problems.push_back(where + "no '='");
            continue;
        }
        std::string_view key = Trim(line.substr(0, eq));
        auto setter = Setters().find(key);
        if (setter == Setters().end()) {
            problems.push_back(where + "unknown key '" + std::string(key) + "'");
        } else if (!setter->second(scenario, line.substr(eq + 1))) {
            problems.push_back(where + "bad value for '" + std::string(key) + "'");
        }
    }
    return scenario;
}

}  // namespace simdrv
