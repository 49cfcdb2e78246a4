/*
 * Builds the load-failed prompt once and lays it out on demand. The constructor makes the image, a
 * wrapping label that grows to fit its text, and a container holding the two buttons. layout then
 * stacks these three, centres them across the view and moves the stack to the vertical middle.
 * Nothing here reacts to a change of size, so the owner calls layout before showing the prompt and
 * again on its own layouts.
 */
#include "navigation/LZUIWebViewLoadFailedView.h"

#include <cmath>
#include <initializer_list>

#include "foundation/Localization.h"
#include "platform/cg/UIImage.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "ui/ImageStretch.h"
#include "ui/ViewSizes.h"

namespace {

// Takes a level on a 0 to 255 scale. For example, grey(248) gives white 248/255, about 0.973,
// fully opaque.
ns::Ref<ui::Color> grey(double level) {
    return ui::Color::colorWithWhite(level / 255.0, 1);
}

ns::Ref<ui::Button> promptButton(const cg::Rect& frame, const std::string& title) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    // Either background image may be missing from the bundle; that state then gets no background
    // image.
    if (auto image = ui::Image::imageNamed("common_button_white.png")) {
        button->setBackgroundImage(stretchableImageByCenter(*image), ui::ControlStateNormal);
    }
    if (auto image = ui::Image::imageNamed("common_button_white_highlighted.png")) {
        button->setBackgroundImage(stretchableImageByCenter(*image), ui::ControlStateHighlighted);
    }
    // The given title is used as the localisation key.
    button->setTitle(localizedString(title, ""), ui::ControlStateNormal);
    button->setTitleColor(grey(93), ui::ControlStateNormal);
    button->setTitleColor(grey(93), ui::ControlStateHighlighted);
    button->setTitleShadowColor(ui::Color::colorWithWhite(1, 0.75), ui::ControlStateNormal);
    button->titleLabel()->setShadowOffset({0, 1});
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    return button;
}

}  // namespace

LZUIWebViewLoadFailedView::LZUIWebViewLoadFailedView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(grey(248));

    imageView_ = ns::make<ui::ImageView>(ui::Image::imageNamed("settings_push_error.png"));
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView_->setTag(kImageViewTag);
    addSubview(imageView_);

    // The label is 260 wide, the same width as the button row below it.
    descriptionLabel_ = ns::make<ui::Label>(cg::makeRect(0, 0, 260, 40));
    descriptionLabel_->setNumberOfLines(0);
    descriptionLabel_->setText(localizedString("啊哦！访问出现异常，点击“重试”重新加载页面！", ""));
    descriptionLabel_->setFont(ui::Font::systemFontOfSize(16));
    descriptionLabel_->setTextColor(grey(189));
    descriptionLabel_->setShadowColor(ui::Color::whiteColor());
    descriptionLabel_->setShadowOffset({0, 1});
    descriptionLabel_->setBackgroundColor(ui::Color::clearColor());
    // The message takes two lines, which in the bundle's font need more than 40 points: a label
    // of the fixed height would cut it after the first.
    double needed = std::ceil(descriptionLabel_->sizeThatFits({260, 1000}).height);
    // The height only ever grows: a smaller fitted height keeps the 40 points.
    if (needed > height(*descriptionLabel_)) setHeight(*descriptionLabel_, needed);
    addSubview(descriptionLabel_);

    buttonsContainer_ = ns::make<ui::View>(cg::makeRect(0, 0, 260, 41));
    closeButton_ = promptButton(cg::makeRect(0, 0, 120, 41), "关闭");
    // 120 + 20 + 120 = 260, so the two buttons fill the container with a 20-point space between
    // them.
    retryButton_ = promptButton(cg::makeRect(140, 0, 120, 41), "重试");
    buttonsContainer_->addSubview(closeButton_);
    buttonsContainer_->addSubview(retryButton_);
    addSubview(buttonsContainer_);
}

void LZUIWebViewLoadFailedView::layout() {
    auto size = bounds().size;
    bool landscape = size.width > size.height;
    double imageHeight = imageView_->image() ? imageView_->image()->size().height : 0;
    // In landscape the image view gets half the image's height, for example 120 becomes 60, and
    // aspect fit keeps the image's proportions inside it.
    setHeight(*imageView_, landscape ? imageHeight / 2 : imageHeight);

    double gap = landscape ? 20 : 30;
    for (ui::View* part :
         std::initializer_list<ui::View*>{imageView_.get(), descriptionLabel_.get(), buttonsContainer_.get()}) {
        setCenterX(*part, size.width / 2);
    }
    // The parts are first stacked from the top edge; the whole stack is moved afterwards.
    setTop(*imageView_, 0);
    setTop(*descriptionLabel_, bottom(*imageView_) + gap);
    setTop(*buttonsContainer_, bottom(*descriptionLabel_) + gap);

    // The stack moves down by half the space left under it. In portrait, a 120-point image, 30
    // gap, 40 label, 30 gap and 41 buttons end at 261; in a 400-point view that gives an offset of
    // 69.5. A stack taller than the view gives a negative offset and rises above the top.
    double offset = (size.height - bottom(*buttonsContainer_)) / 2;
    for (ui::View* part :
         std::initializer_list<ui::View*>{imageView_.get(), descriptionLabel_.get(), buttonsContainer_.get()}) {
        setTop(*part, top(*part) + offset);
    }
}
