#include "platform/net/HTTPCookieStorage.h"

#include <curl/curl.h>
#include <libpsl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/net/AsciiLowercase.h"
#include "platform/net/HeaderFields.h"
#include "platform/ns/Clock.h"
#include "platform/ns/NoDestructor.h"

namespace ns {
namespace {

std::string_view trimCookieSpace(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The directory of a request path, the default path of its cookies (RFC 6265 section 5.1.4).
std::string defaultPath(const std::string& path) {
    if (path.empty() || path.front() != '/') return "/";
    auto slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool pathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (requestPath.compare(0, cookiePath.size(), cookiePath) != 0) return false;
    return requestPath.size() == cookiePath.size() || cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

std::string requestPathOf(const URL& url) {
    const auto& path = url.percentEncodedPath();
    return path.empty() ? std::string("/") : path;
}

// An address rather than a name: IPv6, or a host ending in a number, which resolvers read as
// IPv4 in any of its forms ("10.0.0.1", "0.0.1", "0x0a000001") and no registry gives as a name.
bool isIPAddress(std::string_view host) {
    if (host.find(':') != std::string_view::npos) return true;
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    auto label = host.substr(host.rfind('.') + 1);
    bool hex = label.starts_with("0x") || label.starts_with("0X");
    if (hex) label.remove_prefix(2);
    return (hex || !label.empty()) && std::all_of(label.begin(), label.end(), [hex](unsigned char c) {
               return hex ? std::isxdigit(c) != 0 : std::isdigit(c) != 0;
           });
}

// The cookie's domain for a Domain attribute, as curl and browsers judge it: a domain cookie only
// for a registrable domain that the host belongs to; a public suffix ("com", "co.uk") or an IP
// address is good only for the very host that names itself, which then gets a host-only cookie.
std::optional<std::string> cookieDomain(std::string domain, const std::string& host) {
    while (!domain.empty() && domain.front() == '.') domain.erase(domain.begin());
    if (domain.empty()) return host;
    if (domain == host) {
        if (isIPAddress(host) || psl_is_public_suffix(psl_builtin(), host.c_str())) return host;
        return "." + domain;
    }
    if (isIPAddress(host) || !psl_is_cookie_domain_acceptable(psl_builtin(), host.c_str(), domain.c_str()))
        return std::nullopt;
    return "." + domain;
}

}  // namespace

Ref<HTTPCookie> HTTPCookie::fromSetCookie(std::string_view header, const URL& url) {
    // A line holding a control character other than a tab is refused whole, as browsers do: a NUL
    // would cut the domain short wherever it is read as C text, and line breaks split headers.
    for (unsigned char c : header) {
        if ((c < 0x20 && c != '\t') || c == 0x7F) return {};
    }
    auto cookie = make<HTTPCookie>();
    auto semicolon = header.find(';');
    auto pair = trimCookieSpace(header.substr(0, semicolon));
    auto equals = pair.find('=');
    if (equals == std::string_view::npos) return {};
    cookie->name_ = std::string(trimCookieSpace(pair.substr(0, equals)));
    cookie->value_ = std::string(trimCookieSpace(pair.substr(equals + 1)));
    if (cookie->name_.empty()) return {};
    cookie->domain_ = asciiLowercased(url.host());
    // A URL without host has no server that could be sent the cookie; a host starting with "."
    // names none either, and would read as a domain cookie for every host ending like it. A host
    // holding a NUL (percent-encoded in the URL) names none a resolver would reach, and would be
    // judged cut short where it is read as C text (the public suffix list's checks).
    if (cookie->domain_.empty() || cookie->domain_.front() == '.' || cookie->domain_.find('\0') != std::string::npos)
        return {};
    cookie->path_ = defaultPath(requestPathOf(url));
    std::optional<double> maxAge;
    while (semicolon != std::string_view::npos) {
        auto next = header.find(';', semicolon + 1);
        auto attribute = trimCookieSpace(header.substr(
            semicolon + 1, next == std::string_view::npos ? std::string_view::npos : next - semicolon - 1));
        semicolon = next;
        auto eq = attribute.find('=');
        auto key = asciiLowercased(trimCookieSpace(attribute.substr(0, eq)));
        auto value = eq == std::string_view::npos ? std::string_view() : trimCookieSpace(attribute.substr(eq + 1));
        if (key == "domain" && !value.empty()) {
            auto domain = cookieDomain(asciiLowercased(value), asciiLowercased(url.host()));
            if (!domain) return {};
            cookie->domain_ = std::move(*domain);
        } else if (key == "path" && !value.empty() && value.front() == '/') {
            cookie->path_ = std::string(value);
        } else if (key == "expires") {
            time_t when = curl_getdate(std::string(value).c_str(), nullptr);
            if (when != -1) cookie->expires_ = static_cast<double>(when);
        } else if (key == "max-age") {
            char* end = nullptr;
            std::string text(value);
            long seconds = std::strtol(text.c_str(), &end, 10);
            if (!text.empty() && end && *end == '\0') maxAge = static_cast<double>(seconds);
        } else if (key == "secure") {
            cookie->secure_ = true;
        } else if (key == "httponly") {
            cookie->httpOnly_ = true;
        }
    }
    if (maxAge) cookie->expires_ = Clock::current().wallSeconds() + *maxAge;
    return cookie;
}

bool HTTPCookie::domainMatches(std::string_view host) const {
    auto lower = asciiLowercased(host);
    if (domain_.empty()) return false;
    if (domain_.front() != '.') return lower == domain_;
    if (lower == domain_.substr(1)) return true;
    return lower.size() > domain_.size() && lower.compare(lower.size() - domain_.size(), domain_.size(), domain_) == 0;
}

bool HTTPCookie::appliesTo(const URL& url) const {
    if (secure_ && asciiLowercased(url.scheme()) != "https") return false;
    return domainMatches(url.host()) && pathMatches(requestPathOf(url), path_);
}

Ref<HTTPCookieStorage> HTTPCookieStorage::sharedHTTPCookieStorage() {
    // Transfers finishing while the process exits still store their cookies here.
    static const NoDestructor<Ref<HTTPCookieStorage>> shared(make<HTTPCookieStorage>());
    return *shared;
}

HTTPCookieAcceptPolicy HTTPCookieStorage::cookieAcceptPolicy() const {
    std::lock_guard lock(mutex_);
    return policy_;
}

void HTTPCookieStorage::setCookieAcceptPolicy(HTTPCookieAcceptPolicy policy) {
    std::lock_guard lock(mutex_);
    policy_ = policy;
}

void HTTPCookieStorage::setCookie(const Ref<HTTPCookie>& cookie) {
    if (!cookie) return;
    std::lock_guard lock(mutex_);
    store(cookie);
}

void HTTPCookieStorage::store(const Ref<HTTPCookie>& cookie) {
    auto same = [&](const Ref<HTTPCookie>& c) {
        return c->name() == cookie->name() && c->domain() == cookie->domain() && c->path() == cookie->path();
    };
    cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(), same), cookies_.end());
    // An expiry in the past is how a server deletes a cookie.
    if (!cookie->isExpired(Clock::current().wallSeconds())) cookies_.push_back(cookie);
}

void HTTPCookieStorage::deleteCookie(const HTTPCookie& cookie) {
    std::lock_guard lock(mutex_);
    cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(),
                                  [&](const Ref<HTTPCookie>& c) {
                                      return c->name() == cookie.name() && c->domain() == cookie.domain() &&
                                             c->path() == cookie.path();
                                  }),
                   cookies_.end());
}

