/*
 * Wraps OpenSSL for the service's secrets. randomHex draws bytes from RAND_bytes, and passwordHash
 * derives 32 bytes by PBKDF2 over SHA-256. Both pass their bytes through hex and throw
 * std::runtime_error when OpenSSL reports failure.
 */
#include "tools/sample_service/Credentials.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace sampleservice {
namespace {

// Part of every stored hash: changing it makes existing hashes stop matching.
constexpr int kIterations = 20000;

std::string hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High nibble first, two lower-case digits per byte: byte 0xA7 gives "a7".
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

}  // namespace

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) throw std::runtime_error("no random bytes");
    return hex(buffer.data(), buffer.size());
}

std::string passwordHash(std::string_view password, std::string_view salt) {
    unsigned char derived[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          kIterations, EVP_sha256(), sizeof derived, derived) != 1) {
        throw std::runtime_error("password hashing failed");
    }
    return hex(derived, sizeof derived);
}

bool sameSecret(std::string_view a, std::string_view b) {
    // Only the content comparison is constant-time; texts of different lengths return false at
    // once.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace sampleservice
