#pragma once

// Hexadecimal digests of texts, data and files, and keyed digests. Every answer is lower-case
// hexadecimal.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ns/Data.h"

class Hash {
public:
    // The platform's numbering of keyed-digest algorithms.
    enum Algorithm : std::uint32_t { SHA1 = 0, MD5 = 1, SHA256 = 2, SHA384 = 3, SHA512 = 4, SHA224 = 5 };

    // MD5 of the text's UTF-8 bytes up to the first NUL.
    static std::string md5WithString(std::string_view text);
    static std::string md5WithData(const ns::Data& data);
    // The keyed digest of the data text with the key text (each up to its first NUL); nil for an
    // algorithm number above 5.
    static std::optional<std::string> hmacWithAlgo(std::uint32_t algorithm, std::string_view data,
                                                   std::string_view key);
    // Digests of a file read sequentially in chunks (0 means 4096 bytes); nil when it cannot be
    // opened or read.
    static std::optional<std::string> fileMD5HashCreateWithPath(const std::string& path, std::size_t chunkSize = 4096);
    static std::optional<std::string> fileSHA1HashCreateWithPath(const std::string& path, std::size_t chunkSize = 4096);
};
