#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// A QuickTime reference movie of a hundred bytes or so: no picture of its own, only the address of
// the movie to play instead (a `url ` data reference), which GStreamer's QuickTime demuxer posts as
// a redirect for whatever plays it to follow.
inline std::string referenceMovie(const std::string& address) {
    const auto bigEndian = [](std::size_t value) {
        const auto v = static_cast<std::uint32_t>(value);
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    const auto atom = [&](const char* type, const std::string& payload) {
        return bigEndian(8 + payload.size()) + type + payload;
    };
    const std::string target = address + '\0';
    const std::string reference = std::string(4, '\0') + "url " + bigEndian(target.size()) + target;
    return atom("ftyp", "qt  " + std::string(4, '\0') + "qt  ") +
           atom("moov", atom("rmra", atom("rmda", atom("rdrf", reference))));
}

}  // namespace testsupport
