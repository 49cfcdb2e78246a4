/*
 * Sets up a flat, borderless progress bar in the skin's fill colour and runs its end of a load.
 * Completion animates the distance left at a fixed rate, then fades the bar and resets it, while a
 * stop fades it at once; each later step holds the bar weakly and runs only when its animation
 * finished.
 */
#include "navigation/LZWebViewProgressView.h"

#include "ui/ColorSkin.h"

LZWebViewProgressView::LZWebViewProgressView(const cg::Rect& frame) : LZAnimatedProgressView(frame) {
    setAlpha(1.0);
    setBorderWidth(0);
    setContainerColor(ui::Color::clearColor());
    setCornerRadius(0);
    setProgressColor(skinColorForKey("WebViewProgressBarFillColor"));
}

void LZWebViewProgressView::completeAnimatedWithCompletionHandler(const std::function<void()>&) {
    ns::Weak<LZWebViewProgressView> weak(this);
    // The duration scales with the distance left: from 0.5 it takes 0.5 × 0.18 = 0.09 s, and from
    // 1.0 it takes none.
    setProgressWithAnimationDuration(1.0, (1.0 - progress()) * kCompletionSecondsPerUnit, [weak](bool finished) {
        auto bar = weak.lock();
        if (bar && finished) bar->fadeOut(kFadeOutDuration);
    });
}

void LZWebViewProgressView::stopLoading() {
    fadeOut(0);
}

void LZWebViewProgressView::fadeOut(double duration) {
    ns::Weak<LZWebViewProgressView> weak(this);
    animateBar(
        duration, [this] { setAlpha(0); },
        [weak](bool finished) {
            // The progress resets only after a finished fade, so an interrupted fade leaves the
            // progress where it was.
            if (auto bar = weak.lock(); bar && finished) bar->resetProgress();
        });
}
