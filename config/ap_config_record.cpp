/*
 * Converts between the page's values and the AP_CONFIG_DATA record. It packs and unpacks the
 * 32-bit HT_PhyMode word, moves the SSID in and out of its fixed byte field, normalises the
 * security block's key fields and derives the companion AP_CONFIG_EXT from a finished record. None
 * of the functions keeps state. CompanionOf reads the record after the others have filled it.
 */
#include "config/ap_config_record.h"

#include <algorithm>
#include <cstring>

namespace {

// Takes `width` bits starting at bit `shift`, shifted down to bit 0. For example Bits(0x1F, 0, 4)
// is 0xF, and Bits(0x0002BA19, 4, 7) is 0x2BA1 & 0x7F = 33.
constexpr std::uint32_t Bits(std::uint32_t value, unsigned shift, unsigned width) {
    return (value >> shift) & ((1u << width) - 1u);
}

// A UTF-8 continuation byte (10xxxxxx) never starts a character.
bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// The longest prefix of `text` of at most `limit` bytes that ends on a
// character boundary.
std::size_t WholeCharacterPrefix(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    // Starts at `limit`, the index of the first byte that would be dropped, and steps back while
    // that byte continues a character, so the cut falls just before a lead byte. With 31 ASCII
    // bytes then a two-byte character and limit 32, byte 32 is a continuation, so length drops to
    // 31, where the lead byte stands. A three-byte character starting at 30 steps back twice, to
    // 30.
    std::size_t length = limit;
    while (length > 0 && IsContinuationByte(static_cast<unsigned char>(text[length]))) --length;
    return length;
}

// Rewrites a key field as its text: the bytes up to the first zero are kept and every byte after
// them becomes zero, so leftovers behind a terminator do not survive. The text is at most 64
// bytes, so the copy fits.
void CopyKeyText(const unsigned char (&from)[64], unsigned char (&to)[64]) {
    const std::string text = KeyFieldText(from);
    std::memset(to, 0, sizeof to);
    std::memcpy(to, text.data(), text.size());
}

}  // namespace

std::uint32_t PackHtPhyMode(std::uint32_t mode, std::uint32_t mcs, int bw40, std::uint32_t gi, std::uint32_t stbc,
                            std::uint32_t htMode, std::uint32_t extcha) {
    // With mode 9, MCS 33, bw40 1, gi 1, stbc 1, htMode 0 and extcha 1 the fields add up as 0x9 +
    // 0x210 + 0x800 + 0x1000 + 0x2000 + 0x8000 + 0x20000 = 0x0002BA19.
    std::uint32_t value = 0;
    value |= Bits(mode, 0, 4);
    value |= Bits(mcs, 0, 7) << 4;
    // A bw40 other than exactly 1, such as 2 or -1, leaves bit 11 clear instead of being masked to
    // its low bit.
    value |= (bw40 == 1 ? 1u : 0u) << 11;
    value |= Bits(gi, 0, 1) << 12;
    value |= Bits(stbc, 0, 1) << 13;
    // Bit 15 is set whatever the inputs; UnpackHtPhyMode does not read it back.
    value |= 1u << 15;
    value |= Bits(htMode, 0, 1) << 16;
    value |= Bits(extcha, 0, 2) << 17;
    return value;
}

HtPhyModeFields UnpackHtPhyMode(std::uint32_t value) {
    HtPhyModeFields fields;
    fields.PhyMode = Bits(value, 0, 4);
    fields.MCS = Bits(value, 4, 7);
    fields.BW = Bits(value, 11, 1);
    fields.GI = Bits(value, 12, 1);
    fields.STBC = Bits(value, 13, 1);
    fields.HTMODE = Bits(value, 16, 1);
    fields.EXTCHA = Bits(value, 17, 2);
    return fields;
}

void SsidToRecord(std::string_view text, AP_CONFIG_DATA& record) {
    // Clears the whole field first so bytes of an earlier SSID do not remain past the new length;
    // fields after Ssid are not written.
    const std::size_t length = WholeCharacterPrefix(text, kMaxSsidBytes);
    std::memset(record.Ssid, 0, sizeof record.Ssid);
    std::memcpy(record.Ssid, text.data(), length);
    record.SsidLength = static_cast<std::uint32_t>(length);
}

