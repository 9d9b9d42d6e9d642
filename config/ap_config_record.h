// Operations on the AP configuration record that every user of it shares:
// the packed 802.11n word, the SSID bytes, the security block's key fields
// and the companion record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/nvap_records.h"

// Bytes an SSID may take in the record.
inline constexpr std::size_t kMaxSsidBytes = sizeof(AP_CONFIG_DATA{}.Ssid);

// MCS value of the automatic choice in HT_PhyMode.
inline constexpr int kMcsAuto = 33;

// Extension-channel codes of HT_PhyMode.
inline constexpr std::uint32_t kExtChaNone = 0;
inline constexpr std::uint32_t kExtChaAbove = 1;
inline constexpr std::uint32_t kExtChaBelow = 3;

// Wireless-mode codes the page writes.
inline constexpr int kMode24G = 0;
inline constexpr int kMode5G = 2;
inline constexpr int kMode5GHt = 8;
inline constexpr int kMode24GHt = 9;

struct HtPhyModeFields {
    std::uint32_t PhyMode = 0;  // bits 0..3
    std::uint32_t MCS = 0;      // bits 4..10
    std::uint32_t BW = 0;       // bit 11
    std::uint32_t GI = 0;       // bit 12
    std::uint32_t STBC = 0;     // bit 13
    std::uint32_t HTMODE = 0;   // bit 16
    std::uint32_t EXTCHA = 0;   // bits 17..18
    bool operator==(const HtPhyModeFields&) const = default;
};

// Bit 15 is always set, bits 14 and 19..31 always clear. Every input is
// masked to its width; bw40 counts as 1 only when it is exactly 1.
std::uint32_t PackHtPhyMode(std::uint32_t mode, std::uint32_t mcs, int bw40, std::uint32_t gi, std::uint32_t stbc,
                            std::uint32_t htMode, std::uint32_t extcha);
HtPhyModeFields UnpackHtPhyMode(std::uint32_t value);

// The whole of `text` into Ssid, the rest of the field zero. A text longer
// than the field never reaches here (the page's exchange refuses it); should
// one come, it is cut at the last whole UTF-8 character that fits, never in
// the middle of one.
void SsidToRecord(std::string_view text, AP_CONFIG_DATA& record);
// The first SsidLength bytes, stopping early at a zero byte, never more than
// the field holds.
std::string SsidFromRecord(const AP_CONFIG_DATA& record);

// The 40 MHz choice a record stands for: its BW bit, except that a record of
// an 802.11n mode that does not allow 40 MHz stands for 20 MHz.
int RememberedBw40(const AP_CONFIG_DATA& record);

// A zero-terminated key text field of 64 bytes: the bytes before the first
// zero, all 64 when there is none.
std::string KeyFieldText(const unsigned char (&field)[64]);

// The security block as the page keeps it, from one the library gave: the
// PSK by its length (at most 64 bytes, every other byte zero), the RADIUS and
// WEP keys as texts (zero after the text), the numbers as they are.
AUTH_SECU_DATA AuthSecuFromLibrary(const AUTH_SECU_DATA& given);
// The page's security block into a zero-filled record: the PSK by its length,
// every other field whole.
void AuthSecuIntoRecord(const AUTH_SECU_DATA& kept, AUTH_SECU_DATA& record);

// The companion record: each field the value of its namesake, the idle time
// in its low 16 bits, the reserved bytes zero.
AP_CONFIG_EXT CompanionOf(const AP_CONFIG_DATA& record);
