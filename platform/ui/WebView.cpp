/*
 * Implements the web view's two paths. With an engine from the process-wide factory, navigation,
 * history, loading state and script calls go to the engine, and the engine's client messages are
 * passed on to the delegate. Without one, each navigation becomes a WebPageLoad that fetches the
 * main document or delivers given HTML, then reports back through redirectAllowed, loadDidFinish
 * or loadDidFail. The view holds at most one load in load_, and each of those three callbacks
 * first checks that the caller is still that load, so a cancelled or replaced load's late report
 * is dropped. A finished load sets the title, the scroll view's content size and the back/forward
 * list.
 */
#include "platform/ui/WebView.h"

#include <string_view>
#include <utility>

#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/ns/Utf8.h"
#include "platform/ui/HTMLTitle.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Scheduler.h"

namespace ui {

// One navigation of a web view: the main document fetched over a URL connection, or the HTML
// text the caller gave, delivered on the next turn of the main loop as a real load would be.
class WebPageLoad : public ns::Object, public ns::URLConnectionDelegate {
public:
    // The view is held weakly, so a load that outlives its view reports to nobody; `historyIndex`
    // stays empty for a new page.
    WebPageLoad(WebView* view, WebView::HistoryEntry entry, std::optional<std::size_t> historyIndex)
        : view_(view), entry_(std::move(entry)), historyIndex_(historyIndex) {}

    const WebView::HistoryEntry& entry() const { return entry_; }
    // Called after an accepted redirect, so the entry that later enters the history carries the
    // redirected request.
    void setRequest(ns::Ref<ns::URLRequest> request) { entry_.request = std::move(request); }
    const std::optional<std::size_t>& historyIndex() const { return historyIndex_; }

    // An entry with HTML text skips the fetch and finishes on the next turn; the task holds the
    // load weakly, so a load released before then delivers nothing.
    void start() {
        if (entry_.html) {
            ns::Weak<WebPageLoad> weak(this);
            task_ = runAfter(0, [weak] {
                if (auto load = weak.lock()) load->finish(*load->entry_.html);
            });
            return;
        }
        // The load itself, retained, is the connection's delegate.
        connection_ = ns::URLConnection::withRequest(entry_.request, ns::retained(this));
    }

    // Stops both ways a load can finish; clearing connection_ also makes a later
    // refuseOversizedPage return at once.
    void cancel() {
        task_.cancel();
        if (connection_) connection_->cancel();
        connection_.reset();
    }

    // A server redirect is a navigation of its own: the delegate may refuse it.
    ns::Ref<ns::URLRequest> connectionWillSendRequest(ns::URLConnection&, ns::Ref<ns::URLRequest> request,
                                                      const ns::Ref<ns::URLResponse>&) override {
        // Answering a nil request refuses the redirect, which also happens once the view is gone.
        auto view = view_.lock();
        if (!view || !view->redirectAllowed(*this, request)) return {};
        return request;
    }
    void connectionDidReceiveResponse(ns::URLConnection&, const ns::Ref<ns::URLResponse>& response) override {
        // Refuses as soon as the declared length is over the limit, before any body arrives.
        if (response->expectedContentLength() > ns::kMaximumInMemoryBodyLength) refuseOversizedPage();
    }
    void connectionDidReceiveData(ns::URLConnection&, const ns::Ref<ns::Data>& data) override {
        // Checks the running total with this chunk added: a chunk that would take the body over
        // the limit refuses the page, and none of it is appended.
        if (static_cast<std::int64_t>(body_.size() + data->length()) > ns::kMaximumInMemoryBodyLength) {
            refuseOversizedPage();
            return;
        }
        body_.append(data->view());
    }
    // The accumulated body becomes the page's text.
    void connectionDidFinishLoading(ns::URLConnection&) override { finish(body_); }
    void connectionDidFailWithError(ns::URLConnection&, const ns::Ref<ns::Error>& error) override {
        connection_.reset();
        if (auto view = view_.lock()) view->loadDidFail(*this, error);
    }

private:
    void refuseOversizedPage() {
        // Only the first refusal of a connection reports; after a cancel or an earlier refusal
        // connection_ is nil and nothing is reported twice.
        if (!connection_) return;
        connection_->cancel();
        connection_.reset();
        body_.clear();
        // Gives back the buffer's memory, not just its contents.
        body_.shrink_to_fit();
        // After a redirect this is the redirected URL, since setRequest updated the entry.
        auto error = ns::makeURLError(ns::URLErrorDataLengthExceedsMaximum, entry_.request->URL());
        if (auto view = view_.lock()) view->loadDidFail(*this, error);
    }

