/*
 * Copies cookies between the engine's default cookie manager and the shared HTTPCookieStorage.
 * push sets the engine's accept policy and replaces its whole cookie set with the storage's, but
 * skips the asynchronous work when the storage looks as it did at the last push. pull fetches the
 * engine's cookies for a page and feeds each one through the Set-Cookie parser, so the storage
 * applies its own rules to them. observeChanges ties a "changed" handler to the life of the
 * returned handle. Each asynchronous call carries its continuation as a heap object, and the
 * callback frees it.
 */
#include "platform/web/WebKitCookies.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <utility>

#include "platform/net/HTTPCookieStorage.h"
#include "platform/ns/Text.h"

namespace web {

namespace {

WebKitCookieManager* cookieManager() {
    return webkit_website_data_manager_get_cookie_manager(
        webkit_web_context_get_website_data_manager(webkit_web_context_get_default()));
}

WebKitCookieAcceptPolicy enginePolicy(ns::HTTPCookieAcceptPolicy policy) {
    switch (policy) {
        case ns::HTTPCookieAcceptPolicy::Always: return WEBKIT_COOKIE_POLICY_ACCEPT_ALWAYS;
        case ns::HTTPCookieAcceptPolicy::Never: return WEBKIT_COOKIE_POLICY_ACCEPT_NEVER;
        case ns::HTTPCookieAcceptPolicy::OnlyFromMainDocumentDomain: return WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY;
    }
    // Reached only by a value outside the listed enumerators.
    return WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY;
}

SoupCookie* engineCookie(const ns::HTTPCookie& cookie) {
    // Made as a session cookie (max age -1); an expiry, read as Unix seconds, then makes it
    // persistent. The caller owns the returned cookie.
    SoupCookie* engine = soup_cookie_new(cookie.name().c_str(), cookie.value().c_str(), cookie.domain().c_str(),
                                         cookie.path().c_str(), -1);
    if (cookie.expiresDate()) {
        GDateTime* expires = g_date_time_new_from_unix_utc(static_cast<gint64>(*cookie.expiresDate()));
        soup_cookie_set_expires(engine, expires);
        g_date_time_unref(expires);
    }
    soup_cookie_set_secure(engine, cookie.isSecure());
    soup_cookie_set_http_only(engine, cookie.isHTTPOnly());
    return engine;
}

void runThen(GObject*, GAsyncResult*, gpointer data) {
    // Takes ownership of the heap continuation so it is freed once it has run.
    std::unique_ptr<std::function<void()>> then(static_cast<std::function<void()>*>(data));
    (*then)();
}

// The engine's cookie as a Set-Cookie line. The engine writes a host-only cookie's host as its
// Domain attribute, which read back would make a cookie for every subdomain: such a line leaves
// the attribute out, so the cookie stays with the page's own host.
std::string setCookieLine(SoupCookie& cookie) {
    char* written = soup_cookie_to_set_cookie_header(&cookie);
    std::string header = written ? written : "";
    g_free(written);
    const char* domain = soup_cookie_get_domain(&cookie);
    // A leading dot marks a domain cookie, whose Domain attribute is kept as written.
    if (domain && domain[0] == '.') return header;
    std::string kept;
    // Attributes are compared trimmed and lowercased but rejoined with their own spacing: "a=1;
    // Domain=host; Path=/" becomes "a=1; Path=/".
    for (const auto& attribute : ns::componentsSeparatedByString(header, ";")) {
        auto name = ns::lowercaseString(
            ns::stringByTrimmingCharactersInSet(attribute, ns::CharacterSet::whitespaceCharacterSet()));
        if (ns::hasPrefix(name, "domain=")) continue;
        kept += (kept.empty() ? "" : ";") + attribute;
    }
    return kept;
}

// Carries the page URI the parser needs through the asynchronous fetch, with the continuation; the
// callback deletes it.
struct Pull {
    std::string pageURI;
    std::function<void()> then;
};

struct CookieObserver {
    explicit CookieObserver(std::function<void()> onChange) : changed(std::move(onChange)) {
        // The object's own address is the signal's data, so it must keep one address; copying is
        // deleted for that reason.
        handler = g_signal_connect(cookieManager(), "changed", G_CALLBACK(notify), this);
    }
    ~CookieObserver() { g_signal_handler_disconnect(cookieManager(), handler); }
    CookieObserver(const CookieObserver&) = delete;
    CookieObserver& operator=(const CookieObserver&) = delete;

    static void notify(WebKitCookieManager*, gpointer data) { static_cast<CookieObserver*>(data)->changed(); }

    std::function<void()> changed;
    gulong handler = 0;
};

}  // namespace

void WebKitCookies::push(GCancellable* cancellable, std::function<void()> then) {
    auto storage = ns::HTTPCookieStorage::sharedHTTPCookieStorage();
    webkit_cookie_manager_set_accept_policy(cookieManager(), enginePolicy(storage->cookieAcceptPolicy()));
    // Most navigations find the shared storage as the last one left it: nothing to send then.
    std::string state;
    // The state holds every cookie's description and expiry, so any change these show makes the
    // next call push.
    for (const auto& cookie : storage->cookies()) {
        state += cookie->description() +
                 "; expires=" + (cookie->expiresDate() ? std::to_string(*cookie->expiresDate()) : "") + "\n";
    }
    // Shared by every caller. everPushed makes the first call push even when the storage is empty
    // and the state is therefore empty too.
    static std::string pushed;
    static bool everPushed = false;
    // Here the continuation runs synchronously, inside this call.
    if (everPushed && state == pushed) return then();
    pushed = state;
    everPushed = true;
    GList* cookies = nullptr;
    // Prepending gives the list in reverse storage order.
    for (const auto& cookie : storage->cookies()) cookies = g_list_prepend(cookies, engineCookie(*cookie));
    if (!cookies) {
        // Replacing takes a list of at least one cookie; no cookies at all is a clearing.
        webkit_website_data_manager_clear(
            webkit_web_context_get_website_data_manager(webkit_web_context_get_default()), WEBKIT_WEBSITE_DATA_COOKIES,
            0, cancellable,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
                runThen(source, result, data);
            },
            new std::function<void()>(std::move(then)));
        return;
    }
    webkit_cookie_manager_replace_cookies(
        cookieManager(), cookies, cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            webkit_cookie_manager_replace_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
            runThen(source, result, data);
        },
        new std::function<void()>(std::move(then)));
    g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
}

void WebKitCookies::pull(const std::string& pageURI, GCancellable* cancellable, std::function<void()> then) {
    webkit_cookie_manager_get_cookies(
        cookieManager(), pageURI.c_str(), cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pull> pull(static_cast<Pull*>(data));
            GList* cookies = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
            auto url = ns::URL::withString(pull->pageURI);
            auto storage = ns::HTTPCookieStorage::sharedHTTPCookieStorage();
            // A failed fetch gives an empty list, and a page URI that does not parse stores
            // nothing; either way the continuation still runs.
            for (GList* item = cookies; item && url; item = item->next) {
                const auto line = setCookieLine(*static_cast<SoupCookie*>(item->data));
                if (auto cookie = ns::HTTPCookie::fromSetCookie(line, *url)) storage->setCookie(cookie);
            }
            g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
            pull->then();
        },
        new Pull{pageURI, std::move(then)});
}

std::shared_ptr<void> WebKitCookies::observeChanges(std::function<void()> changed) {
    // Dropping the last copy of the handle destroys the observer, which disconnects the handler.
    return std::make_shared<CookieObserver>(std::move(changed));
}

}  // namespace web
