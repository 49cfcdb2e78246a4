#pragma once

// The box of the progress HUD: a white activity indicator or a 40 x 40 icon above up to two
// lines of white text, over the skin's stretchable HUD background.

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class LZProgressHUDView final : public ui::View {
    NS_OBJECT(LZProgressHUDView, ui::View)
public:
    explicit LZProgressHUDView(const cg::Rect& frame);
    ~LZProgressHUDView() override;

    static cg::Size defaultSize() { return {156, 96}; }

    const ns::Ref<ui::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }
    const ns::Ref<ui::ImageView>& imageView() const { return imageView_; }
    const ns::Ref<ui::Label>& textLabel() const { return textLabel_; }
    const ns::Ref<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    bool useLargeProgressIndicator() const;
    void setUseLargeProgressIndicator(bool large);

    // The default width; the height grows from the default by the text, up to two lines.
    cg::Size sizeThatFits(const cg::Size& size) const override;
    void layoutSubviews() override;

private:
    ns::Ref<ui::ActivityIndicatorView> indicatorView_;
    ns::Ref<ui::ImageView> imageView_;
    ns::Ref<ui::Label> textLabel_;
    ns::Ref<ui::ImageView> backgroundImageView_;
};