    void finish(const std::string& html) {
        // Releases the connection before the view hears of the finish.
        connection_.reset();
        if (auto view = view_.lock()) view->loadDidFinish(*this, html);
    }

    ns::Weak<WebView> view_;
    WebView::HistoryEntry entry_;
    std::optional<std::size_t> historyIndex_;
    ns::Ref<ns::URLConnection> connection_;
    ScheduledTask task_;
    std::string body_;
};

namespace {

// One factory for the whole process, empty until setEngineFactory; it is read only in setUp, so
// changing it affects only views made afterwards.
WebEngineFactory& engineFactory() {
    static WebEngineFactory factory;
    return factory;
}

// The page's scroll view tells the engine where the page is scrolled to.
class PageScrollView final : public ScrollView {
public:
    PageScrollView(const cg::Rect& frame, ns::Weak<WebEngine> engine) : ScrollView(frame), engine_(std::move(engine)) {}

    // The engine is given the offset the base class kept, which may differ from the argument.
    void setContentOffset(const cg::Point& offset) override {
        ScrollView::setContentOffset(offset);
        if (auto engine = engine_.lock()) engine->scrollTo(contentOffset());
    }

private:
    // Weak, so the scroll view does not keep the engine alive.
    ns::Weak<WebEngine> engine_;
};

// The request as the page loads it: a request without a main-document URL is its own main
// document.
ns::Ref<ns::URLRequest> mainDocumentRequest(const ns::Ref<ns::URLRequest>& request) {
    // A nil request passes through as nil; one that already names its main document comes back
    // unchanged.
    if (!request || request->mainDocumentURL()) return request;
    // A copy, so the caller's request is left as it was.
    auto copy = request->mutableCopy();
    copy->setMainDocumentURL(request->URL());
    return copy;
}

// "about:" pages are built in: they load as empty documents without a fetch.
std::optional<std::string> pageWithoutFetch(const ns::URLRequest& request) {
    // The empty text makes the entry an HTML entry, so start() delivers it on the next turn
    // without a connection.
    if (request.URL() && request.URL()->scheme() == "about") return std::string();
    return std::nullopt;
}

constexpr std::string_view kSelectionScript = "window.getSelection().toString()";

// Strips blanks at both ends and semicolons at the end: "  document.title;\n" becomes
// "document.title".
std::string_view trimmedScript(std::string_view script) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!script.empty() && isBlank(script.front())) script.remove_prefix(1);
    while (!script.empty() && (isBlank(script.back()) || script.back() == ';')) script.remove_suffix(1);
    return script;
}

}  // namespace

WebView::WebView() {
    setUp();
}

WebView::WebView(const cg::Rect& frame) : View(frame) {
    setUp();
}

// The pending load is cancelled first, so it cannot call back; the engine loses its client before
// it is stopped, so nothing from it reaches this view again.
WebView::~WebView() {
    if (load_) load_->cancel();
    if (engine_) {
        engine_->setClient(nullptr);
        engine_->stop();
    }
}

void WebView::setEngineFactory(WebEngineFactory factory) {
    engineFactory() = std::move(factory);
}

