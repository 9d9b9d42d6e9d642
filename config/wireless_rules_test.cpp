/*
 * Checks the wireless rules with table-driven cases: each test lists inputs and expected results
 * in a local struct array, loops over it, and streams the inputs into failure messages so a
 * failing row can be told apart. Band channel lists are built with small helpers that fill a raw
 * byte array and pass it through BoundedChannels. Mode codes follow the header: 0 and 9 are 2.4
 * GHz, 2 and 8 are 5 GHz, 8 and 9 are the 802.11n ones, and 4 stands for a code that is neither.
 */
#include "config/wireless_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "config/ap_config_record.h"
#include "monitor/ht_table.h"

namespace {

// The list must not exceed kMaxChannelsPerBand numbers, since they are copied into a fixed array.
BandChannels Channels(std::initializer_list<int> numbers) {
    unsigned char raw[kMaxChannelsPerBand] = {};
    int i = 0;
    for (int n : numbers) raw[i++] = static_cast<unsigned char>(n);
    // The count passed on is the number of values copied, not the array size.
    return BoundedChannels(raw, i);
}

// Numbers from first to last by step, so (36, 48, 4) gives 36, 40, 44 and 48; the range must also
// fit kMaxChannelsPerBand.
BandChannels ChannelRange(int first, int last, int step = 1) {
    unsigned char raw[kMaxChannelsPerBand] = {};
    int i = 0;
    for (int n = first; n <= last; n += step) raw[i++] = static_cast<unsigned char>(n);
    return BoundedChannels(raw, i);
}

// An inclusive run of ints for expected channel lists.
std::vector<int> Numbers(int first, int last) {
    std::vector<int> values;
    for (int v = first; v <= last; ++v) values.push_back(v);
    return values;
}

// Texts compare exactly, so the "5 Ghz" row below does not match the 5 GHz text.
const BandTexts kTexts{"2.4 GHz", "5 GHz"};

TEST(WirelessMode, CodeFromTheSelectedText) {
    const struct {
        std::string text;
        bool elevenN;
        int code;
    } cases[] = {
        {"2.4 GHz", true, 9}, {"2.4 GHz", false, 0}, {"5 GHz", true, 8}, {"5 GHz", false, 2},
        {"", true, 0},        {"5 Ghz", true, 0},    {"other", false, 0},
    };
    // Unknown, empty or miscased text falls back to code 0 whether or not 802.11n applies.
    for (const auto& c : cases) EXPECT_EQ(GetWirelessModeCode(c.text, kTexts, c.elevenN), c.code) << c.text;
}

TEST(WirelessMode, TextFromAStoredCode) {
    const struct {
        int code;
        bool elevenN;
        std::string text;
    } cases[] = {
        {9, true, "2.4 GHz"}, {8, true, "5 GHz"},    {2, true, "2.4 GHz"}, {0, true, "2.4 GHz"},
        {0, false, "2.4 GHz"}, {2, false, "5 GHz"},  {8, false, "2.4 GHz"}, {4, false, "2.4 GHz"},
        {4, true, "2.4 GHz"},
    };
    // With elevenN only code 8 shows as 5 GHz and code 2 shows as 2.4 GHz; without it only 2 does,
    // and code 4 shows 2.4 GHz either way.
    for (const auto& c : cases) EXPECT_EQ(GetWirelessModeText(c.code, kTexts, c.elevenN), c.text) << c.code;
}

TEST(WirelessMode, ElevenNApplies) {
    const struct {
        bool support, select, ticked, applies;
    } cases[] = {
        {true, false, false, true}, {true, true, true, true}, {true, true, false, false},
        {false, false, true, false}, {false, true, true, false},
    };
    // The box state matters only when the box is offered; without an 11n adapter nothing applies.
    for (const auto& c : cases) {
        EXPECT_EQ(ElevenNApplies(c.support, c.select, c.ticked), c.applies) << c.support << c.select << c.ticked;
    }
}

TEST(Channels, OfferedByModeSideBandAnd40MHz) {
    const BandChannels ch24 = ChannelRange(1, 11);
    const BandChannels ch5 = Channels({36, 40, 44, 48});
    const struct {
        int mode;
        bool sideBandZero, ticked;
        std::vector<int> offered;
    } cases[] = {
        {9, true, true, Numbers(2, 10)},  // edge channels left out
        {9, false, true, Numbers(1, 11)},
        {9, true, false, Numbers(1, 11)},
        {0, true, true, Numbers(1, 11)},  // only with 802.11n
        {2, true, true, {36, 40, 44, 48}},
        {8, false, false, {36, 40, 44, 48}},
    };
    // Only mode 9 with side band 0 and the box ticked trims 1..11 to 2..10; the 5 GHz modes return
    // the 5 GHz list untouched.
    for (const auto& c : cases) {
        EXPECT_EQ(ChannelsToOffer(c.mode, ch24, ch5, c.sideBandZero, c.ticked), c.offered) << c.mode;
    }
    // Trimming both ends of a two-channel list leaves nothing.
    EXPECT_TRUE(ChannelsToOffer(9, Channels({1, 2}), ch5, true, true).empty());
    EXPECT_TRUE(ChannelsToOffer(8, ch24, Channels({}), false, false).empty());
}

TEST(Channels, RememberedChannelSelectsByNumber) {
    const std::vector<std::string> entries{"1", "6", "11"};
    const struct {
        std::string remembered;
        int index;
    } cases[] = {{"6", 1}, {"006", 1}, {"11", 2}, {"7", 0}, {"", 0}, {"x", 0}, {" 6", 1}};
    // The remembered text is read as a number: "006" and " 6" select index 1, while "7", "" and
    // "x" fall back to index 0.
    for (const auto& c : cases) EXPECT_EQ(ChannelEntryToSelect(entries, c.remembered), c.index) << c.remembered;
    // An empty list selects nothing.
    EXPECT_EQ(ChannelEntryToSelect({}, "6"), -1);
}

TEST(Channels, SpanFor40MHz) {
    EXPECT_TRUE(SpanAllows40MHz(ChannelRange(1, 11)));
    EXPECT_TRUE(SpanAllows40MHz(ChannelRange(1, 5)));
    // 1 to 4 spans only 3.
    EXPECT_FALSE(SpanAllows40MHz(ChannelRange(1, 4)));
    EXPECT_FALSE(SpanAllows40MHz(Channels({14})));
    EXPECT_FALSE(SpanAllows40MHz(Channels({})));
}

TEST(ExtensionChannel, EntriesForAChannel) {
    const std::vector<int> oneTo11 = Numbers(1, 11);
    const std::vector<int> oneTo14 = Numbers(1, 14);
    // 140 and 165 are offered but belong to no 5 GHz pair.
    const std::vector<int> band5 = {36, 40, 44, 48, 140, 149, 153, 165};
    // Neighbours 5 apart give channel 6 no extension.
    const std::vector<int> sparse = {1, 6, 11};
    const struct {
        const std::vector<int>* list;
        int channel;
        std::vector<std::string> entries;
        bool found;
    } cases[] = {
        {&oneTo11, 6, {"2", "10"}, true},
        {&oneTo11, 3, {"7"}, true},
        {&oneTo11, 11, {"7"}, true},
        {&oneTo11, 1, {"5"}, true},
        {&oneTo14, 14, {"none"}, false},
        {&sparse, 6, {"none"}, false},  // no entry 4 apart
        {&band5, 36, {"40"}, true},
        {&band5, 40, {"36"}, true},
        {&band5, 153, {"149"}, true},
        {&band5, 140, {"none"}, false},
        {&band5, 165, {"none"}, false},
        {&band5, 34, {"none"}, false},  // below 36: walked like 2.4 GHz, no neighbour 4 apart
    };
    // Expected entries list the lower extension before the upper; channel 14 and channels with no
    // neighbour 4 apart give "none".
    for (const auto& c : cases) {
        const ExtensionChoice choice = ExtensionEntries(*c.list, c.channel);
        EXPECT_EQ(choice.entries, c.entries) << c.channel;
        EXPECT_EQ(choice.found, c.found) << c.channel;
    }
}

TEST(ExtensionChannel, CodeBothWays) {
    const struct {
        int allow;
        std::optional<std::string_view> selected;
        int primary;
        unsigned code;
    } toRecord[] = {
        {1, "10", 6, 1}, {1, "2", 6, 3}, {1, "6", 6, 0}, {1, "none", 6, 0},
        {0, "10", 6, 0}, {1, std::nullopt, 6, 0}, {2, "40", 36, 1},
    };
    // 10 over 6 stores 1 and 2 stores 3; the same channel, "none", allow 0 or no selection store
    // 0; allow 2 behaves like 1.
    for (const auto& c : toRecord) {
        EXPECT_EQ(ExtChaCode(c.allow, c.selected, c.primary), c.code) << c.selected.value_or("(nothing)");
    }
    const struct {
        int allow;
        unsigned extcha;
        int primary;
        std::string text;
    } fromRecord[] = {
        {1, 1, 6, "10"}, {1, 3, 6, "2"}, {1, 0, 6, "none"}, {0, 1, 6, "none"}, {1, 2, 6, ""}, {1, 1, 36, "40"},
    };
    // Codes 1 and 3 become the primary plus or minus 4, code 0 or allow 0 gives "none", and code 2
    // gives empty text.
    for (const auto& c : fromRecord) {
        EXPECT_EQ(ExtChannelTextFromRecord(c.allow, c.extcha, c.primary), c.text) << c.extcha;
    }
}

TEST(Bw40Box, ByBandChannelAndExtension) {
    const BandChannels oneTo11 = ChannelRange(1, 11);
    const BandChannels oneTo14 = ChannelRange(1, 14);
    // 10 to 13 spans only 3, too narrow for 40 MHz.
    const BandChannels narrow = ChannelRange(10, 13);
    // The 5 GHz rows never consult the 2.4 GHz list, so they pass it empty.
    const BandChannels empty = Channels({});
    const struct {
        int mode;
        const BandChannels* ch24;
        int channel;
        bool ext;
        int wanted;
        bool enabled, checked;
        std::optional<int> allow;
    } cases[] = {
        {9, &oneTo11, 6, true, 1, true, true, 1},
        {9, &oneTo11, 6, true, 0, true, false, 0},
        {9, &oneTo11, 6, true, 2, true, false, 2},  // only 1 ticks the box
        {0, &oneTo11, 6, true, 1, true, true, 1},
        {9, &oneTo11, 6, false, 1, false, false, std::nullopt},
        {9, &oneTo14, 14, true, 1, false, false, std::nullopt},
        {9, &narrow, 11, true, 1, false, false, std::nullopt},  // channels less than 4 apart
        {9, &empty, -1, true, 1, false, false, std::nullopt},
        {8, &empty, 36, true, 1, true, true, 1},
        {2, &empty, 36, true, 0, true, false, 0},
        {8, &empty, 140, true, 1, false, false, std::nullopt},
        {8, &empty, 165, true, 1, false, false, std::nullopt},
        {8, &empty, 169, true, 1, false, false, std::nullopt},
        {8, &empty, 173, true, 1, false, false, std::nullopt},
        {8, &empty, 44, false, 1, false, false, std::nullopt},
        {4, &oneTo11, 6, true, 1, false, false, std::nullopt},  // not a mode the page writes
    };
    // A disabled decision leaves allowBw40 as nullopt; an enabled one copies wanted and ticks only
    // for 1.
    for (const auto& c : cases) {
        const Bw40BoxDecision d = DecideBw40Box(c.mode, *c.ch24, c.channel, c.ext, c.wanted);
        EXPECT_EQ(d.enabled, c.enabled) << c.mode << " ch " << c.channel;
        EXPECT_EQ(d.checked, c.checked) << c.mode << " ch " << c.channel;
        EXPECT_EQ(d.allowBw40, c.allow) << c.mode << " ch " << c.channel;
    }
}

TEST(Mcs, ListValueAndSearch) {
    const std::vector<std::string> entries = McsEntries("Auto");
    // The automatic entry, 0 to 15 and 32 make 18 entries.
    ASSERT_EQ(entries.size(), 18u);
    EXPECT_EQ(entries.front(), "Auto");
    EXPECT_EQ(entries[1], "0");
    EXPECT_EQ(entries[16], "15");
    EXPECT_EQ(entries.back(), "32");

    const struct {
        std::string text;
        int value;
    } values[] = {{"Auto", 33}, {"0", 0}, {"15", 15}, {"32", 32}, {"auto", 0}};
    // Only the exact automatic text gives 33; "auto" reads as the number 0.
    for (const auto& c : values) EXPECT_EQ(GetMcsValue(c.text, "Auto"), c.value) << c.text;

    const struct {
        std::string text;
        int index;
    } searches[] = {{"Auto", 0}, {"auto", 0}, {"7", 8}, {"1", 2}, {"3", 4}, {"32", 17}, {"15", 16},
                    {"x", -1},   {"", -1}};
    // Each number from 0 to 15 is found one index past its value, "1" stops at index 2 before
    // "10", "auto" finds index 0 by case-insensitive prefix only after wrapping, and no match or
    // empty text gives -1.
    for (const auto& c : searches) EXPECT_EQ(FindEntryFromSecond(entries, c.text), c.index) << c.text;
}

TEST(TxRate, LabelFromTheRateTable) {
    CHTTable table;
    table.InitTable();
    const struct {
        int bw, gi, mcs;
        std::string label;
    } cases[] = {
        {1, 1, 15, "Tx Rate : 300.00 Mbps"},
        {0, 0, 0, "Tx Rate : 6.50 Mbps"},
        {0, 1, 8, "Tx Rate : 14.44 Mbps"},
        {1, 1, 33, "Tx Rate : 43.30 Mbps"},
        {0, 1, 33, "Tx Rate: Not Available"},  // automatic MCS has no 20 MHz rate
        {0, 0, 32, "Tx Rate: Not Available"},
    };
    // Rows hold the 40 MHz flag, guard interval, MCS and expected label; MCS 33 has a rate at 40
    // MHz but none at 20 MHz, and 32 has none at 20 MHz.
    for (const auto& c : cases) EXPECT_EQ(TxRateLabel(table, c.bw, c.gi, c.mcs), c.label) << c.mcs;
}

TEST(LegacyRates, FollowTheBand) {
    const LegacyRateTexts t{"Auto", "1M", "2M", "5.5M", "11M", "6M", "9M", "12M", "18M", "24M", "36M", "48M", "54M"};
    auto codes = [&](int mode) {
        std::vector<int> result;
        for (const RateEntry& e : LegacyRates(mode, t)) result.push_back(e.code);
        return result;
    };
    // Codes are in 500 kb/s units; the 2.4 GHz modes 0 and 9 add the four 802.11b codes after the
    // automatic one.
    const std::vector<int> all{0, 2, 4, 11, 22, 12, 18, 24, 36, 48, 72, 96, 108};
    const std::vector<int> ofdm{0, 12, 18, 24, 36, 48, 72, 96, 108};
    EXPECT_EQ(codes(0), all);
    EXPECT_EQ(codes(9), all);
    EXPECT_EQ(codes(2), ofdm);
    EXPECT_EQ(codes(8), ofdm);
    // Index 3 is the 5.5 Mbps entry, with code 11.
    EXPECT_EQ(LegacyRates(0, t)[3], (RateEntry{"5.5M", 11}));
}

TEST(ModeControls, RateProtectionAndHtByModeAndSettings) {
    struct Case {
        ModeControlInputs in;
        bool rateShown;
        std::optional<bool> rateEnabled;
        bool protectionShown;
        std::optional<bool> protectionEnabled;
        int bgProtection;
        bool htShown;
    };
    // Inputs: mode, bN, 11n adapter, 11N box, TxRate, BgProtection, HT Setting, protection, saved.
    const Case cases[] = {
        {{9, true, true, true, false, false, true, 0, 0}, false, std::nullopt, false, std::nullopt, 0, true},
        {{9, false, true, true, false, false, true, 0, 0}, false, std::nullopt, false, std::nullopt, 0, false},
        {{9, true, true, true, false, false, false, 0, 0}, false, std::nullopt, false, std::nullopt, 0, false},
        {{9, true, true, true, true, false, true, 0, 0}, true, false, false, std::nullopt, 0, true},
        {{0, false, true, false, true, false, false, 1, 1}, true, true, true, true, 1, false},
        {{0, false, false, false, false, false, false, 1, 2}, true, std::nullopt, true, true, 2, false},
        {{2, false, false, false, false, false, false, 0, 2}, true, std::nullopt, true, false, 0, false},
        {{8, true, true, true, false, true, true, 1, 2}, false, std::nullopt, true, std::nullopt, 1, true},
        {{0, false, true, false, false, false, true, 1, 1}, false, std::nullopt, true, true, 1, false},
    };
    // In each row the last two inputs are the current and the saved protection; protectionRestored
    // is expected exactly when the resulting value differs from the current one.
    for (const Case& c : cases) {
        const ModeControlDecision d = DecideModeControls(c.in);
        // Every failure in this iteration is tagged with the row's mode and 802.11n flags.
        SCOPED_TRACE(testing::Message() << "mode " << c.in.modeCode << " bN " << c.in.bN << " 11n "
                                        << c.in.adapterSupports11n << " box " << c.in.elevenNModeTicked);
        EXPECT_EQ(d.rateShown, c.rateShown);
        // nullopt means the rule leaves the rate list's enabled state alone, which happens
        // whenever there is no TxRate setting.
        EXPECT_EQ(d.rateListEnabled, c.rateEnabled);
        EXPECT_EQ(d.protectionShown, c.protectionShown);
        EXPECT_EQ(d.protectionEnabled, c.protectionEnabled);
        EXPECT_EQ(d.bgProtection, c.bgProtection);
        EXPECT_EQ(d.protectionRestored, c.bgProtection != c.in.bgProtection);
        EXPECT_EQ(d.htShown, c.htShown);
    }
}

}  // namespace
