/*
 * Returns the raw HMAC-SHA1 digest from OpenSSL's one-shot HMAC; the length OpenSSL reports for
 * SHA-1 is 20 bytes.
 */
#include "network/RVHMAC.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

std::string rvhmac_sha1(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    return std::string(reinterpret_cast<const char*>(digest), length);
}