void WebView::setUp() {
    // A factory that answers nil leaves the view on the fetcher.
    if (engineFactory()) engine_ = engineFactory()();
    if (engine_) {
        engine_->setClient(this);
        engine_->setViewportSize(bounds().size);
    }
    // The scroll view fills the bounds and follows them; without an engine its weak engine is nil
    // and scrolling tells nobody.
    scrollView_ = ns::make<PageScrollView>(bounds(), ns::Weak<WebEngine>(engine_.get()));
    scrollView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    addSubview(scrollView_);
    // Only engine-backed views get the tap recognizer.
    if (!engine_) return;
    // A finger's tap reaches the page where it lands; a drag scrolls it instead.
    auto tap = ns::make<TapGestureRecognizer>();
    // View and engine are captured weakly, so the recognizer keeps neither alive; the point is
    // taken in the web view's own coordinates.
    tap->addTarget({}, [engine = ns::Weak<WebEngine>(engine_.get()),
                        view = ns::Weak<WebView>(this)](GestureRecognizer& recognizer) {
        auto self = view.lock();
        auto page = engine.lock();
        if (self && page) page->tap(recognizer.locationInView(self.get()));
    });
    scrollView_->addGestureRecognizer(tap);
}

void WebView::setWebViewDelegate(ns::Object* object, WebViewDelegate* role) {
    // A nil object clears the role as well.
    delegate_.set(object, role);
}

void WebView::loadRequest(const ns::Ref<ns::URLRequest>& request) {
    if (!request) return;
    // With an engine, the delegate's consent comes through engineShouldStartLoad; without one,
    // navigate asks.
    if (engine_) return engine_->load(mainDocumentRequest(request));
    navigate({mainDocumentRequest(request), pageWithoutFetch(*request)}, WebViewNavigationType::Other, std::nullopt);
}

void WebView::loadHTMLString(const std::string& html, const ns::Ref<ns::URL>& baseURL) {
    // A nil base URL becomes "about:blank".
    auto url = baseURL ? baseURL : ns::URL::withString("about:blank");
    if (engine_) return engine_->loadHTML(html, url);
    // The HTML text makes this an HTML entry, so no fetch happens; the request only records the
    // address.
    navigate({mainDocumentRequest(ns::URLRequest::withURL(url)), html}, WebViewNavigationType::Other, std::nullopt);
}

void WebView::followLink(const ns::Ref<ns::URLRequest>& request) {
    if (!request) return;
    if (engine_) {
        // The engine takes only a URL, so a request without one does nothing.
        if (request->URL()) engine_->followLink(*request->URL());
        return;
    }
    navigate({mainDocumentRequest(request), pageWithoutFetch(*request)}, WebViewNavigationType::LinkClicked,
             std::nullopt);
}

void WebView::reload() {
    if (engine_) return engine_->reload();
    // With a shown page, its entry is loaded again at its own index, HTML text included, so the
    // history does not grow; otherwise the last requested page, one that never finished, loads as
    // a new page.
    if (current_) {
        navigate(history_[*current_], WebViewNavigationType::Reload, current_);
    } else if (request_) {
        navigate({request_, pageWithoutFetch(*request_)}, WebViewNavigationType::Reload, std::nullopt);
    }
}

void WebView::stopLoading() {
    if (engine_) return engine_->stop();
    // The delegate hears of the end as a cancellation error.
    cancelLoad();
}

void WebView::goBack() {
    if (engine_) return engine_->goBack();
    if (!canGoBack()) return;
    // The target index goes with the load; current_ only moves once that load finishes.
    navigate(history_[*current_ - 1], WebViewNavigationType::BackForward, *current_ - 1);
}

void WebView::goForward() {
    if (engine_) return engine_->goForward();
    if (!canGoForward()) return;
    navigate(history_[*current_ + 1], WebViewNavigationType::BackForward, *current_ + 1);
}

bool WebView::canGoBack() const {
    if (engine_) return engine_->canGoBack();
    // Before the first finished load current_ is empty and both answers are false; with 3 entries
    // and current_ 2, canGoForward checks 3 < 3 and answers false.
    return current_ && *current_ > 0;
}

