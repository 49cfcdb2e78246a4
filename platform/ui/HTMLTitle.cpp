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
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Position of `needle` (lower case) in `text`, compared without regard to case.
std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.size() > text.size()) return std::string_view::npos;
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
        if (after < html.size() && (html[after] == '>' || html[after] == '/' || isSpace(html[after]))) return at;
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
    for (const auto& entry : kNames)
        if (entry.first == name) return entry.second;
    return std::nullopt;
}

std::optional<char32_t> numericReference(std::string_view digits) {
    int base = 10;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Code points a page may not name become the replacement character, as browsers do.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return U'\uFFFD';
    return static_cast<char32_t>(value);
}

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
        out.push_back(text[i++]);
    }
    return out;
}

std::string htmlDocumentTitle(std::string_view html) {
    std::size_t open = findTag(html, "<title", 0);
    if (open == std::string_view::npos) return "";
    std::size_t contentStart = html.find('>', open);
    if (contentStart == std::string_view::npos) return "";
    ++contentStart;
    std::size_t close = findNoCase(html, "</title", contentStart);
    std::string_view raw =
        html.substr(contentStart, close == std::string_view::npos ? std::string_view::npos : close - contentStart);
    std::string decoded = decodeHTMLCharacterReferences(raw);

    std::string title;
    bool pendingSpace = false;
    for (char c : decoded) {
        if (isSpace(c)) {
            pendingSpace = !title.empty();
            continue;
        }
        if (pendingSpace) title.push_back(' ');
        pendingSpace = false;
        title.push_back(c);
    }
    return title;
}

}  // namespace ui
