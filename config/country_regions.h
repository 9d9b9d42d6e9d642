// Country regions of the two bands: the fixed label tables (chosen by the
// adapter's model and its 802.11h state), the custom region 30 composed from
// the library's channels, how many regions a list shows, and the channel
// numbers the library returns for a region.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kCustomRegion = 30;
inline constexpr int kMaxChannelsPerBand = 32;

// One entry of a region list: its label and the region code it stands for.
struct RegionEntry {
    std::string label;
    int code = 0;
    bool operator==(const RegionEntry&) const = default;
};
using RegionList = std::vector<RegionEntry>;

// The channel numbers of one band, ascending, as the library filled them; the
// count it reported is held to the array (0 to 32).
struct BandChannels {
    std::array<std::uint8_t, kMaxChannelsPerBand> numbers{};
    int count = 0;

    std::span<const std::uint8_t> View() const { return {numbers.data(), static_cast<std::size_t>(count)}; }
    bool Empty() const { return count == 0; }
};
BandChannels BoundedChannels(const unsigned char (&numbers)[kMaxChannelsPerBand], int reportedCount);

// The custom region's label: prefix, then every channel but the last as
// "%d," and the last as "%d" ("30: CH1,2,3").
std::string CustomRegionLabel(std::string_view prefix, std::span<const std::uint8_t> channels);
inline constexpr std::string_view kCustomPrefix24G = "30: CH";
inline constexpr std::string_view kCustomPrefix5G = "30:   CH";

// The fixed 2.4 GHz labels, codes 0 to 7.
std::vector<std::string> FixedLabels24G();
// The fixed 5 GHz labels for a model: 17 for models 4 to 8, 11 for models 2
// and 3, none for any other model. ieee80211h chooses the second variant.
std::vector<std::string> FixedLabels5G(int model, bool ieee80211h);
// The 5 GHz labels of models 0 and 1 (nine, or eight with 802.11h).
std::vector<std::string> Model0And1Labels5G(bool ieee80211h);
// The 5 GHz list as the page creates it, before anything knows the model:
// eleven labels, every one with code 0.
RegionList CreatedRegionList5G();

// The label lists of both bands, before they are shortened.
struct RegionLabels {
    std::vector<std::string> labels24G;
    std::vector<std::string> labels5G;
    bool customRegion24G = false;  // labels24G ends with the custom region
    bool customRegion5G = false;   // labels5G ends with the custom region
};

// custom24G / custom5G: what the library returns for region 30. model:
// nullopt when the library could not tell it. Models 2 and 3 never get a
// custom 5 GHz entry; models outside 2 to 8 get no 5 GHz labels here.
RegionLabels BuildRegionLabels(const BandChannels& custom24G, const BandChannels& custom5G,
                               std::optional<int> model, bool ieee80211h);

// The entries a list shows given the highest region code the adapter accepts
// (0: no limit): the fixed codes 0 to maxCode followed by the custom entry,
// or, when maxCode is 0 or the list is not that long, every label. The
// custom entry carries code 30, every other entry its position.
RegionList EntriesToShow(const std::vector<std::string>& labels, bool hasCustom, unsigned maxCode);

// The highest accepted codes in the first word of the region query.
inline unsigned HighestRegion24G(std::uint32_t word) { return (word >> 16) & 0xFFu; }
inline unsigned HighestRegion5G(std::uint32_t word) { return (word >> 24) & 0xFFu; }

// What the 5 GHz region list holds: the model 0 and 1 table, the entries to
// show for models 2 to 8, the created list for any other model.
RegionList RegionList5GFor(std::optional<int> model, bool ieee80211h, const RegionList& shown5G);

// Index of the first entry carrying `code`, else 0; -1 for an empty list.
int IndexOfRegionCode(const RegionList& list, int code);
