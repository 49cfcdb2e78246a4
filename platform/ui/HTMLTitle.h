#pragma once

#include <string>
#include <string_view>

namespace ui {

// The text a page's "document.title" answers: the content of the first <title> element, with
// character references decoded and white space collapsed and trimmed; empty without a title.
std::string htmlDocumentTitle(std::string_view html);

// Decodes the character references of HTML text (named ones for the common characters, decimal
// and hexadecimal ones); an unknown or malformed reference stays as written.
std::string decodeHTMLCharacterReferences(std::string_view text);

}  // namespace ui
