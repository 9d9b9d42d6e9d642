/*
 * Pins the behaviour of the country-region functions: exact label text with its blanks, table
 * sizes per model and 802.11h state, joining of custom labels, clamping of channel counts, which
 * custom entries a build adds, how entries are cut by the highest code, where the highest codes
 * sit in the query word, the 5 GHz list chosen per model, and lookup by code. The helpers build
 * BandChannels from literal lists and compare lists by their codes only.
 */
#include "config/country_regions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// The list must hold at most kMaxChannelsPerBand numbers, because each number is written into raw
// before BoundedChannels clamps anything. The number of values becomes the reported count.
BandChannels Channels(std::initializer_list<int> numbers) {
    unsigned char raw[kMaxChannelsPerBand] = {};
    int i = 0;
    for (int n : numbers) raw[i++] = static_cast<unsigned char>(n);
    return BoundedChannels(raw, i);
}

// Reducing a list to its codes lets cases compare lists without restating every label.
std::vector<int> Codes(const RegionList& list) {
    std::vector<int> codes;
    for (const RegionEntry& entry : list) codes.push_back(entry.code);
    return codes;
}

// Both ends are inclusive: Range(0, 3) is {0, 1, 2, 3}. When first > last the result is empty.
std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int v = first; v <= last; ++v) values.push_back(v);
    return values;
}

// Whole strings are compared, so a change in spacing in any listed row fails here. Each case's
// code also serves as the index into that model's table.
TEST(CountryRegions, LabelsAreQuotedExactlyWithTheirBlanks) {
    const struct {
        int model;
        bool ieee80211h;
        std::size_t code;
        std::string label;
    } cases[] = {
        {4, false, 0, "0:   CH   36,   40,   44,   48,   52,   56,   60,   64, 149, 153, 157, 161, 165"},
        {4, false, 10, "10:  CH   36,   40,   44,   48, 149, 153, 157, 161, 165"},
        {8, false, 14,
         "14:  CH   36,   40,   44,   48,   52,   56,   60,   64, 100, 104 108, 112, 116, 136, 140, 149, 153, 157, "
         "161, 165"},
        {4, true, 8, "8:   No Channel Support "},
        {4, true, 10, "10:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165"},
        {4, true, 7, "7:   CH   36,   40,   44,   48,   149, 153, 157, 161, 165"},
        {2, false, 8, "8:   CH   52,   56,   60,   64"},
        {3, false, 10, "10:  CH   34,   36,   38,   40,   42,   44,   46,   48,   52,   56,   60,   64"},
        {2, true, 7, "7:   CH   36,   40,   44,   48, 149, 153, 157, 161, 165"},
        {2, true, 8, "8:   No Channel Support"},
        {3, true, 10, "10:  CH   34,   36,   38,   40,   42,   44,   46,   48"},
        {2, true, 3, "3:   CH 149, 153, 157, 161"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> labels = FixedLabels5G(c.model, c.ieee80211h);
        // ASSERT ends the test on failure, which keeps labels[c.code] from reading past the table.
        ASSERT_LT(c.code, labels.size()) << c.model;
        EXPECT_EQ(labels[c.code], c.label) << "model " << c.model << " 11h " << c.ieee80211h;
    }
    EXPECT_EQ(FixedLabels24G(), (std::vector<std::string>{"0: CH1-11", "1: CH1-13", "2: CH10-11", "3: CH10-13",
                                                          "4: CH14", "5: CH1-14", "6: CH3-9", "7: CH5-13"}));
    EXPECT_EQ(Model0And1Labels5G(false).at(3), "3: CH   52,   56,   60,   64, 149, 153, 157, 161");
    EXPECT_EQ(Model0And1Labels5G(true).at(7), "7: CH   36,   40,   44,   48, 149, 153, 157, 161, 165");
}

TEST(CountryRegions, TableSizesByModelAndVariant) {
    const struct {
        int model;
        std::size_t a, b;
    } cases[] = {{4, 17, 17}, {5, 17, 17}, {8, 17, 17}, {2, 11, 11}, {3, 11, 11},
                 {0, 0, 0},   {1, 0, 0},   {9, 0, 0},   {-1, 0, 0}};
    // Models 9 and -1 sit just outside the ranges. Models 0 and 1 give empty lists because
    // FixedLabels5G does not serve them.
    for (const auto& c : cases) {
        EXPECT_EQ(FixedLabels5G(c.model, false).size(), c.a) << c.model;
        EXPECT_EQ(FixedLabels5G(c.model, true).size(), c.b) << c.model;
    }
    EXPECT_EQ(Model0And1Labels5G(false).size(), 9u);
    EXPECT_EQ(Model0And1Labels5G(true).size(), 8u);
    // Every fixed label starts with its own code.
    for (int model : {2, 4}) {
        for (bool h : {false, true}) {
            const auto labels = FixedLabels5G(model, h);
            for (std::size_t i = 0; i < labels.size(); ++i) {
                // rfind with position 0 returns 0 only when the label begins with "i:". A row
                // shifted by one place fails, since "10:" does not begin with "1:".
                EXPECT_EQ(labels[i].rfind(std::to_string(i) + ":", 0), 0u) << labels[i];
            }
        }
    }
}

TEST(CountryRegions, CustomLabelJoinsTheChannels) {
    const struct {
        BandChannels channels;
        std::string_view prefix;
        std::string label;
    } cases[] = {
        {Channels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), kCustomPrefix24G, "30: CH1,2,3,4,5,6,7,8,9,10,11"},
        {Channels({6}), kCustomPrefix24G, "30: CH6"},
        {Channels({36, 149}), kCustomPrefix5G, "30:   CH36,149"},
        {Channels({}), kCustomPrefix24G, "30: CH"},
    };
    // The empty case shows that the prefix comes back alone, with no trailing comma.
    for (const auto& c : cases) EXPECT_EQ(CustomRegionLabel(c.prefix, c.channels.View()), c.label);
}

