#pragma once

// A small tip box: the skin's HUD background at a chosen size, centred in a view, perhaps with a
// spinning indicator, popping in with a scale animation. It keeps an image and a tip text for its
// caller without showing them.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"

// (x - width / 2, y - height / 2, width, height).
cg::Rect rectWithCenterAndSize(double x, double y, double width, double height);

class LZAlertHUD final : public ui::View {
    NS_OBJECT(LZAlertHUD, ui::View)
public:
    static constexpr std::int64_t kTypeIndicator = 1;

    explicit LZAlertHUD(const cg::Rect& frame);
    LZAlertHUD(const cg::Size& size, std::int64_t type);

    std::int64_t hudType() const { return hudType_; }
    // Type 1 starts the indicator, made once; switching away leaves it running.
    void setHudType(std::int64_t type);
    const cg::Size& hudSize() const { return hudSize_; }
    // Keeps the box's centre.
    void setHudSize(const cg::Size& size);
    const ns::Ref<ui::Image>& image() const { return image_; }
    void setImage(ns::Ref<ui::Image> image) { image_ = std::move(image); }
    const std::optional<std::string>& tipText() const { return tipText_; }
    void setTipText(const std::optional<std::string>& text);
    ns::Ref<ui::View> targetView() const { return targetView_.lock(); }
    void setTargetView(const ns::Ref<ui::View>& view) { targetView_ = ns::Weak<ui::View>(view); }
    const ns::Ref<ui::ActivityIndicatorView>& indicator() const { return indicator_; }

    void showInView(const ns::Ref<ui::View>& view, bool animated);
    // Takes the HUD out of its view, fading over 0.25 s when animated.
    void dismissAnimated(bool animated);

    void layoutSubviews() override;

private:
    std::int64_t hudType_ = 0;
    cg::Size hudSize_;
    ns::Ref<ui::Image> image_;
    std::optional<std::string> tipText_;
    ns::Weak<ui::View> targetView_;
    ns::Ref<ui::ImageView> backgroundView_;
    ns::Ref<ui::ActivityIndicatorView> indicator_;
};
