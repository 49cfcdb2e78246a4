/*
 * Builds the order screens' shared pieces: clear labels and centre-stretched line images from the
 * skin, and the text measurement that a row's height and its layout both call, so the two agree.
 */
#include "courier/KQOrderViewParts.h"

#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"

namespace {

constexpr double kRowTextInset = 68;
// The measuring height bound: a text taller than 1000 points reports 1000, so a row sized from it
// shows only that much.
constexpr double kMeasuredHeightLimit = 1000;

}  // namespace

double orderRowTextWidth() {
    // Example: on a 320-point-wide screen the row text is measured in 252 points.
    return ui::Application::sharedApplication()->screenSize().width - kRowTextInset;
}

double orderTextHeight(const std::string& text, double fontSize, double width) {
    return ui::sizeWithFont(text, *ui::Font::systemFontOfSize(fontSize), {width, kMeasuredHeightLimit},
                            ui::LineBreakMode::WordWrap)
        .height;
}

ns::Ref<ui::Label> orderLabel(double fontSize, const char* colorKey) {
    auto label = ns::make<ui::Label>();
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(skinColorForKey(colorKey));
    return label;
}

ns::Ref<ui::ImageView> orderLineView(const char* imageName) {
    auto view = ns::make<ui::ImageView>(skinImageWithCenterStretchNamed(imageName));
    view->sizeToFit();
    return view;
}