TEST(CountryRegions, ChannelCountsAreHeldToTheArray) {
    unsigned char raw[kMaxChannelsPerBand];
    for (int i = 0; i < kMaxChannelsPerBand; ++i) raw[i] = static_cast<unsigned char>(i + 1);
    const struct {
        int reported, kept;
    } cases[] = {{0, 0}, {11, 11}, {32, 32}, {33, 32}, {1000, 32}, {-5, 0}};
    // Counts above 32 and negative counts are both checked, and View's size must follow the
    // clamped count.
    for (const auto& c : cases) {
        const BandChannels band = BoundedChannels(raw, c.reported);
        EXPECT_EQ(band.count, c.kept) << c.reported;
        EXPECT_EQ(band.View().size(), static_cast<std::size_t>(c.kept));
    }
}

TEST(CountryRegions, BuildAddsCustomEntriesWhereTheModelAllows) {
    const BandChannels none = Channels({});
    const BandChannels some24 = Channels({1, 6, 11});
    const BandChannels some5 = Channels({36, 40});
    const struct {
        std::optional<int> model;
        const BandChannels* c24;
        const BandChannels* c5;
        std::size_t size24, size5;
        bool custom24, custom5;
    } cases[] = {
        {4, &none, &none, 8, 17, false, false},
        {4, &some24, &some5, 9, 18, true, true},
        {2, &some24, &some5, 9, 11, true, false},  // models 2 and 3 have no custom 5 GHz region
        {0, &some24, &some5, 9, 0, true, false},   // 5 GHz labels of models 0 and 1 come later
        {std::nullopt, &none, &some5, 8, 0, false, false},
        {9, &none, &some5, 8, 0, false, false},
    };
    // Model 2 keeps its 11 labels despite 5 GHz channels. Model 0 gets the 2.4 GHz custom entry
    // but no 5 GHz labels. No model, and model 9, give no 5 GHz labels either.
    for (const auto& c : cases) {
        const RegionLabels built = BuildRegionLabels(*c.c24, *c.c5, c.model, false);
        EXPECT_EQ(built.labels24G.size(), c.size24) << c.model.value_or(-1);
        EXPECT_EQ(built.labels5G.size(), c.size5) << c.model.value_or(-1);
        EXPECT_EQ(built.customRegion24G, c.custom24);
        EXPECT_EQ(built.customRegion5G, c.custom5);
    }
    const RegionLabels built = BuildRegionLabels(some24, some5, 4, false);
    EXPECT_EQ(built.labels24G.back(), "30: CH1,6,11");
    EXPECT_EQ(built.labels5G.back(), "30:   CH36,40");
}

