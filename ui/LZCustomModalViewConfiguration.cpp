/*
 * Supplies the dialog's look for one of two schemes, chosen anew on every call from the system
 * version. From version 7.0 on, the dialog gets a white rounded background, no button images, blue
 * button text, and separator and input line colours. On earlier versions it uses bundled images
 * stretched to fit, with white text, and the two line colours are null.
 */
#include "ui/LZCustomModalViewConfiguration.h"

#include "LZImage/ImageResize.h"
#include "platform/ns/DeviceProfile.h"
#include "ui/ImageStretch.h"

namespace {

// A missing image gives null rather than a stretched one.
ns::Ref<ui::Image> centreStretched(const char* name) {
    auto image = ui::Image::imageNamed(name);
    return image ? stretchableImageByCenter(*image) : nullptr;
}

}  // namespace

bool LZCustomModalViewConfiguration::isUsingiOS7Scheme() {
    return ns::DeviceProfile::current().systemVersionNumber() >= 7.0;
}

ns::Ref<ui::Image> LZCustomModalViewConfiguration::modalViewBackgroundImage() {
    if (isUsingiOS7Scheme()) {
        // A small white rounded rectangle with a radius of 6, stretched from its centre so it
        // fills a dialog of any size.
        auto rounded = roundedImageWithSize({100, 50}, *ui::Color::whiteColor(), 6);
        return rounded ? stretchableImageByCenter(*rounded) : nullptr;
    }
    auto image = ui::Image::imageNamed("alertview_background.png");
    // Stretched with caps of 15 and 30.
    return image ? image->stretchableImage(15, 30) : nullptr;
}

ns::Ref<ui::Image> LZCustomModalViewConfiguration::modalViewButtonNormalBackgroundImage() {
    return isUsingiOS7Scheme() ? nullptr : centreStretched("alertview_button_background.png");
}

ns::Ref<ui::Image> LZCustomModalViewConfiguration::modalViewButtonHighlightedBackgroundImage() {
    return isUsingiOS7Scheme() ? nullptr : centreStretched("alertview_button_background_Highlighted.png");
}

ns::Ref<ui::Image> LZCustomModalViewConfiguration::modalViewButtonCancelNormalBackgroundImage() {
    return isUsingiOS7Scheme() ? nullptr : centreStretched("alertview_button_cancel_background.png");
}

ns::Ref<ui::Color> LZCustomModalViewConfiguration::modalViewtitleColor() {
    return isUsingiOS7Scheme() ? ui::Color::blackColor() : ui::Color::whiteColor();
}

ns::Ref<ui::Color> LZCustomModalViewConfiguration::modalViewMessageColor() {
    return isUsingiOS7Scheme() ? ui::Color::blackColor() : ui::Color::whiteColor();
}

ns::Ref<ui::Color> LZCustomModalViewConfiguration::modalViewButtonNormalTextColor() {
    // The blue is RGB (0, 126, 245) at full opacity; the highlighted colour below is the same at
    // 0.3 alpha.
    return isUsingiOS7Scheme() ? ui::Color::colorWithRed(0, 126 / 255.0, 245 / 255.0, 1) : ui::Color::whiteColor();
}

ns::Ref<ui::Color> LZCustomModalViewConfiguration::modalViewButtonHighlightedTextColor() {
    return isUsingiOS7Scheme() ? ui::Color::colorWithRed(0, 126 / 255.0, 245 / 255.0, 0.3) : ui::Color::whiteColor();
}

ns::Ref<ui::Color> LZCustomModalViewConfiguration::modalViewSeperatorLineColor() {
    // Null in the older scheme.
    if (!isUsingiOS7Scheme()) return nullptr;
    return ui::Color::colorWithRed(117 / 255.0, 119 / 255.0, 117 / 255.0, 0.45);
}

ns::Ref<ui::Color> LZCustomModalViewConfiguration::modalViewInputLineColor() {
    if (!isUsingiOS7Scheme()) return nullptr;
    return ui::Color::colorWithRed(183 / 255.0, 183 / 255.0, 183 / 255.0, 1);
}
