// The cryptographic operations over the system's cryptography API (CNG).
#include <windows.h>

#include <bcrypt.h>

#include <algorithm>

#include "platform/crypto.h"

namespace zelvin::crypto {

namespace {

// NTSTATUS values with the top bit clear (success and informational) are non-negative, while
// warning and error statuses are negative, so this counts both of those as failures.
bool Succeeded(NTSTATUS status) { return status >= 0; }

// CNG takes every length as a ULONG, which is 32 bits on Windows. A larger size_t would be cut
// short by the static_casts below, so each size is checked before it is cast.
bool FitsUlong(std::size_t n) { return n <= 0xFFFFFFFFu; }

// An algorithm provider, closed when it goes.
class Algorithm {
public:
    // If the open fails, the handle is reset to null. The destructor then closes nothing, and
    // callers find the failure by testing Get() for null.
    Algorithm(const wchar_t* name, ULONG flags) {
        if (!Succeeded(BCryptOpenAlgorithmProvider(&handle_, name, nullptr, flags))) handle_ = nullptr;
    }
    ~Algorithm() {
        if (handle_) BCryptCloseAlgorithmProvider(handle_, 0);
    }
    Algorithm(const Algorithm&) = delete;
    Algorithm& operator=(const Algorithm&) = delete;
    BCRYPT_ALG_HANDLE Get() const { return handle_; }

private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// An AES-256-GCM key, destroyed when it goes.
class GcmKey {
public:
    // Each step stops at the first failure and leaves handle_ null, which is how callers find out.
    // aes_ is declared before handle_, so the provider exists before the key is made from it, and
    // it is closed only after the destructor body has destroyed the key.
    explicit GcmKey(std::span<const std::uint8_t> key) : aes_(BCRYPT_AES_ALGORITHM, 0) {
        if (!aes_.Get()) return;
        auto* mode = const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_GCM);
        // The property length counts the terminating null character: (wcslen + 1) *
        // sizeof(wchar_t) bytes.
        if (!Succeeded(BCryptSetProperty(aes_.Get(), BCRYPT_CHAINING_MODE, reinterpret_cast<PUCHAR>(mode),
                                         static_cast<ULONG>((wcslen(mode) + 1) * sizeof(wchar_t)), 0)))
            return;
        // Passing no key-object buffer (nullptr, 0) lets CNG allocate the key object itself. The
        // const_cast only satisfies the non-const parameter type.
        if (!Succeeded(BCryptGenerateSymmetricKey(aes_.Get(), &handle_, nullptr, 0, const_cast<PUCHAR>(key.data()),
                                                  static_cast<ULONG>(key.size()), 0)))
            handle_ = nullptr;
    }
    ~GcmKey() {
        if (handle_) BCryptDestroyKey(handle_);
    }
    GcmKey(const GcmKey&) = delete;
    GcmKey& operator=(const GcmKey&) = delete;
    BCRYPT_KEY_HANDLE Get() const { return handle_; }

private:
    Algorithm aes_;
    BCRYPT_KEY_HANDLE handle_ = nullptr;
};

// The returned struct holds pointers into nonce, aad and tag, so all three must stay alive until
// the encrypt or decrypt call that uses it returns. When sealing, the tag buffer receives the tag;
// when opening, it supplies the expected tag.
BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO ModeInfo(std::span<const std::uint8_t> nonce, std::span<const std::uint8_t> aad,
                                               std::uint8_t* tag) {
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
    BCRYPT_INIT_AUTH_MODE_INFO(info);
    info.pbNonce = const_cast<PUCHAR>(nonce.data());
    info.cbNonce = static_cast<ULONG>(nonce.size());
    info.pbAuthData = aad.empty() ? nullptr : const_cast<PUCHAR>(aad.data());
    info.cbAuthData = static_cast<ULONG>(aad.size());
    info.pbTag = tag;
    info.cbTag = static_cast<ULONG>(kTagBytes);
    return info;
}

// Key and nonce must have exactly their fixed sizes. The AAD, and the text plus the tag, must each
// fit a ULONG.
bool InputsFit(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
               std::span<const std::uint8_t> aad, std::size_t textBytes) {
    return key.size() == kKeyBytes && nonce.size() == kNonceBytes && FitsUlong(aad.size()) &&
           FitsUlong(textBytes + kTagBytes);
}

}  // namespace

std::optional<Bytes> Random(std::size_t n) {
    Bytes bytes(n);
    // A request for zero bytes succeeds with an empty buffer and never calls the generator.
    if (n == 0) return bytes;
    if (!FitsUlong(n) ||
        !Succeeded(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(n), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return std::nullopt;
    return bytes;
}

std::optional<Bytes> DeriveKey(std::string_view password, std::span<const std::uint8_t> salt,
                               std::uint32_t iterations, std::size_t keyBytes) {
    // Zero iterations or a zero-length key are refused. An empty password or an empty salt passes
    // these checks.
    if (iterations == 0 || keyBytes == 0 || !FitsUlong(password.size()) || !FitsUlong(salt.size()) ||
        !FitsUlong(keyBytes))
        return std::nullopt;
    Algorithm hmac(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    if (!hmac.Get()) return std::nullopt;
    Bytes key(keyBytes);
    // The password's bytes are used as they are, with no terminator and no change of encoding.
    auto* passwordBytes = reinterpret_cast<PUCHAR>(const_cast<char*>(password.data()));
    if (!Succeeded(BCryptDeriveKeyPBKDF2(hmac.Get(), passwordBytes, static_cast<ULONG>(password.size()),
                                         const_cast<PUCHAR>(salt.data()), static_cast<ULONG>(salt.size()),
                                         iterations, key.data(), static_cast<ULONG>(keyBytes), 0))) {
        Wipe(key);
        return std::nullopt;
    }
    return key;
}

std::optional<Bytes> Seal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                          std::span<const std::uint8_t> aad, std::span<const std::uint8_t> plain) {
    if (!InputsFit(key, nonce, aad, plain.size())) return std::nullopt;
    GcmKey gcm(key);
    if (!gcm.Get()) return std::nullopt;
    // The sealed output is the ciphertext followed by the tag, because the tag pointer aims at the
    // buffer's tail. For example, a 5-byte plaintext gives 5 + kTagBytes bytes, and the tag starts
    // at offset 5.
    Bytes sealed(plain.size() + kTagBytes);
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = ModeInfo(nonce, aad, sealed.data() + plain.size());
    ULONG written = 0;
    // GCM does not pad, so the ciphertext must be exactly as long as the plaintext. Any other
    // written count is treated as a failure.
    if (!Succeeded(BCryptEncrypt(gcm.Get(), const_cast<PUCHAR>(plain.data()), static_cast<ULONG>(plain.size()),
                                 &info, nullptr, 0, sealed.data(), static_cast<ULONG>(plain.size()), &written, 0)) ||
        written != plain.size())
        return std::nullopt;
    return sealed;
}

std::optional<Bytes> Open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                          std::span<const std::uint8_t> aad, std::span<const std::uint8_t> sealed) {
    // The size check comes first so that the subtraction below cannot wrap. A sealed buffer of
    // exactly kTagBytes opens to an empty plaintext if its tag matches.
    if (sealed.size() < kTagBytes || !InputsFit(key, nonce, aad, sealed.size())) return std::nullopt;
    const std::size_t cipherBytes = sealed.size() - kTagBytes;
    GcmKey gcm(key);
    if (!gcm.Get()) return std::nullopt;
    std::uint8_t tag[kTagBytes];
    // The last kTagBytes bytes are the tag that Seal placed after the ciphertext.
    std::copy(sealed.begin() + static_cast<std::ptrdiff_t>(cipherBytes), sealed.end(), tag);
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = ModeInfo(nonce, aad, tag);
    Bytes plain(cipherBytes);
    ULONG written = 0;
    // A tag that does not match fails the call (STATUS_AUTH_TAG_MISMATCH).
    if (!Succeeded(BCryptDecrypt(gcm.Get(), const_cast<PUCHAR>(sealed.data()), static_cast<ULONG>(cipherBytes),
                                 &info, nullptr, 0, plain.data(), static_cast<ULONG>(cipherBytes), &written, 0)) ||
        written != cipherBytes) {
        // Whatever the failed call may have written into plain is zeroed before the buffer is
        // dropped.
        Wipe(plain);
        return std::nullopt;
    }
    return plain;
}

void Wipe(Bytes& bytes) {
    // SecureZeroMemory is not optimized away the way a plain memset of a buffer about to be
    // discarded can be. clear() then leaves the vector empty, but its capacity stays allocated.
    if (!bytes.empty()) SecureZeroMemory(bytes.data(), bytes.size());
    bytes.clear();
}

}  // namespace zelvin::crypto
