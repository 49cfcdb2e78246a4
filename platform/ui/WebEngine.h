#pragma once

#include <functional>
#include <string>

#include "platform/geometry/Geometry.h"
#include "platform/cg/Image.h"
#include "platform/net/URLRequest.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

namespace ui {

class WebView;
enum class WebViewNavigationType;

// What an engine reports about the page it shows. Every message arrives on the main run loop's
// own turn, never from inside another call of the engine.
class WebEngineClient {
public:
    virtual ~WebEngineClient() = default;
    // Asked before every navigation; the engine waits for the answer.
    virtual bool engineShouldStartLoad(const ns::Ref<ns::URLRequest>& request, WebViewNavigationType type) = 0;
    virtual void engineDidStartLoad(const ns::Ref<ns::URLRequest>& request) = 0;
    virtual void engineDidFinishLoad() = 0;
    virtual void engineDidFailLoad(const ns::Ref<ns::Error>& error) = 0;
    // A new picture of the visible part of the page, and the size of the whole page in points.
    virtual void engineDidDraw(const ns::Ref<cg::Image>& snapshot, const cg::Size& contentSize) = 0;
};

// An engine that loads, lays out, draws and scripts the pages of one web view.
class WebEngine : public ns::Object {
public:
    virtual void setClient(WebEngineClient* client) = 0;
    virtual void load(const ns::Ref<ns::URLRequest>& request) = 0;
    virtual void loadHTML(const std::string& html, const ns::Ref<ns::URL>& baseURL) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual bool isLoading() const = 0;
    // Runs the script in the page and answers its result as text (undefined and null: empty),
    // waiting for it a short bound at most (then: empty).
    virtual std::string evaluateScript(const std::string& script) = 0;
    // The same without waiting: the answer comes on a later turn of the main run loop.
    virtual void evaluateScript(const std::string& script, std::function<void(const std::string&)> completion) = 0;
    // Follows a link in the page as the user's tap on it does.
    virtual void followLink(const ns::URL& url) = 0;
    // The user's tap at a point of the visible part of the page, in points: what is there is
    // clicked (a link, a button, a player's controls).
    virtual void tap(const cg::Point& point) = 0;
    virtual void setViewportSize(const cg::Size& size) = 0;
    virtual void scrollTo(const cg::Point& offset) = 0;
};

// Makes the engine of each new web view; one that answers nil leaves the view on its built-in
// fetcher (which lays nothing out, for tests on the manual clock).
using WebEngineFactory = std::function<ns::Ref<WebEngine>()>;

}  // namespace ui
