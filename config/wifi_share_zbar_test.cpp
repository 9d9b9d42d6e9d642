// The Wi-Fi code read back by an independent decoder, as a phone would,
// and its fields unescaped to the very SSID and key that went in.
#include "config/wifi_share_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <random>

#include "core/qr_code.h"
#include "core/testing/qr_reader.h"

namespace {

// The reader's side: fields split at unescaped semicolons, backslashes
// dropped before the character they protect.
std::map<std::string, std::string> ParseWifiText(const std::string& text) {
    // Keys map to their values with the escapes already removed, and a later field with the same
    // key replaces an earlier one.
    std::map<std::string, std::string> fields;
    // Text without the WIFI: prefix gives an empty map, so every field check in the test fails
    // rather than matching by accident.
    if (text.rfind("WIFI:", 0) != 0) return fields;
    std::string field;
    bool escaped = false;
    for (std::size_t i = 5; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash is consumed and only flags the next character, so an escaped semicolon joins
        // the field instead of closing it.
        if (!escaped && c == '\\') {
            escaped = true;
            continue;
        }
        // A field is stored only when an unescaped semicolon closes it and it holds a colon; the
        // empty field left by a closing ";;" has none and is dropped.
        if (!escaped && c == ';') {
            // The key ends at the first colon, so colons inside the value stay in the value.
            const std::size_t colon = field.find(':');
            if (colon != std::string::npos) fields[field.substr(0, colon)] = field.substr(colon + 1);
            field.clear();
            continue;
        }
        // Any stored character clears the flag, so a doubled backslash yields one backslash and
        // the character after it is read plainly.
        escaped = false;
        field.push_back(c);
    }
    return fields;
}

TEST(WifiShareRoundTrip, ZbarReadsTheFieldsBack) {
    const std::string zbarimg = qr_testing::FindZbarImg();
    ASSERT_FALSE(zbarimg.empty()) << qr_testing::kZbarMissing;
    // Backslash, semicolon, comma, colon and double quote, cycled to build an SSID and a key made
    // only of them.
    const std::string specials = "\\;,:\"";
    std::string everyPrintable;
    // The 95 printable ASCII characters; the two cases below cut them so every one appears in some
    // key, while the SSIDs cover the first 32 and the last 32.
    for (char c = ' '; c <= '~'; ++c) everyPrintable.push_back(c);
    // Seven rounds of the five characters give 35, cut to 32.
    const std::string ssidOfSpecials = [&] {
        std::string s;
        while (s.size() < 32) s += specials;
        return s.substr(0, 32);
    }();
    // Thirteen rounds give 65 characters, cut to 63.
    const std::string keyOfSpecials = [&] {
        std::string s;
        while (s.size() < 63) s += specials;
        return s.substr(0, 63);
    }();
    const WifiShareInfo cases[] = {
        {WifiShareStatus::Ready, "WPA", "home", "secret12", false},
        {WifiShareStatus::Ready, "WPA", "a\\b;c,d:e\"f", "g\\h;i,j:k\"l", true},
        {WifiShareStatus::Ready, "WPA", everyPrintable.substr(0, 32), everyPrintable.substr(32, 63), false},
        {WifiShareStatus::Ready, "WPA", everyPrintable.substr(63), everyPrintable.substr(0, 63), true},
        // The longest text: every byte of a 32-byte SSID and a 63-character key escaped.
        {WifiShareStatus::Ready, "WPA", std::string(32, '\\'), std::string(63, '"'), true},
        {WifiShareStatus::Ready, "WPA", ssidOfSpecials, keyOfSpecials, true},
        {WifiShareStatus::Ready, "WPA", "\xE5\x92\x96\xE5\x95\xA1\xE9\xA4\xA8 caf\xC3\xA9;\xE6\xB8\xAC\xE8\xA9\xA6", "\xC3\xBC" "ber;pass", false},
        {WifiShareStatus::Ready, "WPA", "home", std::string(64, 'F'), false},
        {WifiShareStatus::Ready, "WEP", "old;net", "0102030405060708090a0b0c0d", false},
        {WifiShareStatus::Ready, "WEP", "old", "ab:;\"", true},
        {WifiShareStatus::Ready, "nopass", "open,cafe", "", false},
        {WifiShareStatus::Ready, "nopass", std::string(32, ':'), "", true},
    };
    // A random number in the folder name keeps the images of separate runs apart.
    const std::filesystem::path folder = qr_testing::ImageFolder("wifi_share_" + std::to_string(std::random_device{}()));
    int index = 0;
    for (const WifiShareInfo& info : cases) {
        const std::string text = WifiQrText(info);
        ASSERT_FALSE(text.empty());
        // Even the fully escaped longest case must fit in one code; a failure reports its length
        // and text.
        const std::optional<qr::QrCode> code = qr::EncodeBytes(text);
        ASSERT_TRUE(code.has_value()) << text.size() << " bytes: " << text;
        const std::optional<std::string> read = qr_testing::Decode(zbarimg, *code, folder, "case" + std::to_string(index++));
        ASSERT_TRUE(read.has_value()) << "no code found for " << text;
        // The decoder must return the exact bytes before the fields are checked.
        EXPECT_EQ(*read, text);
        std::map<std::string, std::string> fields = ParseWifiText(*read);
        EXPECT_EQ(fields["T"], info.type) << text;
        EXPECT_EQ(fields["S"], info.ssid) << text;
        // A nopass text is expected to carry no P field at all, not an empty one.
        EXPECT_EQ(fields.count("P"), info.type == "nopass" ? 0u : 1u) << text;
        if (info.type != "nopass") {
            EXPECT_EQ(fields["P"], info.key) << text;
        }
        // H appears only for a hidden network.
        EXPECT_EQ(fields.count("H"), info.hidden ? 1u : 0u) << text;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
