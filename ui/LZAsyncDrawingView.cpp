/*
 * Renders a view's layer contents into a bitmap and installs it on the main thread, drawing either
 * inline or on a background queue. displayLayer advances the atomic drawing counter and captures
 * that generation along with a Frame snapshot and the subclass's user info. draw renders into a
 * new bitmap context and checks the counter before and after the subclass hook. finish installs
 * the image only while the generation still matches, then may fade it in. setNeedsDisplay and
 * interruptDrawingWhenPossible also advance the counter, so any drawing still in flight becomes
 * stale.
 */
#include "ui/LZAsyncDrawingView.h"

#include <algorithm>

#include "platform/ca/Animation.h"
#include "platform/ca/Transaction.h"
#include "platform/cg/GraphicsContext.h"
#include "platform/dispatch/Thread.h"
#include "platform/ns/DeviceProfile.h"

namespace {

std::atomic<bool>& asyncDrawingDisabled() {
    // One flag for every instance, read at the start of each displayLayer.
    static std::atomic<bool> disabled{false};
    return disabled;
}

}  // namespace

LZAsyncDrawingView::LZAsyncDrawingView() {
    commonInit();
}

LZAsyncDrawingView::LZAsyncDrawingView(const cg::Rect& frame) : ui::View(frame) {
    commonInit();
}

void LZAsyncDrawingView::commonInit() {
    setOpaque(false);
    // newContext reads this scale through currentFrame, so bitmaps are sized in device pixels.
    layer()->setContentsScale(ns::DeviceProfile::current().scale);
}

void LZAsyncDrawingView::setDisablesAsyncDrawingGlobally(bool disables) {
    asyncDrawingDisabled() = disables;
}
bool LZAsyncDrawingView::asyncDrawingDisabledGlobally() {
    return asyncDrawingDisabled();
}

std::uint64_t LZAsyncDrawingView::increaseDrawingCount() {
    // Only the main thread writes the counter; drawing threads only compare against it.
    const std::uint64_t next = (drawingCount_.load() + 1) % kDrawingCountLimit;
    drawingCount_.store(next);
    return next;
}

void LZAsyncDrawingView::setNeedsDisplay() {
    // The counter advances before redisplay is scheduled, so a drawing that is still running turns
    // stale and its result is dropped.
    increaseDrawingCount();
    ui::View::setNeedsDisplay();
}

void LZAsyncDrawingView::setNeedsDisplayInRect(const cg::Rect& rect) {
    increaseDrawingCount();
    ui::View::setNeedsDisplayInRect(rect);
}

void LZAsyncDrawingView::interruptDrawingWhenPossible() {
    increaseDrawingCount();
}

void LZAsyncDrawingView::redraw() {
    displayLayer(*layer());
}

bool LZAsyncDrawingView::drawsAsynchronously() const {
    switch (drawingPolicy_) {
        // Policy 0 draws asynchronously only while contents are flagged as changed. finish clears
        // that flag after installing, so the next drawing is synchronous unless the flag is set
        // again.
        case 0: return contentsChanged_;
        case 2: return true;
        default: return false;
    }
}

ns::Ref<dispatch::Queue> LZAsyncDrawingView::dispatchDrawQueue() const {
    dispatch::Priority priority = dispatch::Priority::Default;
    // Only exactly 2 and -2 map to high and low. Values 1 and -1 stay at default, and anything
    // below -2 is background.
    if (dispatchPriority_ == 2) {
        priority = dispatch::Priority::High;
    } else if (dispatchPriority_ == -2) {
        priority = dispatch::Priority::Low;
    } else if (dispatchPriority_ < -2) {
        priority = dispatch::Priority::Background;
    }
    return dispatch::globalQueue(priority);
}

LZAsyncDrawingView::Frame LZAsyncDrawingView::currentFrame() const {
    return Frame{bounds(), layer()->contentsScale(), isOpaque(), clearsContextBeforeDrawing(), backgroundColor()};
}

ns::Ref<cg::Context> LZAsyncDrawingView::newContext(const Frame& frame) {
    // Pixel size is points times scale, truncated, with a floor of 1: bounds of 0x40 at scale 2
    // give a 1x80 bitmap.
    const int width = static_cast<int>(std::max(1.0, frame.bounds.size.width * frame.scale));
    const int height = static_cast<int>(std::max(1.0, frame.bounds.size.height * frame.scale));
    return cg::Context::createBitmap(width, height, frame.opaque);
}

ns::Ref<cg::Context> LZAsyncDrawingView::newCGContext() const {
    return newContext(currentFrame());
}

