#pragma once

// The overlay through which a screen shows that work runs and how it ended: a box (the HUD view)
// laid over a view, faded in when shown, faded out after a chosen delay when hidden, then removed
// with a block run. An invisible button inside the overlay takes the touches that fall into a
// chosen part of the covered view. A shown HUD is kept alive by the view it covers.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Scheduler.h"
#include "ui/LZProgressHUDView.h"

// Which frame the touch button gets.
enum LZProgressHUDCoverOption : int {
    LZProgressHUDCoverOptionAll = 0,
    LZProgressHUDCoverOptionNone = 1,
    LZProgressHUDCoverOptionHUDView = 2,
    LZProgressHUDCoverOptionCustom = 3,
};

class LZProgressHUD : public ui::View {
    NS_OBJECT(LZProgressHUD, ui::View)
public:
    using HideBlock = std::function<void(const ns::Ref<LZProgressHUD>& hud)>;
    static constexpr double kFadeDuration = 0.4;

    // Covers the view's bounds, invisible (alpha 0) until shown, laid out once.
    explicit LZProgressHUD(const ns::Ref<ui::View>& view);
    // Without a target view.
    explicit LZProgressHUD(const cg::Rect& frame);

    // A new HUD over the view, shown at once; the view keeps it.
    static ns::Ref<LZProgressHUD> showHUDAddedTo(const ns::Ref<ui::View>& view, bool animated);
    // Hides the HUD added last to the view; NO when there is none.
    static bool hideHUDForView(const ns::Ref<ui::View>& view, bool animated);
    static double standardHideDelay() { return 1.5; }

    // Calls off a hide still waiting for its delay or fading out.
    void show(bool animated);
    void hide(bool animated) { hide(animated, 0); }
    // Ignored while hidden or hiding.
    void hide(bool animated, double delay);

    std::optional<std::string> text() const { return HUDView_->textLabel()->text(); }
    // Resizes the box to the text, undoing earlier width and height settings. A long text shows
    // its start only (shownText).
    void setText(std::optional<std::string> text);
    ns::Ref<ui::Image> image() const { return HUDView_->imageView()->image(); }
    // Nil brings the activity indicator back.
    void setImage(ns::Ref<ui::Image> image);
    double fontSize() const;
    // Makes the text the bold system font of the size.
    void setFontSize(double size);
    bool useLargeProgressIndicator() const { return HUDView_->useLargeProgressIndicator(); }
    void setUseLargeProgressIndicator(bool large) { HUDView_->setUseLargeProgressIndicator(large); }
    double viewWidth() const { return HUDView_->bounds().size.width; }
    void setViewWidth(double width);
    double viewHeight() const { return HUDView_->bounds().size.height; }
    void setViewHeight(double height);

    ns::Ref<ui::View> targetView() const { return targetView_.lock(); }
    void setTargetView(const ns::Ref<ui::View>& view) { targetView_ = ns::Weak<ui::View>(view); }
    const ns::Ref<LZProgressHUDView>& HUDView() const { return HUDView_; }
    void setHUDView(ns::Ref<LZProgressHUDView> view) { HUDView_ = std::move(view); }
    const ns::Ref<LZProgressHUDView>& view() const { return HUDView_; }
    const ns::Ref<ui::Button>& touchButton() const { return touchButton_; }
    void setTouchButton(ns::Ref<ui::Button> button) { touchButton_ = std::move(button); }
    int coverOption() const { return coverOption_; }
    void setCoverOption(int option);
    const cg::Rect& coverFrame() const { return coverFrame_; }
    // Also switches the cover option to the caller's rectangle.
    void setCoverFrame(const cg::Rect& frame);
    bool centerOnScreen() const { return centerOnScreen_; }
    void setCenterOnScreen(bool centre) { centerOnScreen_ = centre; }
    const cg::Point& viewOffset() const { return viewOffset_; }
    void setViewOffset(const cg::Point& offset);
    bool viewHidden() const { return viewHidden_; }
    void setViewHidden(bool hidden) { viewHidden_ = hidden; }
    const HideBlock& didHideBlock() const { return didHideBlock_; }
    void setDidHideBlock(HideBlock block) { didHideBlock_ = std::move(block); }

    // YES for a recognizer on the covered view.
    bool blockGesture(const ui::GestureRecognizer& recognizer) const;

    bool isAccessibilityElement() const override { return true; }
    void layoutSubviews() override;

private:
    void fadeOut(double duration);
    void hudDidHide();

    ns::Weak<ui::View> targetView_;
    ns::Ref<LZProgressHUDView> HUDView_;
    ns::Ref<ui::Button> touchButton_;
    int coverOption_ = LZProgressHUDCoverOptionNone;
    cg::Rect coverFrame_;
    bool centerOnScreen_ = true;
    cg::Point viewOffset_;
    bool viewHidden_ = true;
    HideBlock didHideBlock_;
    ui::ScheduledTask pendingHide_;
    // Counts the showings, so that the end of a fade-out begun before the last one is ignored.
    std::uint64_t showings_ = 0;
};

// Keeps the box on the centre of the target view's window.
class LZCenterProgressHUD final : public LZProgressHUD {
    NS_OBJECT(LZCenterProgressHUD, LZProgressHUD)
public:
    // Laid out once more after construction, now with this class's layout.
    explicit LZCenterProgressHUD(const ns::Ref<ui::View>& view) : LZProgressHUD(view) {
        setNeedsLayout();
        layoutIfNeeded();
    }
    void layoutSubviews() override;
};
