#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/View.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) { (void)willDecelerate; }
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

// A view whose bounds origin (the content offset) moves over a larger content. It scrolls
// under a pan of its own; tests can also drive it directly: set offsets, begin and end a drag,
// end a deceleration, and the delegate hears what it would hear from a finger.
class ScrollView : public View {
    NS_OBJECT_NAMED(ScrollView, "UIScrollView", View)
public:
    static constexpr double kAnimationDuration = 0.3;

    ScrollView();
    explicit ScrollView(const cg::Rect& frame);
    ~ScrollView() override;

    cg::Size contentSize() const { return contentSize_; }
    virtual void setContentSize(const cg::Size& size);
    cg::Point contentOffset() const { return bounds().origin; }
    virtual void setContentOffset(const cg::Point& offset);
    // Animated: the offset is set at once and the scrolling animation ends on the clock.
    void setContentOffset(const cg::Point& offset, bool animated);
    cg::EdgeInsets contentInset() const { return contentInset_; }
    // A scroll view at rest that shows more above its content than a smaller new top inset
    // allows moves down to the new top, as the platform's does.
    virtual void setContentInset(const cg::EdgeInsets& insets);
    // The share of the top inset that a navigation stack gives for the bars over the view;
    // changing it moves the top inset by the difference, and a view resting at its top stays there.
    double automaticTopInset() const { return automaticTopInset_; }
    void setAutomaticTopInset(double top);
    cg::EdgeInsets scrollIndicatorInsets() const { return scrollIndicatorInsets_; }
    void setScrollIndicatorInsets(const cg::EdgeInsets& insets) { scrollIndicatorInsets_ = insets; }
    // The offsets the content may rest at, insets included.
    cg::Point minimumContentOffset() const;
    cg::Point maximumContentOffset() const;
    // Scrolls as little as possible to show the rectangle (content coordinates).
    void scrollRectToVisible(const cg::Rect& rect, bool animated);

    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool value) { alwaysBounceVertical_ = value; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool value) { alwaysBounceHorizontal_ = value; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool value) { scrollsToTop_ = value; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool value) { showsVertical_ = value; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool value) { showsHorizontal_ = value; }
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool value) { delaysContentTouches_ = value; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool value) { canCancelContentTouches_ = value; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }
    // The scale the content is shown at and the largest a pinch may reach; the page inside a web
    // view sets both itself, so neither limits the other.
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale) { zoomScale_ = scale; }
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }
    // Whether a drag that starts on a control in the content scrolls (cancelling the control).
    virtual bool touchesShouldCancelInContentView(View& view) const;

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        setScrollDelegate(delegate.get(), static_cast<ScrollViewDelegate*>(delegate.get()));
    }
    ns::Id delegate() const { return scrollDelegate_.object(); }
    const ns::Ref<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // Driving a drag without touches.
    void beginDragging();
    void dragToContentOffset(const cg::Point& offset);
    void endDragging(bool willDecelerate);
    void endDecelerating();
    // The status-bar tap.
    void scrollToTop();

protected:
    // Roles set through the typed setters of subclasses.
    void setScrollDelegate(ns::Object* object, ScrollViewDelegate* role);
    ns::WeakProtocol<ScrollViewDelegate>& scrollDelegate() { return scrollDelegate_; }

private:
    void handlePan(GestureRecognizer& recognizer);
    cg::Point clamped(const cg::Point& offset) const;

    cg::Size contentSize_;
    cg::EdgeInsets contentInset_;
    cg::EdgeInsets scrollIndicatorInsets_;
    double automaticTopInset_ = 0;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool scrollEnabled_ = true;
    bool scrollsToTop_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool delaysContentTouches_ = true;
    bool canCancelContentTouches_ = true;
    double decelerationRate_ = 0.998;
    double zoomScale_ = 1;
    double maximumZoomScale_ = 1;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    cg::Point panStart_;
    ns::WeakProtocol<ScrollViewDelegate> scrollDelegate_;
    ns::Ref<PanGestureRecognizer> pan_;
    ScheduledTask animationEnd_;
    ScheduledTask decelerationEnd_;
};

}  // namespace ui
