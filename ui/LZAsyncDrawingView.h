#pragma once

// A view that renders its layer's contents into a bitmap, on the main thread or on a background
// queue, and installs the bitmap on the main thread. Every redraw request advances a generation
// counter; a drawing whose generation is no longer current installs nothing, so a late result
// never overwrites a newer one.

#include <atomic>
#include <cstdint>

#include "platform/dispatch/Queue.h"
#include "platform/net/OperationQueue.h"
#include "platform/ui/View.h"

class LZAsyncDrawingView : public ui::View {
    NS_OBJECT(LZAsyncDrawingView, ui::View)
public:
    // The counter runs from 0 to this value minus one, then wraps.
    static constexpr std::uint64_t kDrawingCountLimit = 10000;

    LZAsyncDrawingView();
    explicit LZAsyncDrawingView(const cg::Rect& frame);

    // The class-wide switch: while on, every drawing of every instance is synchronous.
    static void setDisablesAsyncDrawingGlobally(bool disables);
    static bool asyncDrawingDisabledGlobally();

    // 0: asynchronous only while contentsChangedAfterLastAsyncDrawing; 1: always synchronous;
    // 2: always asynchronous; anything else: synchronous.
    std::int64_t drawingPolicy() const { return drawingPolicy_; }
    void setDrawingPolicy(std::int64_t policy) { drawingPolicy_ = policy; }
    std::uint64_t drawingCount() const { return drawingCount_.load(); }
    bool contentsChangedAfterLastAsyncDrawing() const { return contentsChanged_; }
    void setContentsChangedAfterLastAsyncDrawing(bool changed) { contentsChanged_ = changed; }
    bool reserveContentsBeforeNextDrawingComplete() const { return reserveContents_; }
    void setReserveContentsBeforeNextDrawingComplete(bool reserve) { reserveContents_ = reserve; }
    double fadeDuration() const { return fadeDuration_; }
    void setFadeDuration(double seconds) { fadeDuration_ = seconds; }
    const ns::Ref<ns::OperationQueue>& drawQueue() const { return drawQueue_; }
    void setDrawQueue(ns::Ref<ns::OperationQueue> queue) { drawQueue_ = std::move(queue); }
    std::int64_t dispatchPriority() const { return dispatchPriority_; }
    void setDispatchPriority(std::int64_t priority) { dispatchPriority_ = priority; }

    void setNeedsDisplay() override;
    void setNeedsDisplayInRect(const cg::Rect& rect) override;
    // Makes a running drawing stale, so that it stops at its next check.
    void interruptDrawingWhenPossible();
    // Runs the drawing cycle now.
    void redraw();
    bool drawsAsynchronously() const;

    bool respondsToDisplayLayer() const override { return true; }
    void displayLayer(ca::Layer& layer) override;

    // The global queue of dispatchPriority (the platform's numbers: 2 high, 0 default, -2 low,
    // below that background).
    ns::Ref<dispatch::Queue> dispatchDrawQueue() const;
    // A bitmap for the current bounds at the layer's contents scale, at least one pixel each way.
    ns::Ref<cg::Context> newCGContext() const;

    // Hooks for subclasses. The drawing hooks may run on a background queue: they must read only
    // the user info, which currentDrawingUserInfo takes on the main thread as a drawing starts.
    virtual bool drawInRect(const cg::Rect& rect, cg::Context& context, bool asynchronously, const ns::Id& userInfo);
    virtual bool drawInRect(const cg::Rect& rect, cg::Context& context, bool asynchronously);
    virtual ns::Id currentDrawingUserInfo();
    virtual void drawingWillStartAsynchronously(bool asynchronously);
    // Always called on the main thread.
    virtual void drawingDidFinishAsynchronously(bool asynchronously, bool success);
    virtual bool drawingShouldStartAsynchronously(bool asynchronously);

private:
    // What the drawing reads of the view, taken on the main thread when it starts.
    struct Frame {
        cg::Rect bounds;
        double scale = 1;
        bool opaque = false;
        bool clears = true;
        ns::Ref<ui::Color> background;
    };
    Frame currentFrame() const;
    static ns::Ref<cg::Context> newContext(const Frame& frame);
    std::uint64_t increaseDrawingCount();
    // The drawing itself: the bitmap, or empty when it went stale or the hook failed.
    ns::Ref<cg::Image> draw(const Frame& frame, std::uint64_t generation, const ns::Id& userInfo, bool asynchronously);
    // On the main thread: installs the image while the generation is current.
    void finish(const ns::Ref<cg::Image>& image, std::uint64_t generation, bool asynchronously);
    void commonInit();

    std::int64_t drawingPolicy_ = 0;
    std::atomic<std::uint64_t> drawingCount_{0};
    bool contentsChanged_ = false;
    bool reserveContents_ = false;
    double fadeDuration_ = 0;
    ns::Ref<ns::OperationQueue> drawQueue_;
    std::int64_t dispatchPriority_ = 0;
};
