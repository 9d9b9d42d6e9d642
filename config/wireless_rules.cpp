/*
 * Turns the configuration page's wireless settings into decisions as plain functions of their
 * inputs: mode codes from band texts and back, the channels offered for a mode, extension-channel
 * entries and the EXTCHA code stored for them, whether the 40 MHz box may be ticked, the MCS and
 * legacy rate lists, and which rate, protection and 802.11n controls show. No function keeps
 * state; each result depends only on its arguments. LeadingNumber is the shared text-to-number
 * reading behind channel selection, EXTCHA and MCS values.
 */
#include "config/wireless_rules.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "config/ap_config_record.h"
#include "core/format.h"
#include "monitor/ht_table.h"

namespace {

// 40 MHz pairs of the 5 GHz band; a channel's partner is the other member.
constexpr int kPairs5G[][2] = {
    {36, 40}, {44, 48}, {52, 56}, {60, 64}, {100, 104}, {108, 112},
    {116, 120}, {124, 128}, {132, 136}, {149, 153}, {157, 161},
};

// The channel list holds at most this many numbers for the extension walk.
constexpr std::size_t kMaxOfferedForWalk = 64;

// Channel 14 never gets an extension entry or an enabled 40 MHz box.
constexpr int kChannel14 = 14;
// Channels from 36 up take their extension from the fixed pair table instead of walking the
// offered list.
constexpr int kFirst5GChannel = 36;
// The two channels of a 40 MHz pair are 4 numbers apart, so 6 pairs with 2 or 10.
constexpr int kPairDistance = 4;

// Compares byte by byte; the casts keep the values passed to tolower in unsigned char range.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

}  // namespace

// An 11n adapter whose box is offered but clear gives false; when the box is not offered its state
// does not matter.
bool ElevenNApplies(bool adapterSupports11n, bool select11nDialog, bool elevenNModeTicked) {
    return adapterSupports11n && (!select11nDialog || elevenNModeTicked);
}

// Texts compare exactly, so unknown or differently cased text falls back to the plain 2.4 GHz
// code.
int GetWirelessModeCode(std::string_view selectedText, const BandTexts& texts, bool elevenNApplies) {
    if (selectedText == texts.band24G) return elevenNApplies ? kMode24GHt : kMode24G;
    if (selectedText == texts.band5G) return elevenNApplies ? kMode5GHt : kMode5G;
    return kMode24G;
}

std::string GetWirelessModeText(int code, const BandTexts& texts, bool elevenN) {
    if (elevenN) return code == kMode5GHt ? texts.band5G : texts.band24G;
    return code == kMode5G ? texts.band5G : texts.band24G;
}

bool Is5GMode(int code) { return code == kMode5G || code == kMode5GHt; }
bool Is24GMode(int code) { return code == kMode24G || code == kMode24GHt; }
bool IsHtMode(int code) { return code == kMode5GHt || code == kMode24GHt; }

bool SpanAllows40MHz(const BandChannels& channels24G) {
    if (channels24G.Empty()) return false;
    const auto view = channels24G.View();
    // Only the two ends are compared: 1 to 5 spans 4 and passes, 1 to 4 spans 3 and fails, a
    // single channel spans 0.
    return view.back() - view.front() >= kPairDistance;
}

std::vector<int> ChannelsToOffer(int modeCode, const BandChannels& channels24G, const BandChannels& channels5G,
                                 bool sideBandZero, bool bw40Ticked) {
    // 5 GHz modes offer the 5 GHz list unchanged, whatever the side band and the box say.
    if (Is5GMode(modeCode)) return std::vector<int>(channels5G.View().begin(), channels5G.View().end());
    const auto view = channels24G.View();
    if (modeCode == kMode24GHt && sideBandZero && bw40Ticked) {
        // Without the side band the edge channels cannot carry 40 MHz.
        if (view.size() <= 2) return {};
        // Drops one entry at each end, so 1..11 becomes 2..10; the size check above keeps the two
        // iterators from crossing.
        return std::vector<int>(view.begin() + 1, view.end() - 1);
    }
    return std::vector<int>(view.begin(), view.end());
}

int LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // Only one sign is read; a second sign ends the number with no digits, giving 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping at INT_MAX + 1 on each step keeps the value from overflowing on long digit runs
        // and still lets "-2147483648" reach INT_MIN after negation; the clamp turns a positive
        // cap into INT_MAX.
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int ChannelEntryToSelect(const std::vector<std::string>& entries, std::string_view remembered) {
    if (entries.empty()) return -1;
    // The remembered text is normalised through its number, so "006" and " 6" both look for "6",
    // and text with no number looks for "0".
    const std::string wanted = std::to_string(LeadingNumber(remembered));
    const auto found = std::find(entries.begin(), entries.end(), wanted);
    // When nothing matches, the first entry is selected rather than none.
    return found == entries.end() ? 0 : static_cast<int>(found - entries.begin());
}

std::optional<int> Partner5G(int channel) {
    // A channel in no pair, such as 140 or 165, has no partner.
    for (const auto& pair : kPairs5G) {
        if (pair[0] == channel) return pair[1];
        if (pair[1] == channel) return pair[0];
    }
    return std::nullopt;
}

ExtensionChoice ExtensionEntries(std::span<const int> offered, int channel) {
    ExtensionChoice choice;
    // Only the first 64 offered channels are walked; later ones are never proposed.
    const std::span<const int> list = offered.first(std::min(offered.size(), kMaxOfferedForWalk));
    if (channel >= kFirst5GChannel) {
        // From 36 up the offered list is ignored, so the partner is proposed even when it is not
        // offered.
        if (const auto partner = Partner5G(channel)) {
            choice.entries.push_back(std::to_string(*partner));
            choice.found = true;
        }
    } else if (channel != kChannel14) {
        // The lower walk moves forward through entries below the channel and takes the first one
        // exactly 4 under it.
        for (int entry : list) {
            if (entry >= channel) break;
            if (channel - entry == kPairDistance) {
                choice.entries.push_back(std::to_string(entry));
                choice.found = true;
                break;
            }
        }
        // The upper walk moves back from the end while entries exceed the channel; with 1..11 and
        // channel 6 the two walks give "2" then "10".
        for (auto it = list.rbegin(); it != list.rend() && *it > channel; ++it) {
            if (*it - channel == kPairDistance) {
                choice.entries.push_back(std::to_string(*it));
                choice.found = true;
                break;
            }
        }
    }
    // "none" is added only when neither the table nor a walk found a channel, so it never mixes
    // with numbers.
    if (!choice.found) choice.entries.emplace_back(kNoExtChannel);
    return choice;
}

unsigned ExtChaCode(int allowBw40, std::optional<std::string_view> selectedExtension, int primaryChannel) {
    // Any non-zero allowBw40 counts as 40 MHz, and a missing or "none" selection stores no
    // extension.
    if (allowBw40 == 0 || !selectedExtension || *selectedExtension == kNoExtChannel) return kExtChaNone;
    // Text with no number reads as 0, which counts as below any positive primary channel.
    const int extension = LeadingNumber(*selectedExtension);
    if (extension > primaryChannel) return kExtChaAbove;
    if (extension < primaryChannel) return kExtChaBelow;
    // An extension equal to the primary channel stores no extension.
    return kExtChaNone;
}

std::string ExtChannelTextFromRecord(int allowBw40, unsigned extcha, int primaryChannel) {
    if (allowBw40 == 0 || extcha == kExtChaNone) return std::string(kNoExtChannel);
    // The stored direction becomes a number 4 away: above 6 gives "10", below 6 gives "2".
    if (extcha == kExtChaAbove) return std::to_string(primaryChannel + kPairDistance);
    if (extcha == kExtChaBelow) return std::to_string(primaryChannel - kPairDistance);
    // Any other code gives empty text.
    return "";
}

bool Is5GChannelWithout40MHz(int channel) {
    return channel == 140 || channel == 165 || channel == 169 || channel == 173;
}

Bw40BoxDecision DecideBw40Box(int modeCode, const BandChannels& channels24G, int selectedChannel,
                              bool extChannelAvailable, int wanted) {
    Bw40BoxDecision decision;  // cleared and disabled unless the channel allows 40 MHz
    bool allowed = false;
    // A code of neither band, such as 4, leaves the box cleared and disabled.
    if (Is24GMode(modeCode)) {
        // On 2.4 GHz all three must hold: a span of at least 4, a channel other than 14, and an
        // extension found.
        allowed = SpanAllows40MHz(channels24G) && selectedChannel != kChannel14 && extChannelAvailable;
    } else if (Is5GMode(modeCode)) {
        // On 5 GHz the 2.4 GHz span is not consulted; only the four fixed channels or a missing
        // extension block the box.
        allowed = !Is5GChannelWithout40MHz(selectedChannel) && extChannelAvailable;
    }
    // The box ticks only for 1, but any wanted value, such as 2, is still handed on as allowBw40.
    if (allowed) {
        decision.enabled = true;
        decision.checked = wanted == 1;
        decision.allowBw40 = wanted;
    }
    return decision;
}

