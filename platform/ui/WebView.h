#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/URLRequest.h"
#include "platform/ns/Error.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ns/WeakProtocol.h"
#include "platform/ui/WebEngine.h"

namespace ui {

class WebView;
class WebPageLoad;

enum class WebViewNavigationType {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
};

enum DataDetectorTypes : unsigned {
    DataDetectorTypeNone = 0,
    DataDetectorTypePhoneNumber = 1,
    DataDetectorTypeLink = 2,
    DataDetectorTypeAddress = 4,
    DataDetectorTypeCalendarEvent = 8,
    DataDetectorTypeAll = 0xFFFFFFFF,
};

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every navigation of the page; NO leaves the page as it is.
    virtual bool webViewShouldStartLoadWithRequest(WebView&, const ns::Ref<ns::URLRequest>&, WebViewNavigationType) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoadWithError(WebView&, const ns::Ref<ns::Error>&) {}
};

// A page of the web, shown by the engine the process's factory makes (a real one lays the page
// out, draws it as its scroll view's contents and runs its scripts). Without one, the built-in
// fetcher fetches the main document over the URL loading system, reports the load through the
// delegate, keeps the back/forward list and answers scripts that read the document's title; every
// other script answers the empty text. Every script asked for is recorded, so callers' scripts can
// be checked.
class WebView : public View, private WebEngineClient {
    NS_OBJECT_NAMED(WebView, "UIWebView", View)
public:
    WebView();
    explicit WebView(const cg::Rect& frame);
    ~WebView() override;

    // The engine of the web views made from now on; an empty factory brings back the fetcher.
    static void setEngineFactory(WebEngineFactory factory);
    // The view's engine; nil when the view uses the built-in fetcher.
    const ns::Ref<WebEngine>& engine() const { return engine_; }

    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        setWebViewDelegate(delegate.get(), static_cast<WebViewDelegate*>(delegate.get()));
    }
    virtual void setWebViewDelegate(ns::Object* object, WebViewDelegate* role);
    ns::Id delegate() const { return delegate_.object(); }

    void loadRequest(const ns::Ref<ns::URLRequest>& request);
    // Shows the HTML text as a page whose address is the base URL ("about:blank" without one).
    void loadHTMLString(const std::string& html, const ns::Ref<ns::URL>& baseURL);
    // The page follows a link, as a tap on it in the page would.
    void followLink(const ns::Ref<ns::URLRequest>& request);
    void reload();
    // Ends the load under way, which then fails as cancelled.
    void stopLoading();
    void goBack();
    void goForward();
    bool canGoBack() const;
    bool canGoForward() const;
    virtual bool isLoading() const;
    // The request of the page shown or being loaded; nil before the first load.
    const ns::Ref<ns::URLRequest>& request() const { return request_; }

    // Waits for the page's answer (a short bound at most): the application's own code uses
    // evaluateJavaScript, which keeps the run loop turning.
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    // Runs the script and calls `completion` with its result on a later turn of the main run
    // loop, an empty text when the page does not answer within a short bound. Either way the
    // result is at most kMaximumScriptResultBytes long.
    void evaluateJavaScript(const std::string& script, std::function<void(const std::string&)> completion);
    static constexpr std::size_t kMaximumScriptResultBytes = 64 * 1024;
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }

    virtual ns::Ref<ScrollView> scrollView() const { return scrollView_; }

    // The edit menu's copy: the page's selected text goes on the general pasteboard; nothing
    // changes without a selection.
    virtual void copy(const ns::Id& sender);
    bool canPerformAction(std::string_view action, const ns::Id& sender) const override;

    // For the built-in fetcher, which lays nothing out: the width of every page it finishes (the
    // view's own width when unset) and the text selected in the page.
    void setPageContentWidth(std::optional<double> width) { pageContentWidth_ = width; }
    void setSelectedText(std::string text) { selectedText_ = std::move(text); }

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool value) { scalesPageToFit_ = value; }
    unsigned dataDetectorTypes() const { return dataDetectorTypes_; }
    void setDataDetectorTypes(unsigned types) { dataDetectorTypes_ = types; }

protected:
    void boundsSizeDidChange(const cg::Size& oldSize) override;

private:
    friend class WebPageLoad;
    struct HistoryEntry {
        ns::Ref<ns::URLRequest> request;
        std::optional<std::string> html;
    };

    void setUp();
    // What the built-in fetcher answers a script: the title and the selection it knows.
    std::string fetcherAnswer(const std::string& script) const;
    // Asks the delegate, then loads the entry; `historyIndex` is where a back/forward move lands
    // (none for a new page, which cuts the forward list).
    void navigate(HistoryEntry entry, WebViewNavigationType type, std::optional<std::size_t> historyIndex);
    // Asks the delegate about a server redirect of the load; a refusal cancels the load.
    bool redirectAllowed(WebPageLoad& load, const ns::Ref<ns::URLRequest>& request);
    void cancelLoad();
    void loadDidFinish(WebPageLoad& load, const std::string& html);
    void loadDidFail(WebPageLoad& load, const ns::Ref<ns::Error>& error);

    bool engineShouldStartLoad(const ns::Ref<ns::URLRequest>& request, WebViewNavigationType type) override;
    void engineDidStartLoad(const ns::Ref<ns::URLRequest>& request) override;
    void engineDidFinishLoad() override;
    void engineDidFailLoad(const ns::Ref<ns::Error>& error) override;
    void engineDidDraw(const ns::Ref<cg::Image>& snapshot, const cg::Size& contentSize) override;

    ns::WeakProtocol<WebViewDelegate> delegate_;
    ns::Ref<WebEngine> engine_;
    ns::Ref<ScrollView> scrollView_;
    ns::Ref<ns::URLRequest> request_;
    ns::Ref<WebPageLoad> load_;
    std::vector<HistoryEntry> history_;
    std::optional<std::size_t> current_;
    std::string title_;
    std::vector<std::string> scripts_;
    std::optional<double> pageContentWidth_;
    std::string selectedText_;
    bool scalesPageToFit_ = false;
    unsigned dataDetectorTypes_ = DataDetectorTypePhoneNumber;
};

}  // namespace ui
