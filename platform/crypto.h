// The few cryptographic operations the settings backup needs: random bytes,
// a key from a password (PBKDF2 with HMAC-SHA256) and authenticated
// encryption (AES-256 in GCM mode). Each platform supplies them from its own
// vetted library: the system's cryptography API on Windows, OpenSSL natively.
// Nothing here keeps a key longer than a call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zelvin::crypto {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kKeyBytes = 32;    // AES-256
inline constexpr std::size_t kNonceBytes = 12;  // the GCM nonce
inline constexpr std::size_t kTagBytes = 16;    // the GCM tag, appended to the cipher text

// n bytes from the system's cryptographic random source; nullopt when it fails.
std::optional<Bytes> Random(std::size_t n);

// PBKDF2-HMAC-SHA256 of the password's bytes; nullopt when the library
// refuses (no iterations, a zero-length key).
std::optional<Bytes> DeriveKey(std::string_view password, std::span<const std::uint8_t> salt,
                               std::uint32_t iterations, std::size_t keyBytes = kKeyBytes);

// AES-256-GCM: the cipher text followed by the 16-byte tag, which covers the
// cipher text and `aad`. nullopt for a key that is not 32 bytes, a nonce that
// is not 12 bytes, or a failure of the library.
std::optional<Bytes> Seal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                          std::span<const std::uint8_t> aad, std::span<const std::uint8_t> plain);

// The plain text of what Seal made; nullopt when the tag does not match (a
// wrong key, or anything of cipher text, nonce or aad altered) or the input
// is too short to hold a tag.
std::optional<Bytes> Open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                          std::span<const std::uint8_t> aad, std::span<const std::uint8_t> sealed);

// Overwrites the bytes with zeros in a way the compiler keeps, then empties.
void Wipe(Bytes& bytes);

// A view of text as bytes.
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace zelvin::crypto
