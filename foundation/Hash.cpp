/*
 * Turns texts, data and files into lower-case hexadecimal digests with OpenSSL's EVP interface,
 * and makes keyed digests with its HMAC call. The text entry points cut their input at the first
 * NUL before hashing, but the data entry point does not. File digests are fed chunk by chunk into
 * one digest context.
 */
#include "foundation/Hash.h"

#include <fstream>
#include <memory>
#include <vector>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "platform/ns/Hex.h"

namespace {

// Keeps the text before the first NUL, or all of it when there is none, so "ab\0cd" gives "ab".
std::string_view upToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Maps the Hash::Algorithm numbers to OpenSSL digests; any other number gives null, which
// hmacWithAlgo turns into nil.
const EVP_MD* digestOf(std::uint32_t algorithm) {
    switch (algorithm) {
        case Hash::SHA1: return EVP_sha1();
        case Hash::MD5: return EVP_md5();
        case Hash::SHA256: return EVP_sha256();
        case Hash::SHA384: return EVP_sha384();
        case Hash::SHA512: return EVP_sha512();
        case Hash::SHA224: return EVP_sha224();
        default: return nullptr;
    }
}

std::string digestHex(const EVP_MD* md, std::string_view bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), out, &length, md, nullptr);
    return ns::lowercaseHex(std::string_view(reinterpret_cast<const char*>(out), length));
}

std::optional<std::string> fileDigest(const EVP_MD* md, const std::string& path, std::size_t chunkSize) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1) return std::nullopt;
    // A zero-size buffer would never advance through the file, so a chunk size of 0 falls back to
    // 4096 bytes.
    std::vector<char> buffer(chunkSize == 0 ? 4096 : chunkSize);
    // The last read of a file whose size is not a multiple of the chunk sets end-of-file but still
    // delivers gcount bytes, which are hashed before the loop ends: 10000 bytes in 4096-byte
    // chunks feed 4096, 4096 and 1808.
    while (file) {
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (file.bad()) return std::nullopt;
        EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(file.gcount()));
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), out, &length) != 1) return std::nullopt;
    return ns::lowercaseHex(std::string_view(reinterpret_cast<const char*>(out), length));
}

}  // namespace

std::string Hash::md5WithString(std::string_view text) {
    return digestHex(EVP_md5(), upToNul(text));
}

std::string Hash::md5WithData(const ns::Data& data) {
    return digestHex(EVP_md5(), data.view());
}

std::optional<std::string> Hash::hmacWithAlgo(std::uint32_t algorithm, std::string_view data, std::string_view key) {
    const EVP_MD* md = digestOf(algorithm);
    if (!md) return std::nullopt;
    data = upToNul(data);
    key = upToNul(key);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(md, key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
         out, &length);
    return ns::lowercaseHex(std::string_view(reinterpret_cast<const char*>(out), length));
}

std::optional<std::string> Hash::fileMD5HashCreateWithPath(const std::string& path, std::size_t chunkSize) {
    return fileDigest(EVP_md5(), path, chunkSize);
}

std::optional<std::string> Hash::fileSHA1HashCreateWithPath(const std::string& path, std::size_t chunkSize) {
    return fileDigest(EVP_sha1(), path, chunkSize);
}
