/*
 * Reads text out of HTML by scanning the string, without building a tree. htmlDocumentTitle finds
 * the first title element and collapses its content. htmlPlainText walks text runs and tags,
 * skipping comments, declarations, script and style, and passes the text to PlainTextWriter, which
 * collapses white space line by line. Both paths decode character references through
 * decodeHTMLCharacterReferences. Tag names are matched without regard to case through findNoCase,
 * whose needle must already be lower case.
 */
#include "platform/ui/HTMLTitle.h"

#include <cstdint>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/ns/Utf8.h"

namespace ui {

namespace {

// Between "&" and ";" of the longest reference read.
constexpr std::size_t kLongestReferenceName = 11;

char lower(char c) {
    // The cast is needed because std::tolower on a negative char, such as a UTF-8 byte, is
    // undefined.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool isHTMLSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Position of `needle` (lower case) in `text`, compared without regard to case.
std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.size() > text.size()) return std::string_view::npos;
    // Only the text is lowered, so a needle with upper-case letters never matches.
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && lower(text[i + k]) == needle[k]) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

// Start of a tag named `name` at or after `from`: "<name" followed by ">", "/" or white space.
std::size_t findTag(std::string_view html, std::string_view name, std::size_t from) {
    while (true) {
        std::size_t at = findNoCase(html, name, from);
        if (at == std::string_view::npos) return at;
        std::size_t after = at + name.size();
        // "<titles>" is skipped and the search resumes one character on. A name ending exactly at
        // the end of the text does not count as a tag.
        if (after < html.size() && (html[after] == '>' || html[after] == '/' || isHTMLSpace(html[after]))) return at;
        from = at + 1;
    }
}

std::optional<char32_t> namedReference(std::string_view name) {
    static constexpr std::pair<std::string_view, char32_t> kNames[] = {
        {"amp", U'&'},     {"lt", U'<'},      {"gt", U'>'},      {"quot", U'"'},    {"apos", U'\''},
        {"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},     {"trade", 0x2122}, {"hellip", 0x2026},
        {"mdash", 0x2014}, {"ndash", 0x2013}, {"laquo", 0xAB},   {"raquo", 0xBB},   {"middot", 0xB7},
        {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"eacute", 0xE9},
        {"egrave", 0xE8},  {"ecirc", 0xEA},   {"agrave", 0xE0},  {"acirc", 0xE2},   {"ccedil", 0xE7},
        {"ocirc", 0xF4},   {"ucirc", 0xFB},   {"icirc", 0xEE},   {"euml", 0xEB},    {"iuml", 0xEF},
    };
    // The match is exact and case-sensitive: "amp" is decoded, "AMP" is not.
    for (const auto& entry : kNames)
        if (entry.first == name) return entry.second;
    return std::nullopt;
}

std::optional<char32_t> numericReference(std::string_view digits) {
    int base = 10;
    // "&#65;" yields 'A'. For "&#x41;" the x (or X) selects base 16, and from_chars accepts hex
    // letters of either case.
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // Every character of the body must be a digit, and the value must fit in 32 bits; "&#12a;" or
    // an overflowing number stays as written.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Code points a page may not name become the replacement character, as browsers do.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return U'\uFFFD';
    return static_cast<char32_t>(value);
}

bool isTagNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Past the ">" that ends the tag opened at `open`; a ">" inside an attribute's quoted value does
// not end it. The end of the text when the tag is never closed.
std::size_t tagEnd(std::string_view html, std::size_t open) {
    char quote = 0;
    char previous = 0;
    // A quote opens only when the last non-space character was '=', so in `<a href = "x>y">` the
    // inner '>' is skipped. A tag that is never closed runs to the end of the text.
    for (std::size_t i = open + 1; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if ((c == '"' || c == '\'') && previous == '=') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
        if (!isHTMLSpace(c)) previous = c;
    }
    return html.size();
}

// Elements whose edges start a new line of the text.
bool breaksLine(std::string_view name) {
    static constexpr std::string_view kNames[] = {"br", "p",  "div", "li", "tr", "h1",
                                                  "h2", "h3", "h4",  "h5", "h6", "blockquote"};
    // Names are compared in lower case; htmlPlainText lowers them before asking. Opening and
    // closing tags both break the line.
    for (std::string_view known : kNames)
        if (known == name) return true;
    return false;
}

// Collects the text with its white space collapsed, line by line.
class PlainTextWriter {
public:
    void text(std::string_view raw) {
        for (char c : decodeHTMLCharacterReferences(raw)) {
            // Leading space on a line is dropped because pendingSpace_ is set only once the line
            // has content; trailing space is dropped because a blank is written only before a
            // following character. For example, "  a \n b " becomes "a b".
            if (isHTMLSpace(c)) {
                pendingSpace_ = !lineIsEmpty();
                continue;
            }
            if (pendingSpace_) out_.push_back(' ');
            pendingSpace_ = false;
            out_.push_back(c);
        }
    }
    void lineBreak() {
        // Drops the pending space, which trims the line's end, and never adds a newline to an
        // empty line, so "<p><p>" yields one break.
        pendingSpace_ = false;
        if (!lineIsEmpty()) out_.push_back('\n');
    }
    std::string finish() {
        // At most one trailing newline can exist, since lineBreak never follows a newline with
        // another.
        if (!out_.empty() && out_.back() == '\n') out_.pop_back();
        return std::move(out_);
    }

private:
    bool lineIsEmpty() const { return out_.empty() || out_.back() == '\n'; }

    std::string out_;
    bool pendingSpace_ = false;
};

}  // namespace

std::string decodeHTMLCharacterReferences(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out.push_back(text[i++]);
            continue;
        }
        // References are short: looking no further keeps a text full of "&" linear.
        std::size_t semicolon = text.substr(i + 1, kLongestReferenceName + 1).find(';');
        if (semicolon != std::string_view::npos) {
            semicolon += i + 1;
            std::string_view body = text.substr(i + 1, semicolon - i - 1);
            std::optional<char32_t> decoded =
                !body.empty() && body[0] == '#' ? numericReference(body.substr(1)) : namedReference(body);
            if (decoded) {
                ns::utf8::append(out, *decoded);
                i = semicolon + 1;
                continue;
            }
        }
        // For an unknown reference, only the '&' is copied, and scanning resumes right after it,
        // so the rest passes through as ordinary text.
        out.push_back(text[i++]);
    }
    return out;
}

