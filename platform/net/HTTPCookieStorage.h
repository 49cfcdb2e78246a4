#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/URL.h"

namespace ns {

// One cookie, as a Set-Cookie header gave it.
class HTTPCookie : public Object {
    NS_OBJECT_NAMED(HTTPCookie, "NSHTTPCookie", Object)
public:
    HTTPCookie() = default;
    // The cookie of one Set-Cookie value received from a URL, or empty when it has no name.
    static Ref<HTTPCookie> fromSetCookie(std::string_view header, const URL& url);

    const std::string& name() const { return name_; }
    const std::string& value() const { return value_; }
    // The host the cookie belongs to; with a leading "." it also serves the host's subdomains.
    const std::string& domain() const { return domain_; }
    const std::string& path() const { return path_; }
    // Seconds since 1970; none for a cookie that lasts the session.
    const std::optional<double>& expiresDate() const { return expires_; }
    bool isSecure() const { return secure_; }
    bool isHTTPOnly() const { return httpOnly_; }
    bool isSessionOnly() const { return !expires_; }

    // Whether a request to the URL carries this cookie.
    bool appliesTo(const URL& url) const;
    bool domainMatches(std::string_view host) const;
    bool isExpired(double now) const { return expires_ && *expires_ <= now; }
    std::string description() const override {
        return name_ + "=" + value_ + "; domain=" + domain_ + "; path=" + path_;
    }

private:
    std::string name_;
    std::string value_;
    std::string domain_;
    std::string path_ = "/";
    std::optional<double> expires_;
    bool secure_ = false;
    bool httpOnly_ = false;
};

enum class HTTPCookieAcceptPolicy {
    Always = 0,
    Never = 1,
    OnlyFromMainDocumentDomain = 2,
};

// The process's cookies: filled from responses, sent with requests that handle cookies.
class HTTPCookieStorage : public Object {
    NS_OBJECT_NAMED(HTTPCookieStorage, "NSHTTPCookieStorage", Object)
public:
    HTTPCookieStorage() = default;
    static Ref<HTTPCookieStorage> sharedHTTPCookieStorage();

    HTTPCookieAcceptPolicy cookieAcceptPolicy() const;
    void setCookieAcceptPolicy(HTTPCookieAcceptPolicy policy);

    // Replaces a cookie of the same name, domain and path. Ignores the accept policy, as the
    // platform does for cookies set directly.
    void setCookie(const Ref<HTTPCookie>& cookie);
    void deleteCookie(const HTTPCookie& cookie);
    void deleteCookiesForURL(const URL& url);
    void deleteAllCookies();
    std::vector<Ref<HTTPCookie>> cookies() const;
    std::vector<Ref<HTTPCookie>> cookiesForURL(const URL& url) const;

    // Keeps the cookies of a response's Set-Cookie values as the accept policy allows.
    void setCookiesFromResponse(const std::vector<std::string>& setCookies, const URL& url, const URL* mainDocumentURL);
    // The Cookie header value for a request to the URL, or nothing.
    std::optional<std::string> cookieHeaderForURL(const URL& url) const;

private:
    void store(const Ref<HTTPCookie>& cookie);

    mutable std::mutex mutex_;
    std::vector<Ref<HTTPCookie>> cookies_;
    HTTPCookieAcceptPolicy policy_ = HTTPCookieAcceptPolicy::OnlyFromMainDocumentDomain;
};

}  // namespace ns
