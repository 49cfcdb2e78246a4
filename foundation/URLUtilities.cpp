/*
 * Percent-escapes text byte by byte, decodes escapes back into UTF-8, reads a single query value
 * out of URL text, and appends dictionary parameters to a base URL. Two escape sets share one
 * escape loop and differ only in their keep predicate. Query building percent-escapes values, not
 * keys, through urlEncodedString when asked, and keeps any fragment after the new parameters.
 */
#include "foundation/URLUtilities.h"

#include <cctype>

#include "platform/cg/UIImage.h"
#include "platform/net/URL.h"
#include "platform/ns/Data.h"
#include "platform/ns/Log.h"
#include "platform/ns/String.h"
#include "platform/ns/Text.h"
#include "platform/ns/Utf8.h"

namespace {

// This is the unreserved set of RFC 3986; every other byte is escaped.
bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isPlainAllowed(unsigned char c) {
    static constexpr std::string_view kAllowed = "!$&'()*+,-./:;=?@_~";
    // The c < 0x80 check means every non-ASCII byte is escaped, whatever isalnum answers for it.
    return c < 0x80 && (std::isalnum(c) || kAllowed.find(static_cast<char>(c)) != std::string_view::npos);
}

template <class Keep>
std::string escape(std::string_view text, Keep keep) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out += ch;
        } else {
            // Each escaped byte becomes "%" followed by two upper-case hex digits. For example, a
            // space (0x20) becomes "%20", and "é" (UTF-8 C3 A9) becomes "%C3%A9".
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 0x0F];
        }
    }
    return out;
}

// -1 marks a character that is not a hex digit; the decoder checks for it before using the value.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isImageOrData(const ns::Id& value) {
    return dynamic_cast<const ns::Data*>(value.get()) || dynamic_cast<const ui::Image*>(value.get());
}

// Whether the text, read as a URL, has a query part; text that is no URL has none.
bool hasQuery(std::string_view url) {
    auto parsed = ns::URL::withString(url);
    return parsed && parsed->query().has_value();
}

}  // namespace

std::optional<std::string> urlEncodedString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return urlEncodedString(std::string_view(*text));
}

std::string urlEncodedString(std::string_view text) {
    return escape(text, isUnreserved);
}

std::string urlPlainEscapedString(std::string_view text) {
    return escape(text, isPlainAllowed);
}

std::optional<std::string> percentDecodedString(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A valid escape needs two hex digits after the "%". For example, "a%2Fb" decodes to
        // "a/b", and i then skips the two digits.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (text[i] == '%') {
            return std::nullopt;
        } else {
            bytes += text[i];
        }
    }
    // Decoding works on raw bytes, so a sequence such as "%C3" alone is caught only here and gives
    // nil.
    if (!ns::utf8::isValid(bytes)) return std::nullopt;
    return bytes;
}

std::optional<std::string> urlQueryValueForKey(std::string_view url, std::string_view key) {
    std::string needle(key);
    // "=" is appended unless the key already ends with one, so the keys "id" and "id=" search
    // alike.
    if (needle.empty() || needle.back() != '=') needle += '=';
    ns::Range found = ns::rangeOfString(url, needle, ns::CaseInsensitiveSearch);
    if (!found.found()) return std::nullopt;
    std::string prefix = ns::substringToIndex(url, found.location);
    // Only the first occurrence is checked. In "?userid=5&id=7", "id=" is first found after "r",
    // so the answer is nil, not "7".
    if (!prefix.empty()) {
        char before = prefix.back();
        if (before != '?' && before != '&' && before != '#') return std::nullopt;
    }
    std::string rest = ns::substringFromIndex(url, found.max());
    // The value runs to the next "&" or "#", or to the end of the text when neither follows.
    std::size_t end = rest.find_first_of("&#");
    return percentDecodedString(std::string_view(rest).substr(0, end));
}

std::optional<std::string> urlStringWithParameters(const std::optional<std::string>& base,
                                                   const ns::Ref<ns::Dictionary>& parameters,
                                                   const std::optional<std::string>& method, bool escapeValues) {
    if (!base) return std::nullopt;
    // The fragment is split off first, so the query test and the new pairs apply to the part
    // before "#".
    std::vector<std::string> pieces = ns::componentsSeparatedByString(*base, "#");
    const std::string& head = pieces.front();
    // "&" is used when the head already parses as a URL with a query, and "?" otherwise.
    const std::string separator = hasQuery(head) ? "&" : "?";
    const std::string verb = method.value_or("GET");
    std::string pairs;
    if (parameters) {
        for (const auto& [key, value] : *parameters) {
            if (isImageOrData(value)) {
                if (verb == "GET") ns::log::warn("can not use GET to upload a file");
                continue;
            }
            // The value's description supplies the text, so numbers and other objects appear in
            // their printed form.
            std::string text = value->description();
            if (!pairs.empty()) pairs += '&';
            // Keys are written as their description and are never escaped; only values are
            // escaped, and only when escapeValues is set.
            pairs += key->description() + "=" + (escapeValues ? urlEncodedString(std::string_view(text)) : text);
        }
    }
    std::string url = head + separator + pairs;
    if (pieces.size() > 1) url += "#" + pieces[1];
    return url;
}
