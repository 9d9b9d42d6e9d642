/*
 * Table-driven tests for the authentication and security rules. They cover the cipher permissions
 * an adapter gets from the program settings, the authentication and encryption choices offered
 * with their codes, the controls each combination enables, the group rekey unit and text, the
 * pre-shared and WEP key checks, and the single fault FindKeyFault reports. Failing rows stream
 * their inputs so the row can be found. The Wep and Wpa helpers build the AuthSecuValues rows of
 * the key-fault table, filling only the fields each kind of security reads.
 */
#include "security/auth_secu_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reduces items to their codes, in order. Tables that only care which choices appear and in what
// order compare these. The full comparisons further down also check the caption pointers.
std::vector<int> Codes(const std::vector<CodedItem>& items) {
    std::vector<int> codes;
    for (const CodedItem& item : items) codes.push_back(item.code);
    return codes;
}

TEST(AuthSecuRules, PermissionsFollowTheSettingsOnlyOn80211nAdapters) {
    const struct {
        bool wepAllowedOnHt, tkipAllowedOnHt, is80211n;
        CipherPermissions expected;
    } cases[] = {
        {true, true, true, {true, true}},
        {false, true, true, {false, true}},
        {true, false, true, {true, false}},
        {false, false, true, {false, false}},
        // An adapter without 802.11n is never restricted.
        {false, false, false, {true, true}},
    };
    // Each row starts from a default ProgramSettings, so only the two HT flags differ between
    // rows. The three streamed booleans identify a failing row.
    for (const auto& c : cases) {
        ProgramSettings settings;
        settings.wepAllowedOnHt = c.wepAllowedOnHt;
        settings.tkipAllowedOnHt = c.tkipAllowedOnHt;
        EXPECT_EQ(CipherPermissionsFor(settings, c.is80211n), c.expected)
            << c.wepAllowedOnHt << c.tkipAllowedOnHt << c.is80211n;
    }
}

TEST(AuthSecuRules, AuthenticationListDropsSharedWithoutWep) {
    const std::vector<CodedItem> all = {{&CUISTR::IDS_OPENSYSTEM, 0},
                                        {&CUISTR::IDS_SHARED, 1},
                                        {&CUISTR::IDS_WPAPSK, 4},
                                        {&CUISTR::IDS_WPA2PSK, 7},
                                        {&CUISTR::IDS_WPAPSK_WPA2PSK, 9}};
    // With WEP allowed, all five choices are listed whatever the TKIP permission is, captions and
    // codes included.
    EXPECT_EQ(AuthenticationItems({true, true}), all);
    EXPECT_EQ(AuthenticationItems({true, false}), all);
    // Without WEP, only shared (code 1) drops out, leaving 0, 4, 7 and 9 in their original order.
    EXPECT_EQ(Codes(AuthenticationItems({false, true})), (std::vector<int>{0, 4, 7, 9}));
}

TEST(AuthSecuRules, EncryptionListPerAuthenticationAndPermissions) {
    // The four permission pairs are named by what they forbid. The first field is WEP and the
    // second TKIP, as the rows of the first test show.
    const CipherPermissions both{true, true}, noWep{false, true}, noTkip{true, false}, neither{false, false};
    const struct {
        int authenMode;
        CipherPermissions permissions;
        std::vector<int> codes;
    } cases[] = {
        {kAuthOpenSystem, both, {1, 0}},
        {kAuthOpenSystem, noWep, {1}},
        {kAuthOpenSystem, noTkip, {1, 0}},
        {kAuthShared, both, {0}},
        {kAuthWpaPsk, both, {4, 6}},
        {kAuthWpaPsk, noTkip, {6}},
        {kAuthWpaPskWpa2Psk, both, {4, 6}},
        {kAuthWpaPskWpa2Psk, neither, {6}},
        // TKIP and AES together only with WPA2-PSK, and only with TKIP allowed.
        {kAuthWpa2Psk, both, {4, 6, 8}},
        {kAuthWpa2Psk, noWep, {4, 6, 8}},
        {kAuthWpa2Psk, noTkip, {6}},
        {3, both, {}},
    };
    // Rows cover every authentication mode. Code 3 is no mode the list knows, and it yields an
    // empty list rather than a failure.
    for (const auto& c : cases) {
        EXPECT_EQ(Codes(EncryptionItems(c.authenMode, c.permissions)), c.codes)
            << "auth " << c.authenMode << " wep " << c.permissions.wepAllowed << " tkip " << c.permissions.tkipAllowed;
    }
    // These two comparisons also check the caption pointers. Open system lists "not used" (code 1)
    // before WEP (code 0), so the list order does not follow the codes.
    EXPECT_EQ(EncryptionItems(kAuthWpa2Psk, both),
              (std::vector<CodedItem>{{&CUISTR::IDS_TKIP, 4}, {&CUISTR::IDS_AES, 6}, {&CUISTR::IDS_BOTH, 8}}));
    EXPECT_EQ(EncryptionItems(kAuthOpenSystem, both),
              (std::vector<CodedItem>{{&CUISTR::IDS_NOTUSE, 1}, {&CUISTR::IDS_WEP, 0}}));
}