// labels24Custom holds the eight fixed labels plus a custom one. With maxCode 8 the limit reaches
// the custom place (9 <= 9), yet only codes 0..7 are fixed. With 17 labels, 16 gives 17 <= 17 and
// every label, while 20 exceeds the list and also keeps every label.
TEST(CountryRegions, EntriesToShowFollowTheHighestAcceptedCode) {
    const auto labels24 = FixedLabels24G();
    auto labels24Custom = labels24;
    labels24Custom.push_back("30: CH1,6");
    const auto labels5 = FixedLabels5G(4, false);
    auto withCustom30 = [](std::vector<int> codes) {
        codes.push_back(kCustomRegion);
        return codes;
    };
    const struct {
        const std::vector<std::string>* labels;
        bool custom;
        unsigned maxCode;
        std::vector<int> codes;
    } cases[] = {
        {&labels24, false, 0, Range(0, 7)},                           // 0: no limit
        {&labels24Custom, true, 0, withCustom30(Range(0, 7))},
        {&labels24Custom, true, 3, withCustom30(Range(0, 3))},
        {&labels24, false, 3, Range(0, 3)},
        {&labels24, false, 7, Range(0, 7)},
        {&labels24, false, 8, Range(0, 7)},                           // beyond the list: every label
        {&labels24Custom, true, 8, withCustom30(Range(0, 7))},        // reaches the custom place only
        {&labels5, false, 20, Range(0, 16)},
        {&labels5, false, 16, Range(0, 16)},
        {&labels5, false, 9, Range(0, 9)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Codes(EntriesToShow(*c.labels, c.custom, c.maxCode)), c.codes) << c.maxCode;
    }
    // Labels travel with their codes: position 2 keeps its own label, and the custom label stays
    // last.
    const RegionList shown = EntriesToShow(labels24Custom, true, 3);
    EXPECT_EQ(shown.back().label, "30: CH1,6");
    EXPECT_EQ(shown[2].label, "2: CH10-11");
}

// In 0x10037777, bits 16 to 23 hold 0x03, which gives 3, and bits 24 to 31 hold 0x10, which gives
// 16. 0xFFFF has nothing above bit 15, so it gives 0.
TEST(CountryRegions, HighestCodesComeFromTheUpperBytes) {
    EXPECT_EQ(HighestRegion24G(0x10037777u), 3u);
    EXPECT_EQ(HighestRegion5G(0x10037777u), 16u);
    EXPECT_EQ(HighestRegion24G(0xFFFFu), 0u);
}

TEST(CountryRegions, FiveGigahertzListByModel) {
    // shown is model 4's table cut at code 5. The model 2 case gets this same list, because any
    // model from 2 to 8 passes shown5G through whichever table built it.
    const RegionList shown = EntriesToShow(FixedLabels5G(4, false), false, 5);
    const struct {
        std::optional<int> model;
        bool h;
        std::vector<int> codes;
    } cases[] = {
        {0, false, Range(0, 8)},
        {1, true, Range(0, 7)},
        {4, false, Range(0, 5)},
        {2, false, Range(0, 5)},
        {std::nullopt, false, std::vector<int>(11, 0)},  // as created: every code 0
        {12, false, std::vector<int>(11, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Codes(RegionList5GFor(c.model, c.h, shown)), c.codes) << c.model.value_or(-1);
    }
    // The created row 8 keeps blanks after its commas, while model 0's rows start "0: CH" followed
    // by padding blanks.
    EXPECT_EQ(RegionList5GFor(std::nullopt, false, shown).at(8).label, "8: CH 52, 56, 60, 64");
    EXPECT_EQ(RegionList5GFor(0, false, shown).at(0).label.substr(0, 7), "0: CH  ");
}

TEST(CountryRegions, SelectionByCode) {
    // The list holds codes 0..7 and then 30 at index 8. Codes 12 and -1 are absent, so they fall
    // back to index 0.
    RegionList list = EntriesToShow(FixedLabels24G(), false, 0);
    list.push_back({"30: CH6", kCustomRegion});
    const struct {
        int code, index;
    } cases[] = {{0, 0}, {5, 5}, {30, 8}, {12, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(IndexOfRegionCode(list, c.code), c.index) << c.code;
    EXPECT_EQ(IndexOfRegionCode({}, 3), -1);
    EXPECT_EQ(IndexOfRegionCode(CreatedRegionList5G(), 5), 0) << "every created entry carries code 0";
}

}  // namespace
