#pragma once

// The browser's page-load bar: a strip in the skin's fill colour that runs to the end and fades
// out when a page is done, and vanishes at once when a load fails. Neither restores the alpha;
// the browser does at every load start.

#include <functional>

#include "navigation/LZAnimatedProgressView.h"

class LZWebViewProgressView final : public LZAnimatedProgressView {
    NS_OBJECT(LZWebViewProgressView, LZAnimatedProgressView)
public:
    static constexpr double kCompletionSecondsPerUnit = 0.18;
    static constexpr double kFadeOutDuration = 0.25;

    explicit LZWebViewProgressView(const cg::Rect& frame = {});

    // Runs from the stored progress to 1.0, fades out, then resets. The handler is kept for
    // callers that pass one; it is never called.
    void completeAnimatedWithCompletionHandler(const std::function<void()>& handler);
    void stopLoading();

private:
    void fadeOut(double duration);
};
