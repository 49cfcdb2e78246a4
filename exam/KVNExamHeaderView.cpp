/*
 * Shows a question page's title bar and loads its stem into a web view from the page dictionary.
 * setData fills the title and picks the stem address, which goes to loadStem at once, waits in
 * heldStem_ while holdStem() is in force, or is skipped when stem_ already names it. The web
 * view's finish and fail callbacks clear stemLoading_ and run the one callback left by
 * whenStemLoadEnds.
 */
#include "exam/KVNExamHeaderView.h"

#include <utility>

#include "exam/KVNQuestionRecords.h"
#include "foundation/DictionaryTypeCast.h"
#include "ui/ViewSizes.h"

namespace {

// Only a web address: the stem address comes from the service, and any other scheme (a file,
// a script) has no business in a question page.
ns::Ref<ns::URL> stemURL(const std::optional<std::string>& text) {
    // Gives nothing for a missing address, one that does not parse, or any scheme other than http
    // or https.
    if (!text) return nullptr;
    const ns::Ref<ns::URL> url = ns::URL::withString(*text);
    if (!url || (url->scheme() != "http" && url->scheme() != "https")) return nullptr;
    return url;
}

}  // namespace

KVNExamHeaderView::KVNExamHeaderView(const cg::Rect& frame) : ui::View(frame) {
    const cg::Rect bounds = this->bounds();
    titleView_ = ns::make<KVNExamTitleView>(cg::Rect{bounds.origin, {bounds.size.width, KVNExamTitleView::kHeight}});
    addSubview(titleView_);
    webView_ = ns::make<ui::WebView>(cg::Rect{{bounds.origin.x, bottom(*titleView_)},
                                              {bounds.size.width, bounds.size.height - KVNExamTitleView::kHeight}});
    webView_->scrollView()->setBounces(false);
    webView_->setWebViewDelegate(this, this);
    addSubview(webView_);
}

void KVNExamHeaderView::setData(ns::Ref<ns::Dictionary> data) {
    data_ = std::move(data);
    // Reads the index and count set beforehand, shown one-based: index 0 of 20 gives "1/20".
    titleView_->setIndexTitle(std::to_string(currentIndex_ + 1) + "/" + std::to_string(totalNumber_));
    titleView_->setTitle(lz_stringForKey(lz_dictForKey(data_, KVNQuestionContentKey), KVNContentTitleKey));
    const ns::Ref<ns::URL> url = stemURL(lz_stringForKey(data_, KVNQuestionURLKey));
    // The same address as the one shown or loading is not loaded again; a failed load has emptied
    // stem_, so the same address loads anew.
    if (!url || url->absoluteString() == stem_) return;
    if (stemHeld_) {
        // Only the latest held address is kept, so an earlier one that was never released is
        // dropped.
        heldStem_ = url;
        return;
    }
    loadStem(url);
}

void KVNExamHeaderView::releaseStem() {
    stemHeld_ = false;
    // The hold is lifted before loading, so stems set from now on load at once.
    if (const ns::Ref<ns::URL> url = std::exchange(heldStem_, nullptr)) loadStem(url);
}

void KVNExamHeaderView::whenStemLoadEnds(std::function<void()> ended) {
    if (stemLoading_) {
        // Only one callback waits, and a later call replaces an earlier one that has not run.
        stemLoadEnded_ = std::move(ended);
    } else if (ended) {
        ended();
    }
}

void KVNExamHeaderView::loadStem(const ns::Ref<ns::URL>& url) {
    webView_->loadRequest(
        ns::make<ns::URLRequest>(url, ns::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kStemTimeout));
    // After the request: the load it replaces reports its end from inside it.
    stem_ = url->absoluteString();
    stemLoading_ = true;
}

void KVNExamHeaderView::stemLoadEnded() {
    stemLoading_ = false;
    // Cleared before it runs, so the callback may register another without losing it.
    if (auto ended = std::exchange(stemLoadEnded_, nullptr)) ended();
}

void KVNExamHeaderView::webViewDidFinishLoad(ui::WebView&) {
    stemLoadEnded();
}

void KVNExamHeaderView::webViewDidFailLoadWithError(ui::WebView&, const ns::Ref<ns::Error>&) {
    // Forgets the failed address so that setData with the same page retries it.
    stem_.clear();
    stemLoadEnded();
}

void KVNExamHeaderView::p_pauseWebMusic() {
    if (webView_->request() && webView_->request()->URL()) webView_->evaluateJavaScript(kPauseAudioScript, nullptr);
}