std::string SsidFromRecord(const AP_CONFIG_DATA& record) {
    // SsidLength may exceed the field: a length of 0xFFFFFFFF still reads at most sizeof Ssid
    // bytes, and a zero byte inside the length ends the text early.
    const std::size_t limit = std::min<std::size_t>(record.SsidLength, sizeof record.Ssid);
    const char* bytes = reinterpret_cast<const char*>(record.Ssid);
    const void* zero = std::memchr(bytes, '\0', limit);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes) : limit;
    return std::string(bytes, length);
}

int RememberedBw40(const AP_CONFIG_DATA& record) {
    const bool htMode = record.WirelessMode == kMode5GHt || record.WirelessMode == kMode24GHt;
    // Only the 802.11n codes 8 and 9 with bAllowBW40 of 0 report 20 MHz whatever bit 11 holds;
    // every other record reports bit 11 as it stands.
    if (record.bAllowBW40 == 0 && htMode) return 0;
    return static_cast<int>(UnpackHtPhyMode(record.HT_PhyMode).BW);
}

std::string KeyFieldText(const unsigned char (&field)[64]) {
    const char* bytes = reinterpret_cast<const char*>(field);
    const void* zero = std::memchr(bytes, '\0', sizeof field);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes) : sizeof field;
    return std::string(bytes, length);
}

AUTH_SECU_DATA AuthSecuFromLibrary(const AUTH_SECU_DATA& given) {
    AUTH_SECU_DATA kept = given;
    // The length is the library's word: never copy past the field.
    const std::uint32_t pskLength = std::min<std::uint32_t>(given.PskKeyLen, sizeof given.PskKey);
    // Bytes past the clamped length become zero, so a PskKeyLen of 200 gives length 64, and a
    // PskKeyLen of 10 leaves bytes 10 to 63 zero.
    std::memset(kept.PskKey, 0, sizeof kept.PskKey);
    std::memcpy(kept.PskKey, given.PskKey, pskLength);
    kept.PskKeyLen = pskLength;
    CopyKeyText(given.RadiusKey, kept.RadiusKey);
    for (int i = 0; i < 4; ++i) CopyKeyText(given.WepKey[i], kept.WepKey[i]);
    return kept;
}

void AuthSecuIntoRecord(const AUTH_SECU_DATA& kept, AUTH_SECU_DATA& record) {
    // The length is clamped from `kept` before the whole-block copy, which brings every other
    // field across; PskKey is then rewritten from `kept` by that length.
    const std::uint32_t pskLength = std::min<std::uint32_t>(kept.PskKeyLen, sizeof kept.PskKey);
    record = kept;
    std::memset(record.PskKey, 0, sizeof record.PskKey);
    std::memcpy(record.PskKey, kept.PskKey, pskLength);
    record.PskKeyLen = pskLength;
}

AP_CONFIG_EXT CompanionOf(const AP_CONFIG_DATA& record) {
    // Value-initialised, so the reserved bytes and any field not assigned below stay zero.
    AP_CONFIG_EXT companion{};
    companion.bTxBurst = record.bTxBurst;
    companion.bTurboRate = record.bTurboRate;
    companion.bNoForwarding = record.bNoForwarding;
    companion.bHideSSID = record.bHideSSID;
    companion.nBGProtection = record.nBGProtection;
    companion.bShortSlot = record.bShortSlot;
    // Only the low 16 bits survive: 0x00010E10 becomes 0x0E10, which is 3600.
    companion.nIdleTime = static_cast<std::uint16_t>(record.nIdleTime & 0xFFFFu);
    companion.RadiusServerIp = record.AuthSecuData.RadiusServerIp;
    companion.RadiusPort = record.AuthSecuData.RadiusPort;
    // The RADIUS key is copied as all 64 bytes, not as text.
    std::memcpy(companion.RadiusKey, record.AuthSecuData.RadiusKey, sizeof companion.RadiusKey);
    companion.GroupRekeyUnit = record.AuthSecuData.GroupRekeyUnit;
    companion.GroupRekeyInterval = record.AuthSecuData.GroupRekeyInterval;
    return companion;
}