std::vector<std::string> McsEntries(std::string_view autoText) {
    std::vector<std::string> entries{std::string(autoText)};
    // The automatic entry, 0 to 15, then 32 make 18 entries, so MCS n sits at index n + 1 for n up
    // to 15.
    for (int mcs = 0; mcs <= 15; ++mcs) entries.push_back(std::to_string(mcs));
    entries.push_back("32");
    return entries;
}

int GetMcsValue(std::string_view text, std::string_view autoText) {
    // Only an exact match is automatic (33); lowercase "auto" reads as the number 0.
    if (text == autoText) return kMcsAuto;
    return LeadingNumber(text);
}

int FindEntryFromSecond(const std::vector<std::string>& entries, std::string_view text) {
    if (text.empty()) return -1;
    const std::size_t count = entries.size();
    for (std::size_t step = 0; step < count; ++step) {
        // The search starts at index 1 and wraps to 0 last, so "1" finds "1" at index 2 before
        // "10", and the automatic entry is reached only after every number fails; an empty list
        // never enters the loop, so the modulo never divides by zero.
        const std::size_t index = (1 + step) % count;
        if (StartsWithIgnoringCase(entries[index], text)) return static_cast<int>(index);
    }
    return -1;
}

std::string TxRateLabel(const CHTTable& table, int allowBw40, int gi, int mcs) {
    double rate = 0.0;
    // A failed lookup gives the fallback label, whose colon has no space before it, unlike the
    // rate label.
    if (!table.GetRate(allowBw40, gi, mcs, rate)) return "Tx Rate: Not Available";
    return FormatString("Tx Rate : %.2f Mbps", rate);
}

std::vector<RateEntry> LegacyRates(int modeCode, const LegacyRateTexts& t) {
    std::vector<RateEntry> rates{{t.autoText, 0}};
    // The four 802.11b codes 2, 4, 11 and 22 follow the automatic entry for every mode that is not
    // 5 GHz.
    if (!Is5GMode(modeCode)) {
        rates.insert(rates.end(), {{t.mbps1, 2}, {t.mbps2, 4}, {t.mbps5_5, 11}, {t.mbps11, 22}});
    }
    // Codes are in 500 kb/s units, so 54 Mbps is 108.
    rates.insert(rates.end(), {{t.mbps6, 12}, {t.mbps9, 18}, {t.mbps12, 24}, {t.mbps18, 36}, {t.mbps24, 48},
                               {t.mbps36, 72}, {t.mbps48, 96}, {t.mbps54, 108}});
    return rates;
}

bool HtControlsMayShow(bool adapterSupports11n, bool elevenNModeTicked) {
    return adapterSupports11n && elevenNModeTicked;
}

ModeControlDecision DecideModeControls(const ModeControlInputs& in) {
    ModeControlDecision out;
    // The current protection value passes through unless the restore branch below replaces it.
    out.bgProtection = in.bgProtection;

    // With a TxRate setting the rate list shows, enabled only outside 802.11n setup; without one
    // it shows only on a non-11n adapter and its enabled state is left alone.
    if (in.txRateSetting) {
        out.rateShown = true;
        out.rateListEnabled = !in.bN;
    } else {
        out.rateShown = !in.adapterSupports11n;
    }

    // Protection shows when it has its own setting, hides on an 11n adapter with the box ticked,
    // and otherwise shows selected, disabled on 5 GHz and enabled elsewhere.
    if (in.bgProtectionSetting) {
        out.protectionShown = true;
    } else if (in.adapterSupports11n && in.elevenNModeTicked) {
        out.protectionShown = false;
    } else {
        out.protectionShown = true;
        out.protectionSelected = true;
        if (Is5GMode(in.modeCode)) {
            out.protectionEnabled = false;
        } else {
            out.protectionEnabled = true;
            // Outside 5 GHz a differing saved value is put back and flagged, so current 1 with
            // saved 2 yields 2 with protectionRestored set.
            if (in.savedBgProtection != in.bgProtection) {
                out.bgProtection = in.savedBgProtection;
                out.protectionRestored = true;
            }
        }
    }

    // The 802.11n controls need both the HT setting and an 802.11n mode being set up.
    out.htShown = in.htSetting && in.bN;
    return out;
}