void HTTPCookieStorage::deleteCookiesForURL(const URL& url) {
    std::lock_guard lock(mutex_);
    cookies_.erase(
        std::remove_if(cookies_.begin(), cookies_.end(), [&](const Ref<HTTPCookie>& c) { return c->appliesTo(url); }),
        cookies_.end());
}

void HTTPCookieStorage::deleteAllCookies() {
    std::lock_guard lock(mutex_);
    cookies_.clear();
}

std::vector<Ref<HTTPCookie>> HTTPCookieStorage::cookies() const {
    std::lock_guard lock(mutex_);
    return cookies_;
}

std::vector<Ref<HTTPCookie>> HTTPCookieStorage::cookiesForURL(const URL& url) const {
    double now = Clock::current().wallSeconds();
    std::lock_guard lock(mutex_);
    std::vector<Ref<HTTPCookie>> matching;
    for (const auto& cookie : cookies_) {
        if (!cookie->isExpired(now) && cookie->appliesTo(url)) matching.push_back(cookie);
    }
    return matching;
}

void HTTPCookieStorage::setCookiesFromResponse(const std::vector<std::string>& setCookies, const URL& url,
                                               const URL* mainDocumentURL) {
    std::lock_guard lock(mutex_);
    if (policy_ == HTTPCookieAcceptPolicy::Never) return;
    for (const auto& line : setCookies) {
        auto cookie = HTTPCookie::fromSetCookie(line, url);
        if (!cookie) continue;
        if (policy_ == HTTPCookieAcceptPolicy::OnlyFromMainDocumentDomain && mainDocumentURL &&
            !cookie->domainMatches(mainDocumentURL->host())) {
            continue;
        }
        store(cookie);
    }
}

std::optional<std::string> HTTPCookieStorage::cookieHeaderForURL(const URL& url) const {
    auto matching = cookiesForURL(url);
    if (matching.empty()) return std::nullopt;
    std::string header;
    for (const auto& cookie : matching) {
        if (!header.empty()) header += "; ";
        header += cookie->name() + "=" + cookie->value();
    }
    return header;
}

}  // namespace ns
