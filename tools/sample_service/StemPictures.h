#pragma once

// The pictures of the picture questions' stems: small scenes drawn by code, one per name that a
// stem fixture gives as its "picture".

#include <optional>
#include <string>
#include <string_view>

namespace sampleservice {

// The scene as PNG bytes; nothing for a name no scene has.
std::optional<std::string> stemPicturePNG(std::string_view name);

}  // namespace sampleservice