TEST(AuthSecuRules, EnabledControlsPerCombination) {
    // none has every flag false, wep sets only the third flag and wpa only the first two. The last
    // row pairs open system with AES, which the encryption list never offers, and it enables
    // nothing.
    const SecurityControlStates none{}, wep{false, false, true, false}, wpa{true, true, false, false};
    const struct {
        int authenMode, encryStatus;
        SecurityControlStates expected;
    } cases[] = {
        {kAuthOpenSystem, kEncryNone, none},
        {kAuthOpenSystem, kEncryWep, wep},
        {kAuthShared, kEncryWep, wep},
        {kAuthWpaPsk, kEncryTkip, wpa},
        {kAuthWpaPsk, kEncryAes, wpa},
        {kAuthWpa2Psk, kEncryTkipAes, wpa},
        {kAuthWpaPskWpa2Psk, kEncryAes, wpa},
        {kAuthOpenSystem, kEncryAes, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnabledControlsFor(c.authenMode, c.encryStatus), c.expected)
            << "auth " << c.authenMode << " encry " << c.encryStatus;
    }
}

TEST(AuthSecuRules, UnitCaptionAndToggle) {
    // Unit 0 captions seconds, unit 1 packets, and any other unit gets no caption at all.
    EXPECT_EQ(GroupRekeyUnitCaption(0), &CUISTR::IDS_10Seconds);
    EXPECT_EQ(GroupRekeyUnitCaption(1), &CUISTR::IDS_KPackets);
    EXPECT_EQ(GroupRekeyUnitCaption(2), nullptr);
    // Only 0 toggles to 1. Both 1 and an out-of-range 7 come back as 0, so toggling twice from 0
    // returns to 0.
    EXPECT_EQ(ToggledGroupRekeyUnit(0), 1u);
    EXPECT_EQ(ToggledGroupRekeyUnit(1), 0u);
    EXPECT_EQ(ToggledGroupRekeyUnit(7), 0u);
    EXPECT_EQ(ToggledGroupRekeyUnit(ToggledGroupRekeyUnit(0)), 0u);
}

TEST(AuthSecuRules, GroupRekeyText) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"3", true},
        {"60", true},
        {"67108863", true},
        {"2", false},
        {"67108864", false},
        {"", false},
        {"0", false},
        {"abc", false},
        {"-5", false},
        {"99999999999999999999999", false},  // far beyond the range, no overflow
        {" 60", true},                        // the leading number, as the C library reads it
        {"60s", true},                        // (the exchange then refuses the letters)
        {"+60", true},
        {"0060", true},
    };
    // The valid range is 3 to 67108863 inclusive, read as the leading decimal number. So blanks
    // before it, a plus sign, leading zeros and trailing letters still pass, while a huge value
    // must be refused rather than wrap around.
    for (const auto& c : cases) EXPECT_EQ(IsGroupRekeyTextValid(c.text), c.valid) << '"' << c.text << '"';
}

TEST(AuthSecuRules, PreSharedKey) {
    // Half lower-case and half upper-case hexadecimal letters, so a 64-character key is checked
    // against both cases.
    const std::string hex64 = std::string(32, 'a') + std::string(32, 'F');
    const struct {
        std::string key;
        bool valid;
    } cases[] = {
        {"", false},
        {"1234567", false},
        {"12345678", true},
        {"pass word!~", true},             // blanks and punctuation are printable
        {std::string(63, 'z'), true},
        {std::string(63, '~'), true},
        {hex64, true},
        {std::string(64, '0'), true},
        {std::string(63, 'a') + "g", false},  // 64 characters must all be hexadecimal
        {std::string(65, 'a'), false},
        // A passphrase is printable ASCII: control characters, DEL and
        // anything beyond ASCII are refused.
        {"pass\tword", false},
        {std::string("pass") + '\x7f' + "word", false},
        {"p\xC3\xA4ssw\xC3\xB6rter", false},
        {std::string("abcd\0efgh", 9), false},
    };
    // A key is valid when it has 8 to 63 printable ASCII characters, or exactly 64 hexadecimal
    // digits. The embedded-NUL row is nine characters long as a std::string, so the check must
    // read the whole string and not stop at the NUL.
    for (const auto& c : cases) EXPECT_EQ(IsPskKeyValid(c.key), c.valid) << '"' << c.key << '"';
}

TEST(AuthSecuRules, WepKeyPerFormat) {
    const struct {
        const char* key;
        int format;
        bool valid;
    } cases[] = {
        {"0123456789", kWepKeyHex, true},
        {"0123456789abcdefABCDEF0123", kWepKeyHex, true},
        {"0123456789abc", kWepKeyHex, false},  // 13 hexadecimal digits
        {"012345678g", kWepKeyHex, false},
        {"", kWepKeyHex, false},
        {"abcde", kWepKeyAscii, true},
        {"a b-c_d.e+f!g", kWepKeyAscii, true},
        {"abcdefghij", kWepKeyAscii, false},   // 10 characters
        {"", kWepKeyAscii, false},
    };
    // A hex key is valid at 10 or 26 digits, and an ASCII key at 5 or 13 characters. "a
    // b-c_d.e+f!g" is 13 characters, and 13 hexadecimal digits are refused under the hex format.
    for (const auto& c : cases) EXPECT_EQ(IsWepKeyValid(c.key, c.format), c.valid) << c.key << " format " << c.format;
}