bool WebView::canGoForward() const {
    if (engine_) return engine_->canGoForward();
    return current_ && *current_ + 1 < history_.size();
}

bool WebView::isLoading() const {
    if (engine_) return engine_->isLoading();
    // True from navigate until the load finishes, fails or is cancelled.
    return static_cast<bool>(load_);
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    // Recorded before it runs, whichever path answers it.
    scripts_.push_back(script);
    return std::string(
        ns::utf8::prefix(engine_ ? engine_->evaluateScript(script) : fetcherAnswer(script), kMaximumScriptResultBytes));
}

void WebView::evaluateJavaScript(const std::string& script, std::function<void(const std::string&)> completion) {
    scripts_.push_back(script);
    // Every completion gets the cut-down result, and an empty completion is simply skipped.
    auto answer = [completion = std::move(completion)](const std::string& text) {
        if (completion) completion(std::string(ns::utf8::prefix(text, kMaximumScriptResultBytes)));
    };
    if (engine_) return engine_->evaluateScript(script, std::move(answer));
    // The fetcher's answer is taken now, so a load finishing before the later turn does not change
    // it.
    runAfter(0, [answer, text = fetcherAnswer(script)] { answer(text); });
}

std::string WebView::fetcherAnswer(const std::string& script) const {
    // An exact match after trimming: "document.title;" answers the title, "document.title + ''"
    // answers empty text.
    if (trimmedScript(script) == "document.title") return title_;
    if (trimmedScript(script) == kSelectionScript) return selectedText_;
    return "";
}

void WebView::copy(const ns::Id&) {
    // Asynchronous: the pasteboard changes on a later turn, and an empty selection leaves it
    // untouched.
    evaluateJavaScript(std::string(kSelectionScript), [](const std::string& selection) {
        if (!selection.empty()) Pasteboard::generalPasteboard()->setString(selection);
    });
}

bool WebView::canPerformAction(std::string_view action, const ns::Id& sender) const {
    // Copy is offered whether or not anything is selected.
    if (action == "copy:") return true;
    return View::canPerformAction(action, sender);
}

void WebView::navigate(HistoryEntry entry, WebViewNavigationType type, std::optional<std::size_t> historyIndex) {
    // The delegate may release the view during its calls, so the view keeps itself alive to the
    // end.
    auto self = ns::retained(this);
    if (auto delegate = delegate_.lock();
        delegate && !delegate->webViewShouldStartLoadWithRequest(*this, entry.request, type))
        return;
    // The previous load, if any, fails as cancelled before the new one starts.
    cancelLoad();
    request_ = entry.request;
    // The load takes the raw pointer but keeps it only weakly.
    auto load = ns::make<WebPageLoad>(this, std::move(entry), historyIndex);
    load_ = load;
    if (auto delegate = delegate_.lock()) delegate->webViewDidStartLoad(*this);
    // The delegate may have started another navigation or stopped this one meanwhile.
    if (load_ == load) load->start();
}

bool WebView::redirectAllowed(WebPageLoad& load, const ns::Ref<ns::URLRequest>& request) {
    // Only the current load's redirects are considered; a stale one is refused.
    if (load_.get() != &load) return false;
    auto self = ns::retained(this);
    // The redirect target becomes its own main document, as mainDocumentRequest makes any new
    // page.
    auto page = request->mutableCopy();
    page->setMainDocumentURL(request->URL());
    if (auto delegate = delegate_.lock();
        delegate && !delegate->webViewShouldStartLoadWithRequest(*this, page, WebViewNavigationType::Other)) {
        // A refusal cancels the whole load, which the delegate hears of as a cancellation.
        cancelLoad();
        return false;
    }
    // The delegate may have started or stopped a navigation while it was asked.
    if (load_.get() != &load) return false;
    request_ = page;
    // request() and the history entry both follow the redirect.
    load.setRequest(page);
    return true;
}

