#pragma once

#include <string>
#include <string_view>

namespace sampleservice {

// Every byte outside the unreserved set as %XX (upper-case hex), as the legacy shop service
// escapes its UTF-8 texts.
std::string percentEncoded(std::string_view text);
// %XX sequences decoded; with `plusIsSpace` also "+" as a blank, as in a query string. A "%"
// not followed by two hex digits stays as it is.
std::string percentDecoded(std::string_view text, bool plusIsSpace);

}  // namespace sampleservice
