/*
 * Converts between the fixed-size security record and the dialog's AuthSecuValues in both
 * directions, and formats an IPv4 address. Reading takes text fields up to their first zero byte
 * or the field's end, and the pre-shared key by its stored length held to the field. A key index
 * or key format outside the dialog's range is read as the first choice. Writing starts from an
 * all-zero record, so bytes past each copied text are zero. A record whose fields already have
 * that shape therefore comes back byte for byte after a read and rebuild.
 */
#include "security/auth_secu_record.h"

#include <algorithm>
#include <cstring>

namespace {

template <std::size_t N>
std::string TextOfField(const unsigned char (&field)[N]) {
    // With no zero byte the whole field is the text, so a field of 64 'k' bytes reads as 64
    // characters.
    const auto* end = std::find(field, field + N, static_cast<unsigned char>(0));
    return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(end - field));
}

// At most N bytes, the rest zero (the field arrives zero-filled).
template <std::size_t N>
void CopyBytesToField(std::string_view text, unsigned char (&field)[N]) {
    // No terminator is written here, so a text of N bytes fills the field with none.
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// Indexes 0 to 3 are kept; 4 or 0xFFFFFFFF open as 0, the first key.
int KeyIndexToShow(std::uint32_t index) { return index <= 3 ? static_cast<int>(index) : 0; }

// Only 1 stays ASCII; 0, 2 or any other value is shown as hexadecimal.
int KeyFormatToShow(std::uint32_t format) { return format == kWepKeyAscii ? kWepKeyAscii : kWepKeyHex; }

}  // namespace

AuthSecuValues AuthSecuValuesFromRecord(const AUTH_SECU_DATA& record) {
    AuthSecuValues values;
    values.authenMode = static_cast<int>(record.AuthenMode);
    values.encryStatus = static_cast<int>(record.EncryStatus);
    // A stored length of 1000 reads the field's 64 bytes, and a length of 4 over "12345678" reads
    // "1234".
    const std::size_t pskLength = std::min<std::size_t>(record.PskKeyLen, sizeof record.PskKey);
    values.pskKey.assign(reinterpret_cast<const char*>(record.PskKey), pskLength);
    values.groupRekeyInterval = record.GroupRekeyInterval;
    values.groupRekeyUnit = record.GroupRekeyUnit;
    values.radiusPort = record.RadiusPort;
    values.radiusServerIp = record.RadiusServerIp;
    values.radiusKey = TextOfField(record.RadiusKey);
    values.defaultKeyIndex = KeyIndexToShow(record.DefaultKeyIndex);
    for (std::size_t i = 0; i < 4; ++i) {
        values.wepKeyFormat[i] = KeyFormatToShow(record.WepKeyFormat[i]);
        values.wepKey[i] = TextOfField(record.WepKey[i]);
    }
    return values;
}

AUTH_SECU_DATA AuthSecuRecordFromValues(const AuthSecuValues& values) {
    // Every byte not written below stays zero, which erases whatever the old record held past each
    // new text.
    AUTH_SECU_DATA record{};
    record.RadiusServerIp = values.radiusServerIp;
    record.AuthenMode = static_cast<std::uint32_t>(values.authenMode);
    record.EncryStatus = static_cast<std::uint32_t>(values.encryStatus);
    for (std::size_t i = 0; i < 4; ++i) record.WepKeyFormat[i] = static_cast<std::uint32_t>(values.wepKeyFormat[i]);
    record.DefaultKeyIndex = static_cast<std::uint32_t>(values.defaultKeyIndex);
    record.RadiusPort = values.radiusPort;
    record.GroupRekeyInterval = values.groupRekeyInterval;
    record.GroupRekeyUnit = values.groupRekeyUnit;
    CopyBytesToField(values.radiusKey, record.RadiusKey);
    record.PskKeyLen = static_cast<std::uint32_t>(std::min(values.pskKey.size(), sizeof record.PskKey));
    CopyBytesToField(values.pskKey, record.PskKey);
    // Otherwise the four WEP keys stay all zero, while their formats and the default index above
    // are written for every combination.
    if (UsesWepKeys(values.authenMode, values.encryStatus)) {
        for (std::size_t i = 0; i < 4; ++i) {
            // Keep the terminating zero inside the field.
            CopyBytesToField(std::string_view(values.wepKey[i]).substr(0, sizeof record.WepKey[i] - 1),
                             record.WepKey[i]);
        }
    }
    return record;
}

std::string Ipv4Text(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}