// Builds WEP-encrypted values. formats holds 0 for a hex key and 1 for an ASCII key, and
// defaultKey is a 0-based index.
AuthSecuValues Wep(int authenMode, std::array<std::string, 4> keys, std::array<int, 4> formats, int defaultKey) {
    AuthSecuValues values;
    values.authenMode = authenMode;
    values.encryStatus = kEncryWep;
    values.wepKey = std::move(keys);
    values.wepKeyFormat = formats;
    values.defaultKeyIndex = defaultKey;
    return values;
}

// Builds values for a pre-shared key. The WEP keys are left as AuthSecuValues default-constructs
// them.
AuthSecuValues Wpa(int authenMode, int encryStatus, std::string psk) {
    AuthSecuValues values;
    values.authenMode = authenMode;
    values.encryStatus = encryStatus;
    values.pskKey = std::move(psk);
    return values;
}

TEST(AuthSecuRules, KeyValidationPerCombination) {
    // The pre-shared key fault carries index 0. WEP faults carry the 1-based key number, so
    // defaultKeyIndex 2 reports key 3.
    const KeyFault psk{&CUISTR::IDS_MSGPSKKEYINVALID, 0};
    auto hex = [](int n) { return KeyFault{&CUISTR::IDS_MSGHEXWEPKEYINVALID, n}; };
    auto ascii = [](int n) { return KeyFault{&CUISTR::IDS_MSGASCIIWEPKEYINVALID, n}; };
    const std::array<int, 4> allHex{0, 0, 0, 0};
    const std::string hex10 = "0123456789";
    const struct {
        const char* name;
        AuthSecuValues values;
        std::optional<KeyFault> fault;
    } cases[] = {
        {"wpa short", Wpa(kAuthWpaPsk, kEncryTkip, "1234567"), psk},
        {"wpa2 ok", Wpa(kAuthWpa2Psk, kEncryAes, "12345678"), std::nullopt},
        {"mixed non-ascii", Wpa(kAuthWpaPskWpa2Psk, kEncryAes, "caf\xC3\xA9-latte"), psk},
        {"open none ignores keys", Wpa(kAuthOpenSystem, kEncryNone, "x"), std::nullopt},
        {"open with wep checks keys", Wep(kAuthOpenSystem, {"bad", "", "", ""}, allHex, 0), hex(1)},
        {"default key 1 alone", Wep(kAuthOpenSystem, {hex10, "", "", ""}, allHex, 0), std::nullopt},
        {"empty default key", Wep(kAuthShared, {hex10, "", "", ""}, allHex, 2), hex(3)},
        {"empty default ascii key", Wep(kAuthShared, {"", "", "", ""}, {0, 1, 0, 0}, 1), ascii(2)},
        {"13 hex digits", Wep(kAuthShared, {hex10, "0123456789abc", "", ""}, allHex, 0), hex(2)},
        {"ascii 10 characters", Wep(kAuthShared, {hex10, "", "", "abcdefghij"}, {0, 0, 0, 1}, 0), ascii(4)},
        {"first failing key decides", Wep(kAuthShared, {"12", "abc", "", ""}, {0, 1, 0, 0}, 0), hex(1)},
        {"all four good", Wep(kAuthShared, {hex10, "abcde", "0123456789abcdef0123456789", "13 characters"},
                              {0, 1, 0, 1}, 3),
         std::nullopt},
    };
    // The rows show which keys are checked: the default key even when empty, and other keys only
    // when they hold text. Empty non-default keys pass. When several keys fail, the
    // lowest-numbered one decides: "12" as hex fails before "abc" as ASCII.
    for (const auto& c : cases) EXPECT_EQ(FindKeyFault(c.values), c.fault) << c.name;
    // Open system without encryption keeps no keys, so none are checked.
    AuthSecuValues openNone = Wep(kAuthOpenSystem, {"bad", "", "", ""}, allHex, 0);
    // The same bad first key as in the "open with wep" row, now without encryption.
    openNone.encryStatus = kEncryNone;
    EXPECT_EQ(FindKeyFault(openNone), std::nullopt);
    // WPA checks the pre-shared key only, whatever the WEP keys hold.
    AuthSecuValues wpaWithBadWep = Wpa(kAuthWpa2Psk, kEncryAes, "12345678");
    // A bad WEP key beside a valid pre-shared key.
    wpaWithBadWep.wepKey[0] = "bad";
    EXPECT_EQ(FindKeyFault(wpaWithBadWep), std::nullopt);
}

}  // namespace
