/*
 * Checks how WifiShareInfoFromRecord reads each pair of authentication and encryption codes in a
 * stored record, and that SSID bytes are kept as stored. It also checks the escaping and field
 * layout of the code's text.
 */
#include "config/wifi_share_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// A stored record with its security codes and pre-shared key; `pskLength`
// as the library reports it, the key's own length when negative.
AP_CONFIG_DATA Record(const std::string& ssid, std::uint32_t auth, std::uint32_t encry, const std::string& psk = "",
                      bool hidden = false, long pskLength = -1) {
    AP_CONFIG_DATA record;
    std::memset(&record, 0, sizeof record);
    record.SsidLength = static_cast<std::uint32_t>(ssid.size());
    std::memcpy(record.Ssid, ssid.data(), std::min(ssid.size(), sizeof record.Ssid));
    record.bHideSSID = hidden ? 1 : 0;
    AUTH_SECU_DATA& secu = record.AuthSecuData;
    secu.AuthenMode = auth;
    secu.EncryStatus = encry;
    std::memcpy(secu.PskKey, psk.data(), std::min(psk.size(), sizeof secu.PskKey));
    // A negative length means the key's own size; a given length lets a case store one past the
    // field or one shorter than the bytes.
    secu.PskKeyLen = static_cast<std::uint32_t>(pskLength >= 0 ? static_cast<std::size_t>(pskLength) : psk.size());
    return record;
}

// The same with WEP: four keys and the default one.
AP_CONFIG_DATA WepRecord(const std::string& ssid, std::uint32_t auth, std::uint32_t defaultKey,
                         const std::array<std::string, 4>& keys) {
    // Encryption 0 is WEP, and this record's PskKey stays empty, so only the WEP keys can supply
    // the key.
    AP_CONFIG_DATA record = Record(ssid, auth, 0);
    record.AuthSecuData.DefaultKeyIndex = defaultKey;
    for (std::size_t i = 0; i < 4; ++i) {
        std::memcpy(record.AuthSecuData.WepKey[i], keys[i].data(), std::min<std::size_t>(keys[i].size(), 64));
    }
    return record;
}

constexpr auto kReady = WifiShareStatus::Ready;
constexpr auto kEnterprise = WifiShareStatus::Enterprise;
constexpr auto kNo = WifiShareStatus::NotShareable;

TEST(WifiShareInfo, TypeAndKeyFromTheStoredSecurity) {
    const std::string hex64(64, 'a');
    // Four keys of different lengths, so each case shows which index was read.
    const std::array<std::string, 4> wep = {"1234567890", "abcde", "0102030405060708090a0b0c0d", "zyxwvutsrqpon"};
    struct Case {
        const char* name;
        AP_CONFIG_DATA record;
        WifiShareInfo expected;
    };
    // Every enterprise case leaves the type and key empty even when a key is stored, because the
    // function returns before reading it. The unmatched pairs after them end with an empty type
    // too: auth 2 and 5, the unknown 42, a PSK authentication without a WPA cipher, shared without
    // WEP, and open with TKIP. Where the type is set but the SSID or key is empty, type and key
    // keep their values and only the status says NotShareable. "open" stores a leftover key that
    // the nopass branch never reads.
    const Case cases[] = {
        {"WPA-PSK AES", Record("home", 4, 6, "secret12"), {kReady, "WPA", "home", "secret12", false}},
        {"WPA2-PSK TKIP", Record("home", 7, 4, "secret12"), {kReady, "WPA", "home", "secret12", false}},
        {"WPA2-PSK both", Record("home", 7, 8, "pass word"), {kReady, "WPA", "home", "pass word", false}},
        {"WPA-PSK/WPA2-PSK", Record("home", 9, 6, "secret12", true), {kReady, "WPA", "home", "secret12", true}},
        {"raw 64-digit key", Record("home", 7, 6, hex64), {kReady, "WPA", "home", hex64, false}},
        {"key length past the field", Record("home", 7, 6, hex64, false, 500), {kReady, "WPA", "home", hex64, false}},
        {"key length shorter than the bytes", Record("home", 7, 6, "secret12", false, 6), {kReady, "WPA", "home", "secret", false}},
        {"WPA without a key", Record("home", 7, 6, ""), {kNo, "WPA", "home", "", false}},
        {"open", Record("cafe", 0, 1, "left over"), {kReady, "nopass", "cafe", "", false}},
        {"open hidden", Record("cafe", 0, 1, "", true), {kReady, "nopass", "cafe", "", true}},
        {"open WEP, key 1", WepRecord("w", 0, 0, wep), {kReady, "WEP", "w", wep[0], false}},
        {"open WEP, key 3", WepRecord("w", 0, 2, wep), {kReady, "WEP", "w", wep[2], false}},
        {"shared WEP, key 4", WepRecord("w", 1, 3, wep), {kReady, "WEP", "w", wep[3], false}},
        {"WEP default key out of range", WepRecord("w", 1, 4, wep), {kNo, "", "w", "", false}},
        {"WEP default key empty", WepRecord("w", 0, 1, {wep[0], "", wep[2], wep[3]}), {kNo, "WEP", "w", "", false}},
        {"WPA enterprise", Record("corp", 3, 4, "secret12"), {kEnterprise, "", "corp", "", false}},
        {"WPA2 enterprise", Record("corp", 6, 6), {kEnterprise, "", "corp", "", false}},
        {"WPA/WPA2 enterprise", Record("corp", 8, 8), {kEnterprise, "", "corp", "", false}},
        {"automatic switch", Record("x", 2, 1), {kNo, "", "x", "", false}},
        {"WPA-None", Record("x", 5, 6, "secret12"), {kNo, "", "x", "", false}},
        {"unknown authentication", Record("x", 42, 6, "secret12"), {kNo, "", "x", "", false}},
        {"WPA-PSK without a cipher", Record("x", 4, 1, "secret12"), {kNo, "", "x", "", false}},
        {"WPA-PSK with WEP", Record("x", 4, 0, "secret12"), {kNo, "", "x", "", false}},
        {"shared without WEP", Record("x", 1, 1), {kNo, "", "x", "", false}},
        {"open with TKIP", Record("x", 0, 4), {kNo, "", "x", "", false}},
        {"no SSID", Record("", 7, 6, "secret12"), {kNo, "WPA", "", "secret12", false}},
    };
    for (const Case& c : cases) EXPECT_EQ(WifiShareInfoFromRecord(c.record), c.expected) << c.name;
}

