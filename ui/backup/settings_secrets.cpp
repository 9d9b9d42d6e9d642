/*
 * Seals the backup's secrets under a password and opens them again. SealSecrets derives a key with
 * PBKDF2 from a fresh random salt and seals two things under it: a block of zeros as a password
 * check, and the secrets rendered in the file's own notation, bound to the file text before
 * [Secrets]. The results go out as hex entries of the [Secrets] section. OpenSecrets checks each
 * entry, derives the key again and opens the check first, which tells a wrong password apart from
 * altered settings. It then opens the data and reads the secrets back through the file parser.
 */
#include "ui/backup/settings_secrets.h"

#include <algorithm>
#include <array>

#include "platform/crypto.h"

namespace crypto = zelvin::crypto;

namespace {

// Written into the KDF entry and compared exactly when opening, so any other text there is a
// BadValue.
constexpr std::string_view kKdfName = "PBKDF2-HMAC-SHA256";
constexpr std::size_t kSaltBytes = 16;
// What the check seals: a block of zeros, known to both sides.
constexpr std::array<std::uint8_t, 16> kCheckPlain{};

// Two lowercase digits per byte, high nibble first: 0x3F becomes "3f".
std::string Hex(const crypto::Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An odd length or any non-hex character refuses the whole text; "3F" gives 3*16+15 = 63.
std::optional<crypto::Bytes> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    crypto::Bytes bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

BackupEntry Entry(std::string_view name, std::string value) {
    return {std::string(kSecretsSection), std::string(name), std::move(value), 0};
}

// The secrets as the sealed plain text: entries in the file's own notation.
std::string SecretsText(const BackupSecrets& secrets) { return RenderEntries(SecretEntriesOf(secrets)); }

// Puts a header and version in front so the plain text passes ParseSettingsText. Only what lands
// in the [Secrets] section reaches SecretsFromEntries.
std::optional<BackupSecrets> SecretsFromText(std::string_view text) {
    std::string file = "[";
    file += kHeaderSection;
    file += "]\r\nVersion=1\r\n";
    file += text;
    const ParseOutcome parsed = ParseSettingsText(file);
    if (!parsed.file) return std::nullopt;
    SecretsOutcome outcome = SecretsFromEntries(parsed.file->secretEntries);
    return outcome.secrets;
}

struct EnvelopeFields {
    std::uint32_t iterations = 0;
    crypto::Bytes salt, checkNonce, check, nonce, data;
};

SettingsFault EnvelopeFault(FaultKind kind, int line, std::string_view name) {
    SettingsFault fault;
    fault.kind = kind;
    fault.line = line;
    fault.name = std::string(name);
    return fault;
}

}  // namespace

// Returns nothing if any random draw, the key derivation or either seal fails.
std::optional<BackupEntries> SealSecrets(const BackupSecrets& secrets, std::string_view password,
                                          std::string_view authenticatedText, std::uint32_t iterations) {
    const auto salt = crypto::Random(kSaltBytes);
    const auto checkNonce = crypto::Random(crypto::kNonceBytes);
    const auto nonce = crypto::Random(crypto::kNonceBytes);
    // Both seals use the same key, so equal nonces are refused rather than used twice.
    if (!salt || !checkNonce || !nonce || *checkNonce == *nonce) return std::nullopt;
    auto key = crypto::DeriveKey(password, *salt, iterations);
    if (!key) return std::nullopt;
    std::string plainText = SecretsText(secrets);
    crypto::Bytes plain(plainText.begin(), plainText.end());
    // The secrets now live in the byte copy, so the string copy is zeroed at once.
    std::fill(plainText.begin(), plainText.end(), '\0');
    // Sealed with no associated data, so it opens whenever the password is right, whatever the
    // rest of the file says.
    const auto check = crypto::Seal(*key, *checkNonce, {}, kCheckPlain);
    // Binds the settings text before [Secrets], so an edit there makes opening fail.
    const auto sealed = crypto::Seal(*key, *nonce, crypto::AsBytes(authenticatedText), plain);
    crypto::Wipe(plain);
    crypto::Wipe(*key);
    if (!check || !sealed) return std::nullopt;
    return BackupEntries{
        Entry("KDF", std::string(kKdfName)), Entry("Iterations", std::to_string(iterations)),
        Entry("Salt", Hex(*salt)),           Entry("CheckNonce", Hex(*checkNonce)),
        Entry("Check", Hex(*check)),         Entry("Nonce", Hex(*nonce)),
        Entry("Data", Hex(*sealed)),
    };
}

OpenedSecrets OpenSecrets(const ParsedSettingsFile& file, std::string_view password) {
    OpenedSecrets opened;
    EnvelopeFields fields;
    // A missing entry has no line of its own, so the fault names the [Secrets] header line.
    auto find = [&](std::string_view name) -> const BackupEntry* {
        for (const BackupEntry& e : file.secretEntries) {
            if (e.name == name) return &e;
        }
        opened.fault = EnvelopeFault(FaultKind::MissingEntry, file.secretsLine, name);
        return nullptr;
    };
    // An exactSize of 0 means the length varies; the value then only has to hold at least a tag.
    auto bytes = [&](std::string_view name, crypto::Bytes& into, std::size_t exactSize) {
        const BackupEntry* e = find(name);
        if (!e) return false;
        auto decoded = FromHex(e->value);
        const bool sizeFits = exactSize != 0 ? decoded && decoded->size() == exactSize
                                             : decoded && decoded->size() >= crypto::kTagBytes;
        if (!sizeFits) {
            opened.fault = EnvelopeFault(FaultKind::BadValue, e->line, name);
            return false;
        }
        into = std::move(*decoded);
        return true;
    };
    // Unknown names are refused before anything else is read.
    for (const BackupEntry& e : file.secretEntries) {
        static constexpr std::string_view kKnown[] = {"KDF", "Iterations", "Salt", "CheckNonce", "Check", "Nonce", "Data"};
        if (std::find(std::begin(kKnown), std::end(kKnown), e.name) == std::end(kKnown)) {
            opened.fault = EnvelopeFault(FaultKind::UnknownEntry, e.line, e.name);
            return opened;
        }
    }
    const BackupEntry* kdf = find("KDF");
    if (!kdf) return opened;
    if (kdf->value != kKdfName) {
        opened.fault = EnvelopeFault(FaultKind::BadValue, kdf->line, "KDF");
        return opened;
    }
    const BackupEntry* iterations = find("Iterations");
    if (!iterations) return opened;
    const std::string& count = iterations->value;
    // At most nine digits keeps stoul below the uint32 range, since 999999999 < 4294967295.
    // Anything else becomes 0 and is judged by the same range check.
    const bool digitsOnly = !count.empty() && count.size() <= 9 &&
                            std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
    fields.iterations = digitsOnly ? static_cast<std::uint32_t>(std::stoul(count)) : 0;
    if (fields.iterations < kMinKdfIterations || fields.iterations > kMaxKdfIterations) {
        opened.fault = EnvelopeFault(FaultKind::BadValue, iterations->line, "Iterations");
        return opened;
    }
    // Fixed sizes but for the sealed data, which holds at least its tag.
    if (!bytes("Salt", fields.salt, kSaltBytes) || !bytes("CheckNonce", fields.checkNonce, crypto::kNonceBytes) ||
        !bytes("Check", fields.check, kCheckPlain.size() + crypto::kTagBytes) ||
        !bytes("Nonce", fields.nonce, crypto::kNonceBytes) || !bytes("Data", fields.data, 0))
        return opened;

    // A failed derivation is reported as a wrong password.
    auto key = crypto::DeriveKey(password, fields.salt, fields.iterations);
    if (!key) {
        opened.fault = EnvelopeFault(FaultKind::WrongPassword, 0, {});
        return opened;
    }
    // The check holds only the known zero block, so failing to open it can only mean a different
    // key, meaning a wrong password.
    auto check = crypto::Open(*key, fields.checkNonce, {}, fields.check);
    if (!check) {
        crypto::Wipe(*key);
        opened.fault = EnvelopeFault(FaultKind::WrongPassword, 0, {});
        return opened;
    }
    // Once the check has opened, the password is right, so a failure here means the settings text
    // or the data changed.
    auto plain = crypto::Open(*key, fields.nonce, crypto::AsBytes(file.authenticatedText), fields.data);
    crypto::Wipe(*key);
    if (!plain) {
        opened.fault = EnvelopeFault(FaultKind::Tampered, 0, {});
        return opened;
    }
    std::string plainText(plain->begin(), plain->end());
    crypto::Wipe(*plain);
    opened.secrets = SecretsFromText(plainText);
    std::fill(plainText.begin(), plainText.end(), '\0');
    // Plain text that no longer parses as secret entries is also treated as tampering.
    if (!opened.secrets) opened.fault = EnvelopeFault(FaultKind::Tampered, 0, {});
    return opened;
}
