/*
 * Parses URL text into parts by cutting off the fragment, then the query, then a scheme, then an
 * authority, leaving the rest as path, and rejects text with bad characters or escapes. A URL made
 * against a base resolves its parts by the RFC 3986 rules, keeps the path from being read back
 * differently, and composes the absolute text from the result. Each URL keeps the absolute text,
 * the text it was given, its base and the parsed parts; accessors work from the parts and
 * percent-decode where they can.
 */
#include "platform/net/URL.h"

#include <algorithm>
#include <cctype>

#include "platform/net/PercentEncoding.h"

namespace ns {
namespace {

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Characters a URL text may hold outside escapes; square brackets only around an IPv6 host.
bool isURLCharacter(char c) {
    auto u = static_cast<unsigned char>(c);
    // Rejects space, control bytes and anything outside ASCII; these must arrive escaped.
    if (u <= 0x20 || u >= 0x7F) return false;
    return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

bool hasValidCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!isURLCharacter(c)) return false;
        // Every "%" must start a full escape: "%2" at the end or "%zz" fails.
        if (c == '%' && (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))) {
            return false;
        }
    }
    // More than one "#" would leave a "#" inside the fragment.
    return std::count(text.begin(), text.end(), '#') <= 1;
}

bool isSchemeText(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

bool parseAuthority(URL::Parts& parts) {
    std::string_view rest = parts.authority;
    // User information up to the last "@" is skipped; only host and port are kept.
    if (auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    std::string_view portText;
    if (!rest.empty() && rest.front() == '[') {
        auto close = rest.find(']');
        if (close == std::string_view::npos) return false;
        // The host keeps the text between the brackets: "[::1]:8080" gives host "::1" and port
        // 8080.
        parts.host = std::string(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            portText = rest.substr(1);
        }
    } else {
        auto colon = rest.find(':');
        parts.host = std::string(rest.substr(0, colon));
        if (colon != std::string_view::npos) portText = rest.substr(colon + 1);
    }
    if (parts.host.find_first_of("[]") != std::string::npos) return false;
    // An empty port, as in "host:", leaves the port unset.
    if (!portText.empty()) {
        // At most five digits keeps `stoi` in range; "99999" passes this check and fails the next.
        if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(),
                                                [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            return false;
        }
        int port = std::stoi(std::string(portText));
        if (port > 65535) return false;
        parts.port = port;
    }
    return true;
}

std::optional<URL::Parts> parse(std::string_view text) {
    if (!hasValidCharacters(text)) return std::nullopt;
    URL::Parts parts;
    std::string_view rest = text;
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    // With no "/" the find gives npos, so any colon counts, while a colon after the first "/"
    // never marks a scheme. Text before the colon that is not a scheme stays part of the path.
    if (auto colon = rest.find(':'); colon != std::string_view::npos && colon < rest.find('/')) {
        if (isSchemeText(rest.substr(0, colon))) {
            parts.scheme = std::string(rest.substr(0, colon));
            rest.remove_prefix(colon + 1);
        }
    }
    // Text after "//" up to the next "/" is the authority; without a following "/" the path is
    // empty.
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        auto slash = rest.find('/');
        parts.hasAuthority = true;
        parts.authority = std::string(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        if (!parseAuthority(parts)) return std::nullopt;
    }
    parts.path = std::string(rest);
    if (parts.path.find_first_of("[]") != std::string::npos) return std::nullopt;
    if (parts.query && parts.query->find_first_of("[]") != std::string::npos) return std::nullopt;
    if (parts.fragment && parts.fragment->find_first_of("[]") != std::string::npos) return std::nullopt;
    return parts;
}

// RFC 3986 section 5.2.4.
std::string removeDotSegments(std::string_view input) {
    std::string output;
    // Example: "/a/b/../c/./d" moves "/a" and "/b" to the output, "/../" drops "/b" again, "/./"
    // is skipped, giving "/a/c/d".
    while (!input.empty()) {
        if (input.substr(0, 3) == "../") {
            input.remove_prefix(3);
        } else if (input.substr(0, 2) == "./") {
            input.remove_prefix(2);
        } else if (input.substr(0, 3) == "/./") {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.substr(0, 4) == "/../" || input == "/..") {
            input = input.size() == 3 ? std::string_view("/") : input.substr(3);
            auto last = output.rfind('/');
            // With no "/" in the output everything is dropped, so ".." never climbs above the
            // root.
            output.erase(last == std::string::npos ? 0 : last);
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            auto next = input.find('/', input.front() == '/' ? 1 : 0);
            output.append(input.substr(0, next));
            input = next == std::string_view::npos ? std::string_view() : input.substr(next);
        }
    }
    return output;
}

// A resolved path without authority before it can read back as something else: one starting
// with "//" as an authority, one whose first segment holds ":" (without scheme) as a scheme. "/."
// or "./" in front keeps it a path, so that the text and the parts say the same.
void keepPathUnambiguous(URL::Parts& parts) {
    if (parts.hasAuthority) return;
    if (parts.path.substr(0, 2) == "//") {
        parts.path.insert(0, "/.");
    } else if (parts.scheme.empty() && parts.path.substr(0, parts.path.find('/')).find(':') != std::string::npos) {
        parts.path.insert(0, "./");
    }
}

std::string compose(const URL::Parts& parts) {
    std::string text;
    if (!parts.scheme.empty()) text += parts.scheme + ":";
    if (parts.hasAuthority) text += "//" + parts.authority;
    text += parts.path;
    // An empty query or fragment still writes its "?" or "#", so a parsed text composes back the
    // same.
    if (parts.query) text += "?" + *parts.query;
    if (parts.fragment) text += "#" + *parts.fragment;
    return text;
}

// RFC 3986 section 5.2.2.
URL::Parts resolve(const URL::Parts& ref, const URL::Parts& base) {
    // A reference with its own scheme keeps everything but its dot segments.
    if (!ref.scheme.empty()) {
        URL::Parts target = ref;
        target.path = removeDotSegments(ref.path);
        return target;
    }
    URL::Parts target;
    target.scheme = base.scheme;
    target.fragment = ref.fragment;
    if (ref.hasAuthority) {
        target.hasAuthority = true;
        target.authority = ref.authority;
        target.host = ref.host;
        target.port = ref.port;
        target.path = removeDotSegments(ref.path);
        target.query = ref.query;
        return target;
    }
    target.hasAuthority = base.hasAuthority;
    target.authority = base.authority;
    target.host = base.host;
    target.port = base.port;
    if (ref.path.empty()) {
        target.path = base.path;
        // An empty reference path keeps the base path and, unless the reference has a query, the
        // base query.
        target.query = ref.query ? ref.query : base.query;
        return target;
    }
    if (ref.path.front() == '/') {
        target.path = removeDotSegments(ref.path);
    } else if (base.hasAuthority && base.path.empty()) {
        target.path = removeDotSegments("/" + ref.path);
    } else {
        auto slash = base.path.rfind('/');
        // Merging keeps the base path up to its last "/": base "/a/b" with "c" gives "/a/c", while
        // a base path without "/" is replaced entirely.
        std::string merged = slash == std::string::npos ? ref.path : base.path.substr(0, slash + 1) + ref.path;
        target.path = removeDotSegments(merged);
    }
    target.query = ref.query;
    return target;
}

std::string decodedOrRaw(const std::string& text) {
    auto decoded = percentDecode(text);
    // A bad escape or invalid UTF-8 leaves the text as written.
    return decoded ? *decoded : text;
}

}  // namespace

Ref<URL> URL::withString(std::string_view text) {
    if (text.empty()) return {};
    auto parts = parse(text);
    if (!parts) return {};
    // Without a base the absolute and the given text are the same.
    return make<URL>(std::string(text), std::string(text), Ref<URL>(), std::move(*parts));
}

Ref<URL> URL::withString(std::string_view text, const Ref<URL>& base) {
    if (!base) return withString(text);
    auto parts = parse(text);
    if (!parts) return {};
    // A reference with a scheme is kept as written and not dot-normalized, but still records the
    // base.
    if (!parts->scheme.empty()) return make<URL>(std::string(text), std::string(text), base, std::move(*parts));
    auto target = resolve(*parts, base->parts_);
    keepPathUnambiguous(target);
    auto absolute = compose(target);
    // As no text makes an empty URL, no resolution does.
    if (absolute.empty()) return {};
    return make<URL>(std::move(absolute), std::string(text), base, std::move(target));
}

Ref<URL> URL::fileURLWithPath(std::string_view path) {
    return withString("file://" + percentEscape(path, PercentEscaping::URLString));
}

Ref<URL> URL::absoluteURL() const {
    // A URL without base is already absolute and is returned itself.
    if (!base_) return retained(const_cast<URL*>(this));
    return make<URL>(absolute_, absolute_, Ref<URL>(), parts_);
}

std::string URL::host() const {
    return decodedOrRaw(parts_.host);
}

std::string URL::path() const {
    std::string path = decodedOrRaw(parts_.path);
    // A trailing "/" is dropped except for the root: "/a/b/" gives "/a/b", and "/" stays "/".
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::vector<std::string> URL::pathComponents() const {
    std::vector<std::string> components;
    std::string_view path = parts_.path;
    if (path.empty()) return components;
    // An absolute path starts with a "/" component, and empty segments are skipped: "/a//b/" gives
    // "/", "a", "b".
    if (path.front() == '/') components.emplace_back("/");
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) components.push_back(decodedOrRaw(std::string(path.substr(start, end - start))));
        start = end + 1;
    }
    return components;
}

std::string URL::lastPathComponent() const {
    auto components = pathComponents();
    return components.empty() ? std::string() : components.back();
}

std::string URL::resourceSpecifier() const {
    if (parts_.scheme.empty()) return relative_;
    return absolute_.substr(parts_.scheme.size() + 1);
}

namespace {

std::string lowercasedScheme(std::string scheme) {
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

}  // namespace

bool URL::isFileURL() const {
    return lowercasedScheme(parts_.scheme) == "file";
}

bool URL::isHTTPURL() const {
    const std::string scheme = lowercasedScheme(parts_.scheme);
    return scheme == "http" || scheme == "https";
}

bool URL::isEqual(const Object& other) const {
    auto* url = dynamic_cast<const URL*>(&other);
    // Only the absolute text is compared, so a relative URL equals its `absoluteURL`, and a
    // difference in case still counts.
    return url && url->absolute_ == absolute_;
}

std::string URL::description() const {
    if (!base_) return relative_;
    return relative_ + " -- " + base_->description();
}

}  // namespace ns
