#pragma once

#include <functional>
#include <memory>
#include <string>

typedef struct _WebKitCookieManager WebKitCookieManager;
typedef struct _GCancellable GCancellable;

namespace web {

// Keeps the engine's cookies and the URL loading system's shared cookie storage one set, with the
// shared storage as the authority: what a page is sent and what a page sets are the cookies the
// rest of the application sees, and a cookie removed from the shared storage is gone from pages too.
class WebKitCookies {
public:
    // Makes the engine's cookies (and accept policy) those of the shared storage, then runs `then`.
    static void push(GCancellable* cancellable, std::function<void()> then);
    // Copies the cookies the engine holds for the page into the shared storage, then runs `then`.
    static void pull(const std::string& pageURI, GCancellable* cancellable, std::function<void()> then);
    // Calls `changed` each time the engine's cookies change (a page's script set one, say), for as
    // long as the answer is held.
    static std::shared_ptr<void> observeChanges(std::function<void()> changed);
};

}  // namespace web
