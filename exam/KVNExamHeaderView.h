#pragma once

// The top of a question page: the title bar and, under it, the stem as a web page (text,
// passage or listening audio). The page number and count are set before the page, whose
// setting loads its stem unless the web view has it already: a page made ahead of the learner
// shows its stem at once when turned to, and a stem that failed loads again. A page made beside
// the shown one holds its stem back until released: the web engine loads one page after another
// much sooner than several side by side, so the shown page's stem loads first and alone.

#include <cstdint>
#include <functional>
#include <string>

#include "exam/KVNExamTitleView.h"
#include "platform/ns/Dictionary.h"
#include "platform/ui/WebView.h"

class KVNExamHeaderView : public ui::View, private ui::WebViewDelegate {
    NS_OBJECT(KVNExamHeaderView, ui::View)
public:
    // Run in the page the user leaves, so that its audio does not play on under the next page;
    // a paused element carries the mark, one already paused loses it.
    static constexpr const char* kPauseAudioScript =
        "var audios = document.getElementsByTagName('audio') || [];for (var i = 0; i < audios.length; i++) {    var "
        "audio = audios[i];    if (!audio.paused) {        audio.pause();        audio.setAttribute('pelonta-paused', "
        "'pelonta-paused');    }    else {        audio.removeAttribute('pelonta-paused');    }}";
    static constexpr double kStemTimeout = 15;

    explicit KVNExamHeaderView(const cg::Rect& frame);

    const ns::Ref<ns::Dictionary>& data() const { return data_; }
    // Shows the page's title and index and loads its stem.
    void setData(ns::Ref<ns::Dictionary> data);
    std::uint64_t currentIndex() const { return currentIndex_; }
    void setCurrentIndex(std::uint64_t index) { currentIndex_ = index; }
    std::uint64_t totalNumber() const { return totalNumber_; }
    void setTotalNumber(std::uint64_t total) { totalNumber_ = total; }
    const ns::Ref<KVNExamTitleView>& titleView() const { return titleView_; }
    const ns::Ref<ui::WebView>& webView() const { return webView_; }

    // Pauses the audio playing in the stem page, when a page was loaded.
    void p_pauseWebMusic();

    // From now on the stem a page setting asks for waits for releaseStem().
    void holdStem() { stemHeld_ = true; }
    // Loads the stem held back, if any, and loads later ones at once.
    void releaseStem();
    // Runs `ended` once the stem being loaded has loaded or failed, at once when none is loading.
    void whenStemLoadEnds(std::function<void()> ended);

private:
    void loadStem(const ns::Ref<ns::URL>& url);
    void stemLoadEnded();
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, const ns::Ref<ns::Error>& error) override;

    ns::Ref<ns::Dictionary> data_;
    std::uint64_t currentIndex_ = 0;
    std::uint64_t totalNumber_ = 0;
    ns::Ref<KVNExamTitleView> titleView_;
    ns::Ref<ui::WebView> webView_;
    // The stem the web view shows or loads; empty after a failure.
    std::string stem_;
    bool stemLoading_ = false;
    bool stemHeld_ = false;
    ns::Ref<ns::URL> heldStem_;
    std::function<void()> stemLoadEnded_;
};
