// The cryptographic operations over OpenSSL, for the native build.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

#include "platform/crypto.h"

namespace zelvin::crypto {

namespace {

// Lets each early return in StartGcm, Seal and Open free the context.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// OpenSSL takes its lengths as int, so larger sizes are refused rather than cast down.
bool FitsInt(std::size_t n) { return n <= static_cast<std::size_t>(INT_MAX); }

// Exactly 32 and 12 bytes. Nothing longer or shorter is accepted.
bool KeyAndNonceFit(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce) {
    return key.size() == kKeyBytes && nonce.size() == kNonceBytes;
}

// Starts an AES-256-GCM context for one direction with key and nonce.
CipherContext StartGcm(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce, bool encrypt) {
    // A failed step returns nullptr, and the unique_ptr frees the partly set-up context.
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) return nullptr;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt ? 1 : 0) != 1)
        return nullptr;
    // The nonce length is set after the cipher is chosen and before the nonce itself is given.
    // Callers have already checked that it is 12.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1)
        return nullptr;
    // Passing -1 keeps the direction chosen in the first init call.
    if (EVP_CipherInit_ex(context.get(), nullptr, nullptr, key.data(), nonce.data(), -1) != 1) return nullptr;
    return context;
}

// Additional data goes in as an update with no output buffer, before any text is processed. Empty
// data skips the call.
bool AddAad(EVP_CIPHER_CTX* context, std::span<const std::uint8_t> aad) {
    if (aad.empty()) return true;
    int ignored = 0;
    return FitsInt(aad.size()) &&
           EVP_CipherUpdate(context, nullptr, &ignored, aad.data(), static_cast<int>(aad.size())) == 1;
}

}  // namespace

// Zero bytes is an immediate success, so the library is never asked for nothing.
std::optional<Bytes> Random(std::size_t n) {
    Bytes bytes(n);
    if (n == 0) return bytes;
    if (!FitsInt(n) || RAND_bytes(bytes.data(), static_cast<int>(n)) != 1) return std::nullopt;
    return bytes;
}

std::optional<Bytes> DeriveKey(std::string_view password, std::span<const std::uint8_t> salt,
                               std::uint32_t iterations, std::size_t keyBytes) {
    // Checks every int conversion below before calling, so 0 iterations, a 0-byte key or any
    // length above INT_MAX gives nullopt.
    if (iterations == 0 || keyBytes == 0 || !FitsInt(password.size()) || !FitsInt(salt.size()) ||
        !FitsInt(keyBytes) || iterations > static_cast<std::uint32_t>(INT_MAX))
        return std::nullopt;
    Bytes key(keyBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(keyBytes), key.data()) != 1) {
        // Zeroes whatever the library may have written before it failed.
        Wipe(key);
        return std::nullopt;
    }
    return key;
}

std::optional<Bytes> Seal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                          std::span<const std::uint8_t> aad, std::span<const std::uint8_t> plain) {
    if (!KeyAndNonceFit(key, nonce) || !FitsInt(plain.size() + kTagBytes)) return std::nullopt;
    CipherContext context = StartGcm(key, nonce, true);
    if (!context || !AddAad(context.get(), aad)) return std::nullopt;
    // Room for the cipher text followed by the tag, which goes into the last kTagBytes bytes.
    Bytes sealed(plain.size() + kTagBytes);
    int written = 0;
    // Empty plain text skips the update, but the final call still runs, so the tag then covers the
    // additional data alone.
    if (!plain.empty() &&
        EVP_CipherUpdate(context.get(), sealed.data(), &written, plain.data(), static_cast<int>(plain.size())) != 1)
        return std::nullopt;
    int finalBytes = 0;
    if (EVP_CipherFinal_ex(context.get(), sealed.data() + written, &finalBytes) != 1) return std::nullopt;
    // GCM writes one output byte per input byte, so anything other than plain.size() would leave
    // the tag at the wrong offset.
    if (static_cast<std::size_t>(written + finalBytes) != plain.size()) return std::nullopt;
    // The tag can be read only after the final call has completed it.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                            sealed.data() + plain.size()) != 1)
        return std::nullopt;
    return sealed;
}

std::optional<Bytes> Open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                          std::span<const std::uint8_t> aad, std::span<const std::uint8_t> sealed) {
    // Input shorter than a tag is refused before any context is made.
    if (!KeyAndNonceFit(key, nonce) || sealed.size() < kTagBytes || !FitsInt(sealed.size())) return std::nullopt;
    // For example, 76 sealed bytes give 60 bytes of cipher text, and bytes 60 to 75 are the tag.
    const std::size_t cipherBytes = sealed.size() - kTagBytes;
    CipherContext context = StartGcm(key, nonce, false);
    if (!context || !AddAad(context.get(), aad)) return std::nullopt;
    Bytes plain(cipherBytes);
    int written = 0;
    if (cipherBytes != 0 && EVP_CipherUpdate(context.get(), plain.data(), &written, sealed.data(),
                                             static_cast<int>(cipherBytes)) != 1) {
        // Removes plain text that was never authenticated.
        Wipe(plain);
        return std::nullopt;
    }
    // The library takes the expected tag through a non-const pointer.
    std::uint8_t tag[kTagBytes];
    // Copies the last kTagBytes bytes of the sealed input.
    std::copy(sealed.begin() + static_cast<std::ptrdiff_t>(cipherBytes), sealed.end(), tag);
    int finalBytes = 0;
    // The expected tag must be set before the final call, which compares it and fails on a
    // mismatch. The decrypted bytes are then wiped, so a wrong key or an altered byte returns
    // nothing.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag) != 1 ||
        EVP_CipherFinal_ex(context.get(), plain.data() + written, &finalBytes) != 1) {
        Wipe(plain);
        return std::nullopt;
    }
    return plain;
}

// OPENSSL_cleanse does the zeroing so the write is not optimised away. clear() then leaves the
// vector empty, as the test expects.
void Wipe(Bytes& bytes) {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

}  // namespace zelvin::crypto
