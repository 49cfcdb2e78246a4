#pragma once

// The prompt laid over a page whose main document could not be reached: an image, a line of
// explanation and the "关闭" and "重试" buttons, centred in the view.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class LZUIWebViewLoadFailedView final : public ui::View {
    NS_OBJECT(LZUIWebViewLoadFailedView, ui::View)
public:
    static constexpr std::int64_t kImageViewTag = 10;

    explicit LZUIWebViewLoadFailedView(const cg::Rect& frame);

    // Places the parts for the prompt's current size.
    void layout();

    const ns::Ref<ui::ImageView>& imageView() const { return imageView_; }
    const ns::Ref<ui::Label>& descriptionLabel() const { return descriptionLabel_; }
    const ns::Ref<ui::View>& buttonsContainer() const { return buttonsContainer_; }
    const ns::Ref<ui::Button>& closeButton() const { return closeButton_; }
    const ns::Ref<ui::Button>& retryButton() const { return retryButton_; }

private:
    ns::Ref<ui::ImageView> imageView_;
    ns::Ref<ui::Label> descriptionLabel_;
    ns::Ref<ui::View> buttonsContainer_;
    ns::Ref<ui::Button> closeButton_;
    ns::Ref<ui::Button> retryButton_;
};
