/*
 * Computes one-shot digests and HMACs of whole buffers through OpenSSL, each sized to its
 * algorithm: 16 bytes for MD5, 20 for SHA-1, 32 for SHA-256. Any OpenSSL failure yields an empty
 * vector.
 */
#include "platform/ns/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace ns {

namespace {

std::vector<std::uint8_t> digest(const EVP_MD* type, std::string_view bytes) {
    // Sized for the largest digest OpenSSL can produce, then cut to the length it reports.
    std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, type, nullptr) != 1) return {};
    out.resize(length);
    return out;
}

std::vector<std::uint8_t> hmac(const EVP_MD* type, std::string_view key, std::string_view message) {
    std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    // An empty key still needs a valid pointer.
    static const unsigned char kNoKey = 0;
    const void* keyBytes = key.empty() ? &kNoKey : static_cast<const void*>(key.data());
    // HMAC answers null on failure, which becomes the empty result callers check.
    if (!HMAC(type, keyBytes, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), out.data(), &length)) {
        return {};
    }
    out.resize(length);
    return out;
}

}  // namespace

std::vector<std::uint8_t> md5Digest(std::string_view bytes) {
    return digest(EVP_md5(), bytes);
}
std::vector<std::uint8_t> sha1Digest(std::string_view bytes) {
    return digest(EVP_sha1(), bytes);
}
std::vector<std::uint8_t> sha256Digest(std::string_view bytes) {
    return digest(EVP_sha256(), bytes);
}

std::vector<std::uint8_t> hmacSha1(std::string_view key, std::string_view message) {
    return hmac(EVP_sha1(), key, message);
}

std::vector<std::uint8_t> hmacSha256(std::string_view key, std::string_view message) {
    return hmac(EVP_sha256(), key, message);
}

}  // namespace ns