std::string htmlDocumentTitle(std::string_view html) {
    std::size_t open = findTag(html, "<title", 0);
    if (open == std::string_view::npos) return "";
    // Content starts after the first '>' following "<title".
    std::size_t contentStart = html.find('>', open);
    if (contentStart == std::string_view::npos) return "";
    ++contentStart;
    // Without a closing tag, the title runs to the end of the document.
    std::size_t close = findNoCase(html, "</title", contentStart);
    std::string_view raw =
        html.substr(contentStart, close == std::string_view::npos ? std::string_view::npos : close - contentStart);
    std::string decoded = decodeHTMLCharacterReferences(raw);

    std::string title;
    bool pendingSpace = false;
    // The white space is collapsed the same way PlainTextWriter does it: "  Hello\n  World  "
    // becomes "Hello World".
    for (char c : decoded) {
        if (isHTMLSpace(c)) {
            pendingSpace = !title.empty();
            continue;
        }
        if (pendingSpace) title.push_back(' ');
        pendingSpace = false;
        title.push_back(c);
    }
    return title;
}

std::string htmlPlainText(std::string_view html) {
    PlainTextWriter writer;
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t open = html.find('<', i);
        if (open == std::string_view::npos) {
            writer.text(html.substr(i));
            break;
        }
        writer.text(html.substr(i, open - i));
        // An unterminated comment swallows the rest of the text.
        if (html.substr(open, 4) == "<!--") {
            const std::size_t close = html.find("-->", open + 4);
            i = close == std::string_view::npos ? html.size() : close + 3;
            continue;
        }
        std::size_t nameStart = open + 1;
        const bool closing = nameStart < html.size() && html[nameStart] == '/';
        if (closing) ++nameStart;
        // Declarations such as "<!DOCTYPE" or "<?xml" give an empty name below, so they are
        // dropped without a line break.
        const bool declaration =
            !closing && nameStart < html.size() && (html[nameStart] == '!' || html[nameStart] == '?');
        // In "a < b", the '<' followed by a space stays as text, and scanning resumes after it.
        if (!declaration && (nameStart >= html.size() || !std::isalpha(static_cast<unsigned char>(html[nameStart])))) {
            // A "<" that opens no tag is text.
            writer.text("<");
            i = open + 1;
            continue;
        }
        const std::size_t end = tagEnd(html, open);
        std::string name;
        // The name is read in lower case up to the first non-alphanumeric character: "<BR/>" gives
        // "br" and "<H1 class=x>" gives "h1".
        for (std::size_t k = nameStart; k < end && isTagNameCharacter(html[k]); ++k) name.push_back(lower(html[k]));
        // Only an opening tag skips ahead, past the matching close tag's '>'. An unclosed script
        // or style element swallows the rest of the text.
        if (!closing && (name == "script" || name == "style")) {
            const std::size_t close = findNoCase(html, "</" + name, end);
            i = close == std::string_view::npos ? html.size() : tagEnd(html, close);
            continue;
        }
        if (breaksLine(name)) writer.lineBreak();
        i = end;
    }
    return writer.finish();
}

}  // namespace ui
