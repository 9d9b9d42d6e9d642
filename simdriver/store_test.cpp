/*
 * Tests the store's text format and the Store loader. A sample record must come back field for
 * field from SerializeStore then ParseStore, and damaged or foreign texts must be refused.
 * Store::Load must replace a corrupt, oversized, truncated, binary, UTF-16 or missing store with
 * the defaults it is handed. It must leave a trace line naming the cause and write an intact store
 * back. The tests inspect the files, trace lines, write count and made directories that FakeHost
 * records in its FakeHostState.
 */
#include "simdriver/store.h"

#include <gtest/gtest.h>

#include <cstring>

#include "simdriver/fake_host.h"

namespace simdrv {
namespace {

// Fills each field ParseStore limits at its largest accepted value: a 32-byte SSID and a 64-byte
// PSK.
StoreData Sample() {
    StoreData data;
    const char ssid[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 bytes, no terminator in the record
    std::memcpy(data.config.Ssid, ssid, 32);
    data.config.SsidLength = 32;
    data.config.nIdleTime = 3600;
    data.config.AuthSecuData.PskKeyLen = 64;
    std::memset(data.config.AuthSecuData.PskKey, 'k', 64);
    data.policyText = "2";
    // The length is 27: two 12-digit entries, each with its terminator (13 + 13), then the empty
    // string (1) that ends the list.
    data.accessList = std::string("0A1B2C3D4E5F\0AABBCCDDEEFF\0\0", 27);
    // SerializeStore writes the word as eight hex digits, and ParseStore rebuilds it from the four
    // bytes high byte first: 03 6b 20 20 gives 0x036B2020 again.
    data.baCapabilityWord = 0x036B2020u;
    data.factoryPassphrase = "Xy3pQ9rT7uWz";
    return data;
}

TEST(StoreFile, RoundTripsEveryField) {
    const StoreData in = Sample();
    std::optional<StoreData> out = ParseStore(SerializeStore(in));
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(std::memcmp(&out->config, &in.config, sizeof in.config), 0);
    EXPECT_EQ(out->policyText, in.policyText);
    EXPECT_EQ(out->accessList, in.accessList);
    EXPECT_EQ(out->baCapabilityWord, in.baCapabilityWord);
    EXPECT_EQ(out->factoryPassphrase, in.factoryPassphrase);
}

TEST(StoreFile, RefusesEveryDamagedOrForeignFile) {
    const std::string good = SerializeStore(Sample());
    // The key "config=" takes 7 characters, so adding 20 lands 13 digits into the record's hex.
    // Changing that one digit changes one byte, and the checksum no longer matches.
    const size_t config = good.find("config=") + 20;
    std::string flipped = good;
    flipped[config] = flipped[config] == '0' ? '1' : '0';

    StoreData insane = Sample();
    insane.config.SsidLength = 33;  // a valid checksum over a record no caller may get
    StoreData badList = Sample();
    badList.accessList = std::string("0A1B2C3D4E5F", 12);  // no terminator

    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"torn in half", good.substr(0, good.size() / 2)},
        {"last byte lost", good.substr(0, good.size() - 1)},
        {"one digit changed", flipped},
        {"checksum line missing", good.substr(0, good.find("check="))},
        {"garbage", "\x01\x02 not a store at all\n"},
        {"SSID longer than 32", SerializeStore(insane)},
        {"unterminated access list", SerializeStore(badList)},
        {"line ends changed to CR LF", [&] {
             // ParseStore compares the check line with one ending in a bare "\n", so a CR LF file
             // fails there.
             std::string crlf;
             for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return crlf;
         }()},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseStore(c.text).has_value()) << c.what;
}

TEST(StoreFile, ACorruptStoreIsTracedAndReplacedByDefaults) {
    FakeHostState state;
    FakeHost host(state);
    // Whatever its check line holds, the one-byte config value and the missing keys make
    // ParseStore refuse this text.
    state.files["/s/store.txt"] = "config=00\ncheck=deadbeef\n";
    Store store(host, "/s/store.txt");
    StoreData defaults = Sample();
    defaults.policyText = "1";

    StoreData loaded = store.Load([&] { return defaults; });

    EXPECT_EQ(loaded.policyText, "1");
    ASSERT_FALSE(state.trace.empty());
    EXPECT_NE(state.trace.back().find("corrupt"), std::string::npos);
    // The defaults are written back, so the next load finds an intact store.
    std::optional<StoreData> rewritten = ParseStore(state.files["/s/store.txt"]);
    ASSERT_TRUE(rewritten.has_value());
    EXPECT_EQ(rewritten->policyText, "1");
}

// Files a user could leave in the store's place: each leaves the library on
// its factory defaults with a trace, and an intact store written over them.
TEST(StoreFile, HugeTruncatedBinaryOrUtf16StoresGiveDefaultsAndATrace) {
    // Three of these four texts reach ParseStore and are refused. In the UTF-16 copy, each
    // character is followed by a zero byte, so "check=" never appears as a run. The text cut 9
    // characters into the acl line has no check line at all.
    const std::string good = SerializeStore(Sample());
    std::string utf16 = "\xFF\xFE";
    for (char c : good) utf16 += std::string{c, '\0'};
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
    // The "huge" text is longer than kMaxReadBytes. The trace expected for it is the one Load
    // writes when the file exists but ReadFile gives nothing back.
    const struct {
        const char* what;
        std::string text;
        const char* traced;
    } cases[] = {
        {"huge", good + std::string(kMaxReadBytes, '#'), "cannot be read"},
        {"truncated mid-line", good.substr(0, good.find("acl=") + 9), "corrupt"},
        {"binary", binary, "corrupt"},
        {"UTF-16 with a byte-order mark", utf16, "corrupt"},
    };
    for (const auto& c : cases) {
        FakeHostState state;
        FakeHost host(state);
        state.files["/s/store.txt"] = c.text;
        Store store(host, "/s/store.txt");
        StoreData defaults;
        defaults.policyText = "1";
        // Each case runs on its own FakeHostState, so the last trace line and the rewritten file
        // belong to that case alone.
        const StoreData loaded = store.Load([&] { return defaults; });
        EXPECT_EQ(loaded.policyText, "1") << c.what;
        ASSERT_FALSE(state.trace.empty()) << c.what;
        EXPECT_NE(state.trace.back().find(c.traced), std::string::npos) << c.what << ": " << state.trace.back();
        EXPECT_TRUE(ParseStore(state.files["/s/store.txt"]).has_value()) << c.what;
    }
}

TEST(StoreFile, AMissingStoreIsCreatedOnceAndThenRead) {
    FakeHostState state;
    FakeHost host(state);
    Store store(host, "/s/store.txt");
    int made = 0;
    auto defaults = [&] {
        ++made;
        return Sample();
    };
    // The first Load finds no file, so it makes the defaults and saves them, creating "/s". The
    // second Load parses that file, so the defaults are made once and the file is written once.
    store.Load(defaults);
    store.Load(defaults);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(state.writes, 1);
    // Its folder is made for the one write, not again for each read.
    EXPECT_EQ(state.madeDirectories, std::vector<std::string>{"/s"});
}

}  // namespace
}  // namespace simdrv
