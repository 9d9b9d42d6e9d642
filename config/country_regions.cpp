/*
 * Builds the country-region lists for the 2.4 GHz and 5 GHz choosers. Fixed label tables are
 * picked by adapter model and 802.11h state. BuildRegionLabels adds a custom region-30 label made
 * from channel numbers. EntriesToShow cuts a label list at the highest accepted code and gives
 * each entry its code. RegionList5GFor then picks which 5 GHz list applies, and IndexOfRegionCode
 * maps a stored code back to a position in a list. In every fixed table an entry's index is its
 * region code, which is what lets EntriesToShow use positions as codes.
 */
#include "config/country_regions.h"

#include <algorithm>

namespace {

// Labels are shown exactly as written here; the runs of blanks line the
// channel numbers up in the list.
constexpr const char* kLabels24G[] = {
    "0: CH1-11", "1: CH1-13", "2: CH10-11", "3: CH10-13", "4: CH14", "5: CH1-14", "6: CH3-9", "7: CH5-13",
};
// Models 4 to 8 without 802.11h: 17 rows, codes 0 to 16.
constexpr const char* kLabels5GModel4To8A[] = {
    "0:   CH   36,   40,   44,   48,   52,   56,   60,   64, 149, 153, 157, 161, 165",
    "1:   CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140",
    "2:   CH   36,   40,   44,   48,   52,   56,   60,   64",
    "3:   CH   52,   56,   60,   64, 149, 153, 157, 161",
    "4:   CH 149, 153, 157, 161, 165",
    "5:   CH 149, 153, 157, 161",
    "6:   CH   36,   40,   44,   48",
    "7:   CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161, 165",
    "8:   CH   52,   56,   60,   64",
    "9:   CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 132, 136, 140, 149, 153, 157, 161, 165",
    "10:  CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "11:  CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 149, 153, 157, 161",
    "12:  CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140",
    "13:  CH   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161",
    "14:  CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104 108, 112, 116, 136, 140, 149, 153, 157, 161, 165",
    "15:  CH   149, 153, 157, 161, 165, 169, 173",
    "16:  CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161, 165, 169, 173",
};
// The 802.11h variant for models 4 to 8 has the same 17 codes, most of them with fewer channels;
// code 8 lists no channels at all.
constexpr const char* kLabels5GModel4To8B[] = {
    "0:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "1:   CH   36,   40,   44,   48",
    "2:   CH   36,   40,   44,   48",
    "3:   CH 149, 153, 157, 161",
    "4:   CH 149, 153, 157, 161, 165",
    "5:   CH 149, 153, 157, 161",
    "6:   CH   36,   40,   44,   48",
    "7:   CH   36,   40,   44,   48,   149, 153, 157, 161, 165",
    "8:   No Channel Support ",
    "9:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "10:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "11:   CH   36,   40,   44,   48, 149, 153, 157, 161",
    "12:   CH   36,   40,   44,   48",
    "13:   CH   149, 153, 157, 161",
    "14:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "15:   CH   149, 153, 157, 161, 165, 169, 173",
    "16:   CH   36,   40,   44,   48,   149, 153, 157, 161, 165",
};
// Models 2 and 3 without 802.11h: 11 rows. Only codes 9 and 10 list channels 34 to 46.
constexpr const char* kLabels5GModel2To3A[] = {
    "0:   CH   36,   40,   44,   48,   52,   56,   60,   64, 149, 153, 157, 161, 165",
    "1:   CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140",
    "2:   CH   36,   40,   44,   48,   52,   56,   60,   64",
    "3:   CH   52,   56,   60,   64, 149, 153, 157, 161",
    "4:   CH 149, 153, 157, 161, 165",
    "5:   CH 149, 153, 157, 161",
    "6:   CH   36,   40,   44,   48",
    "7:   CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161, 165",
    "8:   CH   52,   56,   60,   64",
    "9:   CH   34,   38,   42,   46",
    "10:  CH   34,   36,   38,   40,   42,   44,   46,   48,   52,   56,   60,   64",
};
// The 802.11h variant for models 2 and 3, also 11 rows, so that both variants share the same code
// range.
constexpr const char* kLabels5GModel2To3B[] = {
    "0:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "1:   CH   36,   40,   44,   48",
    "2:   CH   36,   40,   44,   48",
    "3:   CH 149, 153, 157, 161",
    "4:   CH 149, 153, 157, 161, 165",
    "5:   CH 149, 153, 157, 161",
    "6:   CH   36,   40,   44,   48",
    "7:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "8:   No Channel Support",
    "9:   CH   34,   38,   42,   46",
    "10:  CH   34,   36,   38,   40,   42,   44,   46,   48",
};
// Models 0 and 1 are reached only through Model0And1Labels5G, never through BuildRegionLabels.
// These rows use a single blank after the colon.
constexpr const char* kLabels5GModel0To1A[] = {
    "0: CH   36,   40,   44,   48,   52,   56,   60,   64, 149, 153, 157, 161, 165",
    "1: CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140",
    "2: CH   36,   40,   44,   48,   52,   56,   60,   64",
    "3: CH   52,   56,   60,   64, 149, 153, 157, 161",
    "4: CH 149, 153, 157, 161, 165",
    "5: CH 149, 153, 157, 161",
    "6: CH   36,   40,   44,   48",
    "7: CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161, 165",
    "8: CH   52,   56,   60,   64",
};
// The 802.11h table for models 0 and 1 has eight rows, one fewer than its plain table.
constexpr const char* kLabels5GModel0To1B[] = {
    "0: CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
    "1: CH   36,   40,   44,   48",
    "2: CH   36,   40,   44,   48",
    "3: CH 149, 153, 157, 161",
    "4: CH 149, 153, 157, 161, 165",
    "5: CH 149, 153, 157, 161",
    "6: CH   36,   40,   44,   48",
    "7: CH   36,   40,   44,   48, 149, 153, 157, 161, 165",
};
// The list the page starts with. CreatedRegionList5G gives every row code 0, so here a row's
// position is not its code.
constexpr const char* kLabels5GCreated[] = {
    "0: CH 36,40,44,48,52,56,60,64,149,153,157,161,165",
    "1: CH 36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140",
    "2: CH 36,40,44,48,52,56,60,64",
    "3: CH 52,56,60,64,149,153,157,161",
    "4: CH 149,153,157,161,165",
    "5: CH 149,153,157,161",
    "6: CH 36,40,44,48",
    "7: CH 36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,149,153,157,161,165",
    "8: CH 52, 56, 60, 64",
    "9: CH 34, 38, 42, 46",
    "10: CH 34, 36, 38, 40, 42, 44, 46, 48, 52, 56, 60, 64",
};

// N is deduced from the array, so adding a row to a table needs no count changed elsewhere.
template <std::size_t N>
std::vector<std::string> Labels(const char* const (&table)[N]) {
    return std::vector<std::string>(std::begin(table), std::end(table));
}

}  // namespace

