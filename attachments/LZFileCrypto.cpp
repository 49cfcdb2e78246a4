#include "attachments/LZFileCrypto.h"

#include "foundation/Hash.h"

std::optional<std::string> LZFileCrypto::fileMD5(const std::string& path) {
    return Hash::fileMD5HashCreateWithPath(path, 1024);
}
