#pragma once

#include <optional>
#include <string>

class LZFileCrypto {
public:
    // The MD5 of the file's content as 32 lower-case hexadecimal digits; nil when the file cannot
    // be opened for reading.
    static std::optional<std::string> fileMD5(const std::string& path);
};