// The reported count is clamped to 0 to 32, so View never spans past the array: 33 or 1000 keep
// 32, and -5 keeps 0. All 32 bytes are copied whatever the count; View and Empty look only at the
// first count of them.
BandChannels BoundedChannels(const unsigned char (&numbers)[kMaxChannelsPerBand], int reportedCount) {
    BandChannels band;
    band.count = std::clamp(reportedCount, 0, kMaxChannelsPerBand);
    std::copy(std::begin(numbers), std::end(numbers), band.numbers.begin());
    return band;
}

// Channels are joined with bare commas and no blanks. Each uint8_t goes through to_string as a
// number, not a character. An empty span returns the prefix alone, for example "30: CH".
std::string CustomRegionLabel(std::string_view prefix, std::span<const std::uint8_t> channels) {
    std::string label(prefix);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (i != 0) label += ',';
        label += std::to_string(channels[i]);
    }
    return label;
}

std::vector<std::string> FixedLabels24G() { return Labels(kLabels24G); }

// Models 0 and 1 fall through to the empty result here; their labels come from Model0And1Labels5G.
std::vector<std::string> FixedLabels5G(int model, bool ieee80211h) {
    if (model >= 4 && model <= 8) return ieee80211h ? Labels(kLabels5GModel4To8B) : Labels(kLabels5GModel4To8A);
    if (model == 2 || model == 3) return ieee80211h ? Labels(kLabels5GModel2To3B) : Labels(kLabels5GModel2To3A);
    return {};
}