TEST(WifiShareInfo, SsidBytesAsStored) {
    // 32 bytes without a terminator, a length past the field, UTF-8 kept whole.
    const std::string full(32, 'S');
    AP_CONFIG_DATA record = Record(full, 0, 1);
    // A length past the field still yields only the field's 32 bytes, which fill it with no
    // terminator.
    record.SsidLength = 200;
    EXPECT_EQ(WifiShareInfoFromRecord(record).ssid, full);
    // Multi-byte UTF-8 passes through unchanged.
    EXPECT_EQ(WifiShareInfoFromRecord(Record("\xE5\x92\x96\xE5\x95\xA1 caf\xC3\xA9", 0, 1)).ssid,
              "\xE5\x92\x96\xE5\x95\xA1 caf\xC3\xA9");
}

TEST(WifiQrText, EscapesEverySpecialCharacter) {
    struct Case {
        std::string in, out;
    };
    // The backslash-semicolon case shows each character escaped on its own: three backslashes,
    // then the semicolon.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"\\", "\\\\"},
        {";", "\\;"},
        {",", "\\,"},
        {":", "\\:"},
        {"\"", "\\\""},
        {"a;b,c:d\"e\\f", "a\\;b\\,c\\:d\\\"e\\\\f"},
        {"\\;", "\\\\\\;"},
        {"' <>&=?!", "' <>&=?!"},  // others pass as they are
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeWifiQrField(c.in), c.out) << c.in;
}

TEST(WifiQrText, FieldsForEachType) {
    struct Case {
        WifiShareInfo info;
        std::string text;
    };
    // The P field is absent for nopass, and H:true appears only when the network is hidden, always
    // before the final semicolon. A status other than Ready gives empty text whatever the fields
    // hold.
    const Case cases[] = {
        {{kReady, "WPA", "home", "secret12", false}, "WIFI:T:WPA;S:home;P:secret12;;"},
        {{kReady, "WPA", "home", "secret12", true}, "WIFI:T:WPA;S:home;P:secret12;H:true;;"},
        {{kReady, "WEP", "w", "abcde", false}, "WIFI:T:WEP;S:w;P:abcde;;"},
        {{kReady, "nopass", "cafe", "", false}, "WIFI:T:nopass;S:cafe;;"},
        {{kReady, "nopass", "cafe", "", true}, "WIFI:T:nopass;S:cafe;H:true;;"},
        {{kReady, "WPA", "a;b", "p:w,\"d\\", false}, "WIFI:T:WPA;S:a\\;b;P:p\\:w\\,\\\"d\\\\;;"},
        {{kEnterprise, "", "corp", "", false}, ""},
        {{kNo, "WPA", "", "secret12", false}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WifiQrText(c.info), c.text) << c.text;
}

}  // namespace
