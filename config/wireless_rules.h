// The band and 802.11n rules of the configuration page as plain functions of
// its values: wireless-mode codes, the channels offered, extension channels,
// when 40 MHz may be chosen, MCS and legacy rates, the computed transmit
// rate, and which rate, protection and 802.11n controls are shown.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/country_regions.h"

class CHTTable;

// --- Wireless mode ----------------------------------------------------------

// The texts of the two band entries, as the language file gives them.
struct BandTexts {
    std::string band24G;  // IDS_PHY_24G
    std::string band5G;   // IDS_PHY_5G
};

// 802.11n operation applies on an 802.11n adapter unless the user is offered
// the "11N mode" box and has left it clear.
bool ElevenNApplies(bool adapterSupports11n, bool select11nDialog, bool elevenNModeTicked);

int GetWirelessModeCode(std::string_view selectedText, const BandTexts& texts, bool elevenNApplies);
// The entry to select for a stored code; `elevenN` is the adapter's 802.11n
// support or the "11N mode" box.
std::string GetWirelessModeText(int code, const BandTexts& texts, bool elevenN);

bool Is5GMode(int code);     // 2 and 8
bool Is24GMode(int code);    // 0 and 9
bool IsHtMode(int code);     // 8 and 9

// --- Channels -----------------------------------------------------------------

// The 2.4 GHz channels span at least 4 channel numbers, enough for a 40 MHz
// pair; an empty list does not.
bool SpanAllows40MHz(const BandChannels& channels24G);

// The channels the Channel list offers for a mode. 2.4 GHz with 802.11n
// leaves out the first and the last channel when the adapter's side-band
// parameter is 0 and 40 MHz is ticked.
std::vector<int> ChannelsToOffer(int modeCode, const BandChannels& channels24G, const BandChannels& channels5G,
                                 bool sideBandZero, bool bw40Ticked);

// The entry whose text is the remembered channel as a number ("006" finds
// "6"); the first entry when none is; -1 for an empty list.
int ChannelEntryToSelect(const std::vector<std::string>& entries, std::string_view remembered);

// The leading decimal number of a text, 0 when it has none (as the C
// runtime's atoi reads it).
int LeadingNumber(std::string_view text);

// --- Extension channel ----------------------------------------------------------

// The 5 GHz 40 MHz partner of a channel, if it has one.
std::optional<int> Partner5G(int channel);

struct ExtensionChoice {
    std::vector<std::string> entries;  // "none", or one or two channel numbers
    bool found = false;                // the channel has an extension channel
};
// The extension entries for `channel` among the channels offered.
ExtensionChoice ExtensionEntries(std::span<const int> offered, int channel);

inline constexpr std::string_view kNoExtChannel = "none";

// EXTCHA for the record: 0 without 40 MHz, without a selection or for
// "none"; 1 when the extension is above the primary channel, 3 below.
unsigned ExtChaCode(int allowBw40, std::optional<std::string_view> selectedExtension, int primaryChannel);
// The extension text a stored record stands for; "" for the code 2 that
// the page never writes.
std::string ExtChannelTextFromRecord(int allowBw40, unsigned extcha, int primaryChannel);

// --- The 40 MHz box -------------------------------------------------------------

struct Bw40BoxDecision {
    bool enabled = false;
    bool checked = false;
    // The value m_bAllowBW40Capability takes; nullopt: it keeps its value.
    std::optional<int> allowBw40;
};
// Whether the box may be ticked on the selected channel (-1: none) and how.
// wanted: the 40 MHz choice to restore where the channel allows it.
Bw40BoxDecision DecideBw40Box(int modeCode, const BandChannels& channels24G, int selectedChannel,
                              bool extChannelAvailable, int wanted);
// A 5 GHz channel with no 40 MHz pair whatever the extension list says.
bool Is5GChannelWithout40MHz(int channel);

// --- Rates ----------------------------------------------------------------------

// The MCS list: the automatic entry, then "0" to "15" and "32".
std::vector<std::string> McsEntries(std::string_view autoText);
// 33 for the automatic entry, else the text's number.
int GetMcsValue(std::string_view text, std::string_view autoText);
// Where FillMcsCombo lands: the first entry beginning with `text` (ignoring
// case), searched from the second entry round to the first; -1 when none.
int FindEntryFromSecond(const std::vector<std::string>& entries, std::string_view text);

// "Tx Rate : %.2f Mbps" from the rate table, or "Tx Rate: Not Available".
std::string TxRateLabel(const CHTTable& table, int allowBw40, int gi, int mcs);

// One legacy rate entry: its text and its code in 500 kb/s.
struct RateEntry {
    std::string text;
    int code = 0;
    bool operator==(const RateEntry&) const = default;
};
// The legacy rate texts in list order, from the language file.
struct LegacyRateTexts {
    std::string autoText, mbps1, mbps2, mbps5_5, mbps11, mbps6, mbps9, mbps12, mbps18, mbps24, mbps36, mbps48,
        mbps54;
};
// The rates a band offers (5 GHz has no 802.11b rates).
std::vector<RateEntry> LegacyRates(int modeCode, const LegacyRateTexts& texts);

// --- Rate, protection and 802.11n controls ----------------------------------------

struct ModeControlInputs {
    int modeCode = 0;
    bool bN = false;               // an 802.11n mode is being set up
    bool adapterSupports11n = false;
    bool elevenNModeTicked = false;  // g_b11nMode
    bool txRateSetting = false;
    bool bgProtectionSetting = false;
    bool htSetting = false;
    int bgProtection = 0;          // m_nBGProtection
    int savedBgProtection = 0;     // m_nSavedBGProtection
};

struct ModeControlDecision {
    bool rateShown = false;
    std::optional<bool> rateListEnabled;  // nullopt: left as it is
    bool protectionShown = false;
    // Filled when the page shows its protection value (and traces it).
    bool protectionSelected = false;
    std::optional<bool> protectionEnabled;
    // The protection value after the rule (the saved one back on 2.4 GHz).
    int bgProtection = 0;
    bool protectionRestored = false;
    bool htShown = false;
};
ModeControlDecision DecideModeControls(const ModeControlInputs& in);

// The 802.11n controls stay hidden unless the adapter has 802.11n and the
// "11N mode" box is ticked.
bool HtControlsMayShow(bool adapterSupports11n, bool elevenNModeTicked);
