// Export and import against the simulated adapter: the round trip, the
// refusals (tampering, wrong password, values the pages would refuse) and
// that no key reaches the file in plain text.
#include "ui/backup/settings_backup.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ui/backup/settings_check.h"
#include "ui/backup/testing/backup_sim_fixture.h"

namespace {

// The fewest iterations an import accepts: keeps the tests quick.
constexpr std::uint32_t kTestIterations = kMinKdfIterations;
// The password every export seals with and every import answers by default; the wrong-password
// case differs from it only in its last character.
const std::string kPassword = "backup password";

// Each test stores settings in the simulated adapter, exports or edits a file, imports it, and
// compares what the adapter then holds with what it held before.
class SettingsBackupTest : public BackupSimTest {
protected:
    // Exports what the adapter currently stores, sealing the secrets when a password is given and
    // leaving out [Secrets] for nullopt; a failed export is reported and an empty string returned,
    // so the test goes on and fails on its later checks.
    std::string Export(std::optional<std::string> password = kPassword) {
        const auto text = ExportSettingsText(GatherSettings(api_), password, kTestIterations);
        EXPECT_TRUE(text.has_value());
        return text.value_or("");
    }

    // What the runner does: read and check, and write only a clean plan.
    ImportOutcome Import(std::string_view text, std::optional<std::string> password = kPassword) {
        // Counts how often the prompt runs, so tests can check that a sealed file asks exactly
        // once and a file without secrets never asks; a nullopt password makes the prompt act as a
        // cancel.
        int asked = 0;
        ImportOutcome outcome = ReadSettingsForImport(api_, text, GatherSettings(api_), [&] {
            ++asked;
            return password;
        });
        passwordAsked_ = asked;
        // Only a plan reaches ApplySettings, so every refused or cancelled case must leave the
        // stored state as it was.
        if (outcome.plan) ApplySettings(api_, outcome.plan->snapshot);
        return outcome;
    }