void WebView::cancelLoad() {
    if (!load_) return;
    // load_ is emptied before the delegate hears of it, so isLoading is false and a new navigation
    // from the delegate is not cancelled by this one.
    auto load = std::move(load_);
    load->cancel();
    auto error = ns::makeURLError(ns::URLErrorCancelled, load->entry().request->URL());
    if (auto delegate = delegate_.lock()) delegate->webViewDidFailLoadWithError(*this, error);
}

void WebView::loadDidFinish(WebPageLoad& load, const std::string& html) {
    if (load_.get() != &load) return;
    auto self = ns::retained(this);
    // Moved out before the delegate is told, so isLoading already answers false.
    auto finished = std::move(load_);
    title_ = htmlDocumentTitle(html);
    // Width from setPageContentWidth, else the view's width, and always the view's height: bounds
    // of 320 by 480 give 320 by 480, or 1000 by 480 with a page width of 1000.
    scrollView_->setContentSize({pageContentWidth_.value_or(bounds().size.width), bounds().size.height});
    if (finished->historyIndex()) {
        // Reloads and back/forward moves only move the position; the list stays as it is.
        current_ = finished->historyIndex();
    } else {
        // A new page cuts the forward list.
        if (current_) history_.resize(*current_ + 1);
        // With 4 entries and current_ at 1 the list is cut to 2, the page is appended as a third
        // and current_ becomes 2; the first page ever just becomes entry 0.
        history_.push_back(finished->entry());
        current_ = history_.size() - 1;
    }
    if (auto delegate = delegate_.lock()) delegate->webViewDidFinishLoad(*this);
}

void WebView::loadDidFail(WebPageLoad& load, const ns::Ref<ns::Error>& error) {
    if (load_.get() != &load) return;
    auto self = ns::retained(this);
    // Cleared before the delegate is told, as on finishing.
    load_.reset();
    if (auto delegate = delegate_.lock()) delegate->webViewDidFailLoadWithError(*this, error);
}

void WebView::boundsSizeDidChange(const cg::Size& oldSize) {
    View::boundsSizeDidChange(oldSize);
    // Keeps the engine's viewport the size of the view.
    if (engine_) engine_->setViewportSize(bounds().size);
}

bool WebView::engineShouldStartLoad(const ns::Ref<ns::URLRequest>& request, WebViewNavigationType type) {
    auto self = ns::retained(this);
    auto delegate = delegate_.lock();
    // Without a delegate every navigation goes ahead.
    return !delegate || delegate->webViewShouldStartLoadWithRequest(*this, request, type);
}

void WebView::engineDidStartLoad(const ns::Ref<ns::URLRequest>& request) {
    auto self = ns::retained(this);
    // request() follows the navigations the engine starts on its own.
    request_ = request;
    if (auto delegate = delegate_.lock()) delegate->webViewDidStartLoad(*this);
}

void WebView::engineDidFinishLoad() {
    auto self = ns::retained(this);
    if (auto delegate = delegate_.lock()) delegate->webViewDidFinishLoad(*this);
}

void WebView::engineDidFailLoad(const ns::Ref<ns::Error>& error) {
    auto self = ns::retained(this);
    if (auto delegate = delegate_.lock()) delegate->webViewDidFailLoadWithError(*this, error);
}

// The picture lies in the scroll view, as a page does: a background given to the scroll view shows
// only where the page draws nothing, and never hides the page.
void WebView::engineDidDraw(const ns::Ref<cg::Image>& snapshot, const cg::Size& contentSize) {
    // The picture is the scroll view layer's contents, so it scrolls with it.
    scrollView_->layer()->setContents(snapshot);
    // Redraws at an unchanged size leave the content size alone.
    if (contentSize.width != scrollView_->contentSize().width ||
        contentSize.height != scrollView_->contentSize().height) {
        scrollView_->setContentSize(contentSize);
    }
}

}  // namespace ui
