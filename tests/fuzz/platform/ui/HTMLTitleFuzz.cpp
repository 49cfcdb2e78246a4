// Any page gives a title that is trimmed, has its white space collapsed to single blanks and
// never grows past what character references can expand to; decoding text without references
// leaves it unchanged. The plain text of any fragment is trimmed, one blank at most between
// words and no empty line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/HTMLTitle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(bytes), size);
    const std::string title = ui::htmlDocumentTitle(html);
    if (title.size() > html.size() * 4) __builtin_trap();
    if (!title.empty() && (title.front() == ' ' || title.back() == ' ')) __builtin_trap();
    for (std::size_t i = 0; i < title.size(); ++i) {
        char c = title[i];
        if (c == '\n' || c == '\t' || c == '\r' || c == '\f') __builtin_trap();
        if (c == ' ' && i + 1 < title.size() && title[i + 1] == ' ') __builtin_trap();
    }
    if (html.find('&') == std::string_view::npos && ui::decodeHTMLCharacterReferences(html) != html) __builtin_trap();
    const std::string text = ui::htmlPlainText(html);
    if (text.size() > html.size() * 4) __builtin_trap();
    if (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.back() == '\n')) __builtin_trap();
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\n' && text[i + 1] == '\n') __builtin_trap();
        if (text[i] == ' ' && (text[i + 1] == ' ' || text[i + 1] == '\n')) __builtin_trap();
        if (text[i] == '\t' || text[i] == '\r') __builtin_trap();
    }
    return 0;
}
