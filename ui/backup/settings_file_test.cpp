// The file's notation: quoting, parsing with line numbers, and its faults.
#include "ui/backup/settings_file.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsFileTest, QuotedValuesComeBackAsTheyWere) {
    // The nul text is built with an explicit length of 8 so its zero byte stays in. The high-byte
    // text checks that non-ASCII bytes pass through untouched.
    const std::string texts[] = {"", "plain", "with \"quotes\" and \\", "tab\there", std::string("nul\0byte", 8),
                                 "\xE4\xB8\xAD\xE6\x96\x87", " spaced "};
    for (const std::string& text : texts) {
        const std::string quoted = QuoteValue(text);
        // A quoted value must fit on one line of the file.
        EXPECT_EQ(quoted.find('\n'), std::string::npos);
        EXPECT_EQ(UnquoteValue(quoted), text) << quoted;
    }
}

TEST(SettingsFileTest, BadQuotingIsRefused) {
    // Missing quotes, an unclosed quote, a stray inner quote, an unknown escape, a hex escape cut
    // short by the closing quote, and a closing quote that is itself escaped.
    for (const char* quoted : {"plain", "\"open", "\"a\"b\"", "\"bad \\q\"", "\"cut \\x4\"", "\"trail \\\""}) {
        EXPECT_FALSE(UnquoteValue(quoted).has_value()) << quoted;
    }
}

TEST(SettingsFileTest, ParsingKeepsLinesAndSplitsOffTheSecrets) {
    // The lines are comment 1, header 2, Version 3, blank 4, [Access Point] 5, SSID 6, Channel 7,
    // [Secrets] 8. CRLF endings and the spaces around the SSID entry are dropped.
    const std::string text =
        "; comment\r\n[Zelvin settings]\r\nVersion=1\r\n\r\n[Access Point]\r\n  SSID = \"a b\"  \r\n"
        "Channel=6\r\n[Secrets]\r\nKDF=\"x\"\r\n";
    const ParseOutcome parsed = ParseSettingsText(text);
    ASSERT_TRUE(parsed.file.has_value());
    const BackupEntries expected = {{"Access Point", "SSID", "a b", 6}, {"Access Point", "Channel", "6", 7}};
    EXPECT_EQ(parsed.file->entries, expected);
    ASSERT_EQ(parsed.file->secretEntries.size(), 1u);
    EXPECT_EQ(parsed.file->secretsLine, 8);
    // Everything up to the byte where the [Secrets] header starts, including the line break before
    // it.
    EXPECT_EQ(parsed.file->authenticatedText, text.substr(0, text.find("[Secrets]")));
}

TEST(SettingsFileTest, ParseFaultsNameTheirLine) {
    struct Case {
        std::string body;
        FaultKind kind;
        int line;
    };
    const Case cases[] = {
        {"[Access Point]\nnot an entry\n", FaultKind::BadLine, 4},
        {"[Access Point\n", FaultKind::BadLine, 3},
        {"[Access Point]\nChannel=1\nChannel=2\n", FaultKind::DuplicateEntry, 5},
        {"[Access Point]\nColour=1\n", FaultKind::UnknownEntry, 4},
        {"[Access Control]\nAddress0=1\n", FaultKind::UnknownEntry, 4},
        {"[Elsewhere]\nChannel=1\n", FaultKind::UnknownEntry, 4},
        {"[Secrets]\n[Access Point]\n", FaultKind::BadLine, 4},
        {"Version=1\n", FaultKind::NotSettings, 0},
    };
    for (const Case& c : cases) {
        const ParseOutcome parsed = ParseSettingsText("[Zelvin settings]\nVersion=1\n" + c.body);
        EXPECT_FALSE(parsed.file.has_value()) << c.body;
        EXPECT_EQ(parsed.fault.kind, c.kind) << c.body;
        EXPECT_EQ(parsed.fault.line, c.line) << c.body;
    }
}

TEST(SettingsFileTest, RenderingWithoutSecretsLeavesEveryKeyOut) {
    SettingsSnapshot snapshot;
    SsidToRecord("Net", snapshot.config);
    // Two of the four WEP keys are left empty.
    PutSecrets(BackupSecrets{"passphrase-123", "radius-key", {"AAAAAAAAAA", "bbbbb", "", ""}},
               snapshot.config.AuthSecuData);
    const std::string text = RenderSettingsWithoutSecrets(snapshot);
    for (const char* secret : {"passphrase-123", "radius-key", "AAAAAAAAAA", "bbbbb"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(text.find("SSID=\"Net\""), std::string::npos);
    EXPECT_EQ(text.find("[Secrets]"), std::string::npos);
    // What it renders parses back into the same snapshot, keys aside.
    const ParseOutcome parsed = ParseSettingsText(text);
    ASSERT_TRUE(parsed.file.has_value());
    // Entries excludes the header, so every rendered entry should come back as exactly one parsed
    // entry.
    EXPECT_EQ(parsed.file->entries.size(), EntriesOf(snapshot).size());
}

}  // namespace