std::vector<std::string> Model0And1Labels5G(bool ieee80211h) {
    return ieee80211h ? Labels(kLabels5GModel0To1B) : Labels(kLabels5GModel0To1A);
}

RegionList CreatedRegionList5G() {
    RegionList list;
    for (const char* label : kLabels5GCreated) list.push_back({label, 0});
    return list;
}

// The 2.4 GHz list is always built, and its custom label is added only when custom24G holds
// channels. The early return leaves labels5G empty when the model is unknown or outside 2 to 8, so
// models 0 and 1 get their 5 GHz list later from RegionList5GFor.
RegionLabels BuildRegionLabels(const BandChannels& custom24G, const BandChannels& custom5G,
                               std::optional<int> model, bool ieee80211h) {
    RegionLabels built;
    built.labels24G = FixedLabels24G();
    if (!custom24G.Empty()) {
        built.customRegion24G = true;
        built.labels24G.push_back(CustomRegionLabel(kCustomPrefix24G, custom24G.View()));
    }
    if (!model || *model < 2 || *model > 8) return built;
    built.labels5G = FixedLabels5G(*model, ieee80211h);
    // Models 2 and 3 pass the range check above but fail this test, so they never get a custom 5
    // GHz entry even when channels exist.
    if (*model >= 4 && !custom5G.Empty()) {
        built.customRegion5G = true;
        built.labels5G.push_back(CustomRegionLabel(kCustomPrefix5G, custom5G.View()));
    }
    return built;
}

RegionList EntriesToShow(const std::vector<std::string>& labels, bool hasCustom, unsigned maxCode) {
    // The empty check keeps the subtraction from wrapping below zero on an empty list.
    const std::size_t fixedCount = labels.size() - (hasCustom && !labels.empty() ? 1 : 0);
    RegionList shown;
    std::size_t fixedShown = fixedCount;
    if (maxCode != 0 && std::size_t{maxCode} + 1 <= labels.size()) {
        // A limit that reaches the custom entry's place still shows only
        // fixed regions before it: there is no fixed region of that code.
        fixedShown = std::min<std::size_t>(std::size_t{maxCode} + 1, fixedCount);
    }
    for (std::size_t i = 0; i < fixedShown; ++i) shown.push_back({labels[i], static_cast<int>(i)});
    // The custom entry is always last and always carries code 30, whatever maxCode cut off before
    // it.
    if (hasCustom && !labels.empty()) shown.push_back({labels.back(), kCustomRegion});
    return shown;
}

// Models 0 and 1 get their own table with position codes, and shown5G is ignored. Models 2 to 8
// get shown5G unchanged. No model, or any other model, gets the created list, where every code is
// 0.
RegionList RegionList5GFor(std::optional<int> model, bool ieee80211h, const RegionList& shown5G) {
    if (model && (*model == 0 || *model == 1)) {
        RegionList list;
        const std::vector<std::string> labels = Model0And1Labels5G(ieee80211h);
        for (std::size_t i = 0; i < labels.size(); ++i) list.push_back({labels[i], static_cast<int>(i)});
        return list;
    }
    if (model && *model >= 2 && *model <= 8) return shown5G;
    return CreatedRegionList5G();
}

// This is a linear search that returns the first match. A code that is absent falls back to index
// 0, so the first entry gets selected. Only an empty list yields -1. On the created 5 GHz list
// every search therefore returns 0.
int IndexOfRegionCode(const RegionList& list, int code) {
    if (list.empty()) return -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].code == code) return static_cast<int>(i);
    }
    return 0;
}