    // Replaces only the first occurrence; a missing needle fails the test with the needle named,
    // and the text comes back unchanged.
    static std::string Replace(std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
    // The 1-based line of the first occurrence, found by counting the '\n' before it, or -1 when
    // absent; in "A=1\r\nB=2" one '\n' precedes "B=2", so its line is 2, as the parser numbers it.
    static int LineNumberOf(const std::string& text, const std::string& needle) {
        const std::size_t at = text.find(needle);
        if (at == std::string::npos) return -1;
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    }

    // Prompt calls of the latest Import; each call overwrites it.
    int passwordAsked_ = 0;
};

TEST_F(SettingsBackupTest, RoundTripRestoresEverySettingByteForByte) {
    StoreRichSettings();
    const StoredState original = Stored();
    const std::string file = Export();

    StoreOtherSettings();
    // Without this the round trip could pass while restoring nothing.
    ASSERT_FALSE(Stored() == original);
    const ImportOutcome outcome = Import(file);
    ASSERT_TRUE(outcome.plan.has_value()) << (outcome.fault ? outcome.fault->name : "cancelled");
    EXPECT_EQ(passwordAsked_, 1);
    const StoredState restored = Stored();
    // The byte comparison covers every field of the record, including fields that are no entry in
    // the file, so the import must leave them as they were stored.
    EXPECT_EQ(std::memcmp(&restored.config, &original.config, sizeof original.config), 0);
    EXPECT_EQ(restored.policyText, original.policyText);
    EXPECT_EQ(restored.listText, original.listText);
    EXPECT_EQ(restored.blockAck, original.blockAck);
}

TEST_F(SettingsBackupTest, NoKeyAppearsInTheFileInPlainText) {
    StoreRichSettings();
    const std::string file = Export();
    // Each key the rich settings hold is searched for verbatim in the sealed file.
    for (const char* secret : {kPassphrase, kWepKey1, kWepKey2, kRadiusKey}) {
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(file.find("[Secrets]"), std::string::npos);
    // Without secrets the settings render the same way, minus the envelope.
    const std::string plain = RenderSettingsWithoutSecrets(GatherSettings(api_));
    // The sealed file begins with exactly the unsealed rendering, so sealing only appends the
    // [Secrets] section after it.
    EXPECT_EQ(file.substr(0, plain.size()), plain);
    for (const char* secret : {kPassphrase, kWepKey1, kWepKey2, kRadiusKey}) {
        EXPECT_EQ(plain.find(secret), std::string::npos) << secret;
    }
}

TEST_F(SettingsBackupTest, AlteredFilesAndWrongPasswordsChangeNothing) {
    StoreRichSettings();
    const std::string file = Export();
    StoreOtherSettings();
    const StoredState before = Stored();

    // Toggles the character at the marker's end plus skip between '0' and '1' (any other character
    // becomes '0'), so each case changes exactly one byte of the named field.
    auto flipAfter = [&](const std::string& marker, std::size_t skip) {
        std::string altered = file;
        const std::size_t at = altered.find(marker);
        EXPECT_NE(at, std::string::npos) << marker;
        char& c = altered[at + marker.size() + skip];
        c = c == '0' ? '1' : '0';
        return altered;
    };
    struct Case {
        const char* what;
        std::string text;
        std::string password;
        FaultKind expected;
    };
    // The tag offset is the distance from after Data=" to its closing quote, minus one: the last
    // character of the Data value. The nonce marker starts with a line break so that only an entry
    // named exactly Nonce matches. Edits outside [Secrets], even an added comment, count as
    // tampering because the seal covers the raw text before that section. A changed salt or check,
    // or a wrong or empty password, yields WrongPassword instead.
    const Case cases[] = {
        {"cipher text", flipAfter("Data=\"", 4), kPassword, FaultKind::Tampered},
        {"tag", flipAfter("Data=\"", file.substr(file.find("Data=\"") + 6).find('"') - 1), kPassword,
         FaultKind::Tampered},
        {"nonce", flipAfter("\r\nNonce=\"", 0), kPassword, FaultKind::Tampered},
        {"plain field", Replace(file, "BeaconPeriod=250", "BeaconPeriod=251"), kPassword, FaultKind::Tampered},
        {"comment added", Replace(file, "[Access Control]", "; note\r\n[Access Control]"), kPassword,
         FaultKind::Tampered},
        {"salt", flipAfter("Salt=\"", 2), kPassword, FaultKind::WrongPassword},
        {"password check", flipAfter("Check=\"", 2), kPassword, FaultKind::WrongPassword},
        {"wrong password", file, "backup passwore", FaultKind::WrongPassword},
        {"empty password", file, "", FaultKind::WrongPassword},
    };
    for (const Case& c : cases) {
        const ImportOutcome outcome = Import(c.text, c.password);
        EXPECT_FALSE(outcome.plan.has_value()) << c.what;
        ASSERT_TRUE(outcome.fault.has_value()) << c.what;
        EXPECT_EQ(outcome.fault->kind, c.expected) << c.what;
        // The stored state is compared after every case, so a refused import that wrote anything
        // at all fails here.
        EXPECT_TRUE(Stored() == before) << c.what << ": something was written";
    }
}

TEST_F(SettingsBackupTest, CancellingThePasswordChangesNothing) {
    StoreRichSettings();
    const std::string file = Export();
    StoreOtherSettings();
    const StoredState before = Stored();
    // A nullopt password makes the prompt report a cancel; the outcome then holds neither a plan
    // nor a fault.
    const ImportOutcome outcome = Import(file, std::nullopt);
    EXPECT_FALSE(outcome.plan || outcome.fault);
    EXPECT_TRUE(Stored() == before);
}

// Values a page or the security dialog would refuse, each in a file without
// secrets (so the edit itself is allowed) and each named with its line.
TEST_F(SettingsBackupTest, ValuesThePagesRefuseAreRefusedWithTheirLine) {
    StoreRichSettings();
    // Exported without a password, so the file has no [Secrets] and no seal, and edits to plain
    // entries reach the value checks instead of being refused as tampering.
    const std::string file = Export(std::nullopt);
    StoreOtherSettings();
    const StoredState before = Stored();
    struct Case {
        std::string from, to;
        FaultKind expected;
        std::string CUISTR::*message = nullptr;
    };
    // The expected kind shows which stage refuses each edit. +250 and the 11-digit idle time fail
    // number parsing. Channel=0 fails the file's 1..255 rule, while 200 passes it but is not in
    // the adapter's list. Encryption=0 passes the file's code set but not the security dialog's
    // choices for authentication mode 7. Two addresses differing only in letter case count as
    // duplicates.
    const Case cases[] = {
        {"BeaconPeriod=250", "BeaconPeriod=19", FaultKind::BadValue},
        {"BeaconPeriod=250", "BeaconPeriod=1001", FaultKind::BadValue},
        {"BeaconPeriod=250", "BeaconPeriod=+250", FaultKind::BadValue},
        {"IdleTime=1800", "IdleTime=59", FaultKind::BadValue},
        {"IdleTime=1800", "IdleTime=3601", FaultKind::BadValue},
        {"IdleTime=1800", "IdleTime=99999999999", FaultKind::BadValue},
        {"WirelessMode=9", "WirelessMode=4", FaultKind::BadValue},
        {"MCS=7", "MCS=16", FaultKind::BadValue},
        {"ExtensionChannel=1", "ExtensionChannel=2", FaultKind::BadValue},
        {"TxPower=2", "TxPower=5", FaultKind::BadValue},
        {"BGProtection=1", "BGProtection=3", FaultKind::BadValue},
        {"TxRate=0", "TxRate=13", FaultKind::BadValue},
        {"HideSSID=1", "HideSSID=2", FaultKind::BadValue},
        {"Channel=6", "Channel=0", FaultKind::BadValue},
        {"Channel=6", "Channel=200", FaultKind::NoSuchChannel},
        {"SSID=\"Zelvin \\\"Lab\\\" = 5\"", "SSID=\"\"", FaultKind::RuleMessage, &CUISTR::IDS_ADHOCINPUTSSID},
        {"SSID=\"Zelvin \\\"Lab\\\" = 5\"", "SSID=\"" + std::string(33, 'x') + "\"", FaultKind::SsidTooLong},
        {"SSID=\"Zelvin \\\"Lab\\\" = 5\"", "SSID=\"bad \\q escape\"", FaultKind::BadValue},
        {"GroupRekeyInterval=3600", "GroupRekeyInterval=2", FaultKind::BadValue},
        {"GroupRekeyInterval=3600", "GroupRekeyInterval=67108864", FaultKind::BadValue},
        {"AuthenticationMode=7", "AuthenticationMode=3", FaultKind::BadValue},
        {"Encryption=6", "Encryption=0", FaultKind::BadValue},
        {"RadiusServer=192.168.1.2", "RadiusServer=192.168.1.256", FaultKind::BadValue},
        {"RadiusPort=1812", "RadiusPort=65536", FaultKind::BadValue},
        {"DefaultKeyIndex=1", "DefaultKeyIndex=4", FaultKind::BadValue},
        {"Policy=1", "Policy=3", FaultKind::BadValue},
        {"Address1=0A-1B-2C-3D-4E-5F", "Address1=0A-1B-2C-3D-4E", FaultKind::RuleMessage, &CUISTR::IDS_INVALIDMACADDR},
        {"Address1=0A-1B-2C-3D-4E-5F", "Address1=0A1-B2C-3D4-E5F", FaultKind::RuleMessage,
         &CUISTR::IDS_INVALIDMACADDR},
        {"Address1=0A-1B-2C-3D-4E-5F", "Address1=01-1B-2C-3D-4E-5F", FaultKind::RuleMessage, &CUISTR::IDS_NOTACCEPTB},
        {"Address2=aa-bb-cc-dd-ee-f0", "Address2=0a-1b-2c-3d-4e-5F", FaultKind::RuleMessage, &CUISTR::IDS_DUPLIMAC},
        {"Aggregation=1", "Aggregation=0", FaultKind::BadValue},
        {"MpduDensity=5", "MpduDensity=8", FaultKind::BadValue},
        {"PowerSave=3", "PowerSave=2", FaultKind::BadValue},
        {"CarriedByte0=17", "CarriedByte0=256", FaultKind::BadValue},
        {"TxBurst=0", "TxBurst=0\r\nTxBurst=1", FaultKind::DuplicateEntry},
        {"TxBurst=0", "TxBurst=0\r\nColour=blue", FaultKind::UnknownEntry},
        {"TxBurst=0", "TxBurst 0", FaultKind::BadLine},
        {"TxBurst=0\r\n", "", FaultKind::MissingEntry},
    };
    for (const Case& c : cases) {
        const std::string text = Replace(file, c.from, c.to);
        const ImportOutcome outcome = Import(text);
        EXPECT_FALSE(outcome.plan.has_value()) << c.to;
        ASSERT_TRUE(outcome.fault.has_value()) << c.to;
        EXPECT_EQ(outcome.fault->kind, c.expected) << c.to;
        if (c.message) {
            EXPECT_EQ(outcome.fault->message, c.message) << c.to;
        }
        // A missing entry is reported at its section's first line, and a deleted entry has no text
        // to look for, so only the other cases have their line checked.
        if (!c.to.empty() && c.expected != FaultKind::MissingEntry) {
            // For a multi-line edit such as TxBurst=0\r\nTxBurst=1, the fault belongs to the added
            // last line, TxBurst=1.
            const std::string lastLine = c.to.substr(c.to.rfind('\n') == std::string::npos ? 0 : c.to.rfind('\n') + 1);
            EXPECT_EQ(outcome.fault->line, LineNumberOf(text, lastLine.empty() ? c.to : lastLine)) << c.to;
        }
        // Without a [Secrets] section the prompt must never run, whether the file is faulty or
        // not.
        EXPECT_EQ(passwordAsked_, 0) << c.to;
        EXPECT_TRUE(Stored() == before) << c.to << ": something was written";
    }
}

// Edits the pages would take are taken.
TEST_F(SettingsBackupTest, ValuesThePagesTakeAreImported) {
    StoreRichSettings();
    const std::string file = Export(std::nullopt);
    struct Case {
        std::string from, to;
    };
    // Both ends of each range pass, as do a comment line added to an unsealed file, a lower-case
    // undashed address and a 32-byte SSID.
    const Case cases[] = {
        {"BeaconPeriod=250", "BeaconPeriod=20"},
        {"BeaconPeriod=250", "BeaconPeriod=1000"},
        {"IdleTime=1800", "IdleTime=60"},
        {"IdleTime=1800", "IdleTime=3600"},
        {"AuthenticationMode=7", "AuthenticationMode=4\r\n; was 7"},
        {"Encryption=6", "Encryption=8"},
        {"Address1=0A-1B-2C-3D-4E-5F", "Address1=0a1b2c3d4e5e"},
        {"SSID=\"Zelvin \\\"Lab\\\" = 5\"", "SSID=\"" + std::string(32, 'x') + "\""},
    };
    for (const Case& c : cases) {
        const ImportOutcome outcome = Import(Replace(file, c.from, c.to));
        EXPECT_TRUE(outcome.plan.has_value()) << c.to << ": " << (outcome.fault ? outcome.fault->name : "");
    }
    // Each import overwrites the one before, so the stored record holds the last case's 32-byte
    // SSID; this check depends on that case staying last.
    EXPECT_EQ(Stored().config.SsidLength, 32u);
}

TEST_F(SettingsBackupTest, AKeyThatBreaksTheDialogsRulesIsRefused) {
    StoreRichSettings();
    // Switching the file to WEP leaves the current keys; key 2 is the default
    // and is 5 ASCII characters, so it passes; making it hexadecimal breaks it.
    const std::string file = Export(std::nullopt);
    const std::string wep = Replace(Replace(file, "AuthenticationMode=7", "AuthenticationMode=1"), "Encryption=6",
                                    "Encryption=0");
    EXPECT_TRUE(Import(wep).plan.has_value());
    // The format value itself is within its rule, so the refusal comes as the security dialog's
    // message with key number 2 rather than as a file-level BadValue.
    const ImportOutcome refused = Import(Replace(wep, "WepKeyFormat2=1", "WepKeyFormat2=0"));
    ASSERT_TRUE(refused.fault.has_value());
    EXPECT_EQ(refused.fault->message, &CUISTR::IDS_MSGHEXWEPKEYINVALID);
    EXPECT_EQ(refused.fault->number, 2);
}

TEST_F(SettingsBackupTest, AFileWithoutSecretsKeepsTheCurrentKeys) {
    StoreRichSettings();
    const std::string file = Export(std::nullopt);
    EXPECT_EQ(file.find("[Secrets]"), std::string::npos);
    // The PSK is changed through the driver after the export, so a kept key can be told apart from
    // one the file would have supplied.
    AP_CONFIG_DATA changed = RichConfig();
    std::memcpy(changed.AuthSecuData.PskKey, "another passphrase", 18);
    changed.AuthSecuData.PskKeyLen = 18;
    api_.NVAP_WriteandSetConfigData(changed, CompanionOf(changed));
    const ImportOutcome outcome = Import(file);
    ASSERT_TRUE(outcome.plan.has_value());
    EXPECT_FALSE(outcome.plan->secretsFromFile);
    EXPECT_EQ(passwordAsked_, 0);
    // The first 18 bytes of the stored PSK field must still hold the passphrase set after the
    // export.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Stored().config.AuthSecuData.PskKey), 18),
              "another passphrase");
}

TEST_F(SettingsBackupTest, FilesOfAnotherKindOrANewerVersionAreRefused) {
    StoreRichSettings();
    const std::string file = Export();
    const StoredState before = Stored();
    struct Case {
        std::string text;
        FaultKind expected;
        int number;
    };
    // Version=2 exceeds the supported version and reports it as the number. A different header,
    // empty text, binary bytes or text one byte over the size limit are not settings at all. A
    // section after [Secrets] is a bad line.
    const Case cases[] = {
        {Replace(file, "Version=1", "Version=2"), FaultKind::NewerVersion, 2},
        {Replace(file, "[Zelvin settings]", "[Other program]"), FaultKind::NotSettings, 0},
        {"", FaultKind::NotSettings, 0},
        {"\x89PNG\r\n\x1a\n", FaultKind::NotSettings, 0},
        {std::string(kMaxSettingsFileBytes + 1, ';'), FaultKind::NotSettings, 0},
        {file + "[Access Point]\r\n", FaultKind::BadLine, 0},
    };
    for (const Case& c : cases) {
        const ImportOutcome outcome = Import(c.text);
        ASSERT_TRUE(outcome.fault.has_value()) << c.text.substr(0, 40);
        EXPECT_EQ(outcome.fault->kind, c.expected) << c.text.substr(0, 40);
        EXPECT_EQ(outcome.fault->number, c.number);
        EXPECT_TRUE(Stored() == before);
    }
}

TEST_F(SettingsBackupTest, DiffListsChangedEntriesAndHidesSecretValues) {
    StoreRichSettings();
    const SettingsSnapshot current = GatherSettings(api_);
    SettingsSnapshot imported = current;
    imported.config.nBeaconPeriod = 300;
    // Dropping the last address shows as Address2 going to an empty value.
    imported.accessList.pop_back();
    // Only the PSK differs from the current secrets, so it is the one secret change listed.
    PutSecrets(BackupSecrets{"new passphrase!", kRadiusKey, {kWepKey1, kWepKey2, "", ""}},
               imported.config.AuthSecuData);
    const std::vector<SettingChange> changes = DiffSettings(current, imported);
    // Changes come in file order; a secret's before and after stay empty, and only its secret flag
    // is set.
    const std::vector<SettingChange> expected = {
        {"Access Point.BeaconPeriod", "250", "300", false},
        {"Access Control.Address2", "aa-bb-cc-dd-ee-f0", "", false},
        {"Security.PskKey", "", "", true},
    };
    EXPECT_EQ(changes, expected);
    EXPECT_TRUE(DiffSettings(current, current).empty());
}

TEST_F(SettingsBackupTest, FaultsAreDescribedWithTheirLine) {
    // Test-only strings, so the result depends on the formatting and not on real translations.
    CUISTR text;
    text.IDS_BACKUP_LINE_ERR = "Line %d: %s Nothing was changed.";
    text.IDS_BACKUP_BAD_VALUE = "The value of %s is not allowed.";
    text.IDS_BACKUP_NEWER_VERSION = "format %d";
    text.IDS_MSGHEXWEPKEYINVALID = "WEP key %d is invalid.";
    SettingsFault bad;
    bad.kind = FaultKind::BadValue;
    bad.line = 12;
    bad.name = "IdleTime";
    EXPECT_EQ(DescribeFault(bad, text), "Line 12: The value of IdleTime is not allowed. Nothing was changed.");
    SettingsFault key;
    key.kind = FaultKind::RuleMessage;
    key.line = 40;
    key.message = &CUISTR::IDS_MSGHEXWEPKEYINVALID;
    key.number = 3;
    EXPECT_EQ(DescribeFault(key, text), "Line 40: WEP key 3 is invalid. Nothing was changed.");
    // A newer version is described without the line wrapper.
    SettingsFault newer;
    newer.kind = FaultKind::NewerVersion;
    newer.number = 7;
    EXPECT_EQ(DescribeFault(newer, text), "format 7");
}

}  // namespace