void LZAsyncDrawingView::displayLayer(ca::Layer&) {
    const bool asynchronously = drawsAsynchronously() && !asyncDrawingDisabledGlobally();
    // The generation is taken after the counter advances, so this drawing becomes the current one
    // and any earlier drawing becomes stale.
    const std::uint64_t generation = increaseDrawingCount();
    // User info and the Frame are read here, before any hop to another queue, so the drawing works
    // from a snapshot and not from live view state.
    ns::Id userInfo = currentDrawingUserInfo();
    drawingWillStartAsynchronously(asynchronously);
    Frame frame = currentFrame();
    // The retained reference keeps the view alive until the queued drawing and its finishing step
    // have run.
    ns::Ref<LZAsyncDrawingView> self = ns::retained(this);
    if (asynchronously) {
        // Unless the caller asked to keep them, the old contents are cleared at once, and the
        // layer shows nothing until the new bitmap arrives.
        if (!reserveContents_) layer()->setContents({});
        // The view is released on the main thread, where the finishing step runs.
        auto work = [self, frame = std::move(frame), generation, userInfo = std::move(userInfo)]() mutable {
            ns::Ref<cg::Image> image = self->draw(frame, generation, userInfo, true);
            dispatch::async(dispatch::mainQueue(), [self = std::move(self), image = std::move(image), generation] {
                self->finish(image, generation, true);
            });
        };
        // A configured operation queue takes precedence over the global queue chosen by priority.
        if (drawQueue_) {
            drawQueue_->addOperationWithBlock(std::move(work));
        } else {
            dispatch::async(dispatchDrawQueue(), std::move(work));
        }
        return;
    }
    auto work = [self, frame = std::move(frame), generation, userInfo = std::move(userInfo)] {
        self->finish(self->draw(frame, generation, userInfo, false), generation, false);
    };
    // Synchronous drawing runs inline on the main thread. From any other thread it is posted to
    // the main queue, so draw and finish both run there.
    if (ns::Thread::isMainThread()) {
        work();
    } else {
        dispatch::async(dispatch::mainQueue(), std::move(work));
    }
}

ns::Ref<cg::Image> LZAsyncDrawingView::draw(const Frame& frame, std::uint64_t generation, const ns::Id& userInfo,
                                            bool asynchronously) {
    // Returns before allocating a context if a newer request arrived after displayLayer.
    if (drawingCount_.load() != generation) return {};
    ns::Ref<cg::Context> context = newContext(frame);
    if (!context) return {};
    cg::pushContext(context);
    context->scaleCTM(frame.scale, frame.scale);
    if (frame.clears) context->clearRect(frame.bounds);
    context->saveGState();
    // Drawing coordinates start at the top left, as in the view.
    context->translateCTM(0, frame.bounds.size.height);
    context->scaleCTM(1, -1);
    ns::Ref<cg::Image> image;
    // Checked again after setup, so a drawing interrupted in the meantime skips the hook. Both
    // branches restore the saved state before popping the context.
    if (drawingCount_.load() == generation) {
        if (frame.background && frame.background->alpha() > 0) {
            context->setFillColor(frame.background->cgColor());
            context->fillRect(frame.bounds);
        }
        const bool drawn = drawInRect(frame.bounds, *context, asynchronously, userInfo);
        context->restoreGState();
        // A drawing that went stale during the hook, or whose hook returned false, yields no
        // image.
        if (drawn && drawingCount_.load() == generation) image = context->makeImage();
    } else {
        context->restoreGState();
    }
    cg::popContext();
    return image;
}

void LZAsyncDrawingView::finish(const ns::Ref<cg::Image>& image, std::uint64_t generation, bool asynchronously) {
    // Stale or empty results still report completion with success false, so every started drawing
    // is matched by a finish callback.
    if (!image || drawingCount_.load() != generation) {
        drawingDidFinishAsynchronously(asynchronously, false);
        return;
    }
    layer()->setContents(image);
    // Clearing contentsChanged_ returns policy 0 to synchronous drawing. Clearing reserveContents_
    // lets the next asynchronous drawing blank the layer first.
    contentsChanged_ = false;
    reserveContents_ = false;
    drawingDidFinishAsynchronously(asynchronously, true);
    if (asynchronously && fadeDuration_ > 0.0001) {
        // Opacity is set to 1 with actions disabled, so the model value is final and only the
        // explicit 0-to-1 animation is visible. Durations of 0.0001 s or less count as no fade.
        ca::Transaction::begin();
        ca::Transaction::setDisableActions(true);
        layer()->setOpacity(1);
        ca::Transaction::commit();
        auto fade = ca::BasicAnimation::withKeyPath("opacity");
        fade->fromValue = 0.0;
        fade->toValue = 1.0;
        fade->setDuration(fadeDuration_);
        layer()->addAnimation(fade, "opacity");
    }
}

bool LZAsyncDrawingView::drawInRect(const cg::Rect& rect, cg::Context& context, bool asynchronously, const ns::Id&) {
    // The default drops the user info and forwards to the three-argument hook, so a subclass may
    // override either hook.
    return drawInRect(rect, context, asynchronously);
}

bool LZAsyncDrawingView::drawInRect(const cg::Rect&, cg::Context&, bool) {
    // The default draws nothing but reports success, so the installed image holds only the
    // background fill.
    return true;
}
ns::Id LZAsyncDrawingView::currentDrawingUserInfo() {
    return {};
}
void LZAsyncDrawingView::drawingWillStartAsynchronously(bool) {}
void LZAsyncDrawingView::drawingDidFinishAsynchronously(bool, bool) {}
bool LZAsyncDrawingView::drawingShouldStartAsynchronously(bool) {
    return true;
}
