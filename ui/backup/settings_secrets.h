// The envelope that keeps the keys and the passphrase out of the file's
// plain text. A key is derived from the user's password with PBKDF2-HMAC-
// SHA256 over a random salt; the secrets are sealed with AES-256-GCM under a
// random nonce, with everything of the file before the envelope as
// additional data, so that a change anywhere in the file is found. A second
// small seal under its own nonce tells a wrong password from an altered file.
//
//   [Secrets]
//   KDF="PBKDF2-HMAC-SHA256"   Iterations="200000"   Salt="<32 hex digits>"
//   CheckNonce=... Check=...   Nonce=... Data="<hex of cipher text and tag>"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/backup/settings_file.h"

inline constexpr std::uint32_t kDefaultKdfIterations = 200000;
// Fewer would be too weak to accept; more would stall the program.
inline constexpr std::uint32_t kMinKdfIterations = 10000;
inline constexpr std::uint32_t kMaxKdfIterations = 10000000;

// The envelope's entries for the secrets, bound to `authenticatedText` (the
// file's bytes before the envelope); nothing when the random source or the
// cipher fails.
std::optional<BackupEntries> SealSecrets(const BackupSecrets& secrets, std::string_view password,
                                          std::string_view authenticatedText,
                                          std::uint32_t iterations = kDefaultKdfIterations);

struct OpenedSecrets {
    std::optional<BackupSecrets> secrets;
    SettingsFault fault;  // when there are no secrets
};
// The secrets of a parsed file. A malformed envelope names its line; a
// password that does not open the check is WrongPassword; a check that opens
// while the secrets do not is Tampered.
OpenedSecrets OpenSecrets(const ParsedSettingsFile& file, std::string_view password);
