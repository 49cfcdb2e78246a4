#pragma once

// A process-wide overlay window that shows one content view as a popover: anchored below or
// above a view or a rectangle, faded in and out, and dismissed by a tap anywhere outside the
// content. It sits above the status bar and covers the application window with a transparent
// background control that takes that tap.

#include <cstdint>

#include "platform/ns/WeakProtocol.h"
#include "platform/ui/Window.h"
#include "ui/RVPopoverBackgroundView.h"
#include "ui/RVPopoverWindowDelegate.h"

class RVPopoverWindow final : public ui::Window {
    NS_OBJECT(RVPopoverWindow, ui::Window)
public:
    static constexpr double presentFadeDuration = 0.2;
    static constexpr double dismissFadeDuration = 0.3;
    static constexpr ui::WindowLevel kLevel = ui::WindowLevelStatusBar + 10;

    // Made on first use with the key window's frame, hidden.
    static ns::Ref<RVPopoverWindow> sharedWindow();

    explicit RVPopoverWindow(const cg::Rect& frame);

    void setFrame(const cg::Rect& frame) override;

    // The frame of a popover of the size hanging from the base rectangle: centred on it or aligned
    // with the edge that leaves more room, below it or above it, whichever side of the
    // application window has more room. Not clipped.
    cg::Rect popoverRectOfSize(const cg::Size& size, const cg::Rect& baseRect) const;

    void presentContentView(const ns::Ref<ui::View>& view, const cg::Rect& rect, const ns::Id& userInfo,
                            const ns::Ref<ns::Object>& dismissDelegate);
    void presentContentView(const ns::Ref<ui::View>& view, const cg::Rect& rect) {
        presentContentView(view, rect, {}, {});
    }
    // The rectangle is in the coordinates of `inView`.
    void presentContentView(const ns::Ref<ui::View>& view, const cg::Rect& fromRect, const ns::Ref<ui::View>& inView,
                            const ns::Id& userInfo, const ns::Ref<ns::Object>& dismissDelegate);
    void presentContentView(const ns::Ref<ui::View>& view, const cg::Rect& fromRect, const ns::Ref<ui::View>& inView) {
        presentContentView(view, fromRect, inView, {}, {});
    }
    // Anchored on the view's frame in its superview.
    void presentContentView(const ns::Ref<ui::View>& view, const ns::Ref<ui::View>& fromView, const ns::Id& userInfo,
                            const ns::Ref<ns::Object>& dismissDelegate);
    void presentContentView(const ns::Ref<ui::View>& view, const ns::Ref<ui::View>& fromView) {
        presentContentView(view, fromView, {}, {});
    }

    void updateContentViewToSize(const cg::Size& size, bool animated);
    void updateContentViewToSize(const cg::Size& size, double animationDuration);
    virtual void willUpdateSizeOfContentView() {}
    virtual void didUpdateSizeOfContentView() {}

    // Only while the window shows: tells the dismiss delegate and fades the content out.
    void dismiss();
    void didDismiss();
    void backgroundViewPressed(const ns::Id& sender);

    // The screen reader's escape gesture.
    bool accessibilityPerformEscape();
    void touchesEnded(const ui::TouchSet& touches, ui::Event* event) override;

    const ns::Ref<ui::View>& contentView() const { return contentView_; }
    const ns::Ref<RVPopoverBackgroundView>& backgroundView() const { return backgroundView_; }
    const ns::Id& userInfo() const { return userInfo_; }
    const cg::Rect& anchorRect() const { return anchorRect_; }
    void setAnchorRect(const cg::Rect& rect) { anchorRect_ = rect; }
    ns::Id delegate() const { return delegate_.object(); }
    void setDelegate(const ns::Ref<ns::Object>& delegate);
    ns::Id dismissDelegate() const { return dismissDelegate_.object(); }
    void setDismissDelegate(const ns::Ref<ns::Object>& delegate);

private:
    // What one popover's fade-out ends.
    struct Dismissal {
        std::uint64_t presentation = 0;
        ns::Ref<ui::View> contentView;
        ns::Id userInfo;
        ns::WeakProtocol<RVPopoverWindowDismissDelegate> delegate;
    };
    void finishDismissal(const Dismissal& dismissal);
    void presentContentViewInRect(const cg::Rect& rect);
    void keep(const ns::Ref<ui::View>& view, const ns::Id& userInfo, const ns::Ref<ns::Object>& dismissDelegate);
    ns::Ref<ui::Window> applicationWindow() const;
    void sendBackgroundTouchDown();

    ns::Ref<RVPopoverBackgroundView> backgroundView_;
    ns::Ref<ui::View> contentView_;
    ns::Id userInfo_;
    ns::WeakProtocol<RVPopoverWindowDelegate> delegate_;
    ns::WeakProtocol<RVPopoverWindowDismissDelegate> dismissDelegate_;
    cg::Rect anchorRect_;
    // Counts the popovers presented, so that a fade-out knows whether its popover is still shown.
    std::uint64_t presentation_ = 0;
};
