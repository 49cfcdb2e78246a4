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

// The text a reader sees of an HTML fragment, read as text alone: nothing is loaded and no script
// runs. Tags are dropped (the text of a link stays), and so are comments and the content of script
// and style elements; a line break, or the edge of a paragraph, division, list item, table row or
// heading, starts a new line; other runs of white space become one blank; character references
// are decoded in the text (never in tags). Lines are trimmed, and empty lines dropped.
std::string htmlPlainText(std::string_view html);

}  // namespace ui
