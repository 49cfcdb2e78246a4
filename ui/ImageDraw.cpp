/*
 * Image placement and stamping. convertRect computes where an image lands for a content mode, and
 * drawInRect draws it there inside a saved graphics state. fixOrientation redraws the bitmap
 * through an orientation transform. The three stamp functions share one helper: it opens an image
 * context holding the original, runs a drawing callback in it, and returns the captured result.
 */
#include "ui/ImageDraw.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "LZImage/ImageResize.h"
#include "platform/cg/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "ui/LZImageDrawBatchObject.h"

namespace {

// These values are matched against LZImageDrawBatchObject::type(). A batch object of any other
// type draws nothing.
constexpr int kPictureStamp = 1;
constexpr int kTextStamp = 0;
// Text stamps are as high as the text measured for this width, i.e. one line of the font.
constexpr double kTextMeasuringWidth = 50;

// Holds references to the caller's values, so a TextStamp is only built inline as a call argument
// and must not outlive that expression.
struct TextStamp {
    const std::string& text;
    const ns::Ref<ui::Font>& font;
    const ns::Ref<ui::Color>& color;
    const ns::Ref<ui::Color>& shadowColor;
    cg::Size shadowOffset;
    cg::Point position;
};

// An image context of the image's size and scale with the image drawn in it, for the stamps.
template <class Stamps>
ns::Ref<ui::Image> stamped(const ui::Image& image, Stamps drawStamps) {
    const cg::Size size = image.size();
    // The context is not opaque, which keeps transparency, and it uses the image's own scale. The
    // callback runs while this context is current, so stamp positions are in the image's point
    // coordinates.
    cg::beginImageContext(size, false, image.scale());
    image.drawInRect(cg::Rect{cg::pointZero, size});
    drawStamps();
    ns::Ref<ui::Image> result = cg::imageFromCurrentImageContext();
    cg::endImageContext();
    return result;
}

void drawTextStamp(const ui::Image& image, const TextStamp& stamp) {
    // The label is never shown. It only carries font, colours, shadow and truncation into
    // drawTextInRect, which draws into the current context.
    auto label = ns::make<ui::Label>();
    label->setText(stamp.text);
    label->setFont(stamp.font);
    label->setTextColor(stamp.color);
    label->setShadowColor(stamp.shadowColor);
    label->setShadowOffset(stamp.shadowOffset);
    label->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    const double height =
        ui::sizeWithFont(stamp.text, *label->font(), {kTextMeasuringWidth, std::numeric_limits<double>::max()},
                         ui::LineBreakMode::TailTruncation)
            .height;
    // The text runs to the image's right edge. An image 300 wide with x 40 gives width 260, and a
    // position past the edge gives width 0.
    const double width = std::max(0.0, image.size().width - stamp.position.x);
    label->setFrame(cg::makeRect(stamp.position.x, stamp.position.y, width, height));
    label->drawTextInRect(label->frame());
}

}  // namespace

cg::Rect convertRect(const ui::Image& image, const cg::Rect& rect, ui::ContentMode contentMode) {
    const double x = rect.origin.x, y = rect.origin.y, W = rect.size.width, H = rect.size.height;
    const cg::Size imageSize = image.size();
    const double w = imageSize.width, h = imageSize.height;
    const int mode = static_cast<int>(contentMode);
    // An exact size match, or a mode outside 1 to 12, keeps the rectangle as given.
    if ((W == w && H == h) || mode <= 0 || mode > 12) return rect;
    using M = ui::ContentMode;
    switch (contentMode) {
        case M::ScaleAspectFit:
        case M::ScaleAspectFill: {
            double width = 0, height = 0;
            // For aspect fill, the side chosen to fill makes the other side overflow. A 200×100
            // image in a 100×100 rect has h/H 1 < w/W 2, so it fills the height: 200 wide at x
            // -50. For aspect fit, the same landscape image fills the width: 100×50 at y 25.
            const bool fillHeight = contentMode == M::ScaleAspectFit ? !(w > h) : h / H < w / W;
            if (fillHeight) {
                width = std::floor(w / h * H);
                height = H;
            } else {
                width = W;
                height = std::floor(h / w * W);
            }
            // Every computed size and offset is floored to whole points, except where the cases
            // below add unfloored terms.
            return cg::makeRect(std::floor(W / 2 - width / 2) + x, std::floor(H / 2 - height / 2) + y, width, height);
        }
        case M::Redraw: return rect;
        case M::Center: return cg::makeRect(std::floor(W / 2 - w / 2) + x, std::floor(H / 2 - h / 2) + y, w, h);
        case M::Top: return cg::makeRect(std::floor(W / 2 - w / 2) + x, y, w, h);
        case M::Bottom: return cg::makeRect(std::floor(W / 2 - w / 2) + x, std::floor(H - h) + y, w, h);
        case M::Left: return cg::makeRect(x, std::floor(H / 2 - h / 2) + y, w, h);
        case M::Right: return cg::makeRect(W - w + x, std::floor(H / 2 - h / 2) + y, w, h);
        case M::TopLeft: return cg::makeRect(x, y, w, h);
        case M::TopRight: return cg::makeRect(W - w + x, y, w, h);
        case M::BottomLeft: return cg::makeRect(x, std::floor(H - h) + y, w, h);
        case M::BottomRight: return cg::makeRect(W - w + x, H - h + y, w, h);
        case M::ScaleToFill: break;
    }
    // ScaleToFill, like a matching size, lands on the whole rectangle.
    return rect;
}

void drawInRect(const ui::Image& image, const cg::Rect& rect, ui::ContentMode contentMode) {
    if (const ns::Ref<cg::Context> context = cg::currentContext()) drawInRect(image, rect, contentMode, *context);
}

void drawInRect(const ui::Image& image, const cg::Rect& rect, ui::ContentMode contentMode, cg::Context& context) {
    // Saving and restoring the state keeps the clip below from leaking into the caller's later
    // drawing.
    context.saveGState();
    cg::Rect landing = rect;
    // When the sizes already match, the image is drawn where it is, without conversion or
    // clipping.
    if (rect.size != image.size()) {
        landing = convertRect(image, rect, contentMode);
        if (contentMode != ui::ContentMode::ScaleAspectFit && contentMode != ui::ContentMode::ScaleAspectFill) {
            context.clipToRect(rect);
        }
    }
    image.drawInRect(landing, context);
    context.restoreGState();
}

ns::Ref<ui::Image> fixOrientation(const ns::Ref<ui::Image>& image) {
    if (!image || image->imageOrientation() == ui::ImageOrientation::Up) return image;
    const cg::Size size = image->size();
    const cg::AffineTransform transform = transformForOrientation(*image, size);
    const ns::Ref<cg::Image>& bitmap = image->cgImage();
    // The bitmap has the point size truncated to whole numbers and keeps the source bitmap's
    // opacity. When the context cannot be created, the result is nil.
    const ns::Ref<cg::Context> context =
        cg::Context::createBitmap(static_cast<int>(size.width), static_cast<int>(size.height), bitmap->isOpaque());
    if (!context) return {};
    context->concatCTM(transform);
    // For transposed orientations the bitmap is drawn with width and height swapped, inside the
    // transform concatenated above.
    const cg::Rect drawn = ui::isTransposed(image->imageOrientation()) ? cg::makeRect(0, 0, size.height, size.width)
                                                                       : cg::makeRect(0, 0, size.width, size.height);
    context->drawImage(drawn, *bitmap);
    return ui::Image::withCGImage(context->makeImage());
}

ns::Ref<ui::Image> drawText(const ui::Image& image, const std::string& text, const ns::Ref<ui::Font>& font,
                            const ns::Ref<ui::Color>& textColor, const cg::Point& position) {
    // An empty colour with a zero offset draws the text without a shadow.
    const ns::Ref<ui::Color> noShadow;
    return stamped(image, [&] { drawTextStamp(image, {text, font, textColor, noShadow, cg::sizeZero, position}); });
}

ns::Ref<ui::Image> drawImageLogo(const ui::Image& image, const ui::Image& logo, const cg::Point& position) {
    return stamped(image, [&] { logo.drawInRect(cg::Rect{position, logo.size()}); });
}

ns::Ref<ui::Image> drawWaterMarkWithBathObjects(const ui::Image& image, const ns::Array& objects) {
    return stamped(image, [&] {
        // Stamps are drawn in array order, so later ones cover earlier ones.
        for (const ns::Id& element : objects) {
            const auto stamp = ns::cast<LZImageDrawBatchObject>(element);
            if (!stamp) continue;
            if (stamp->type() == kPictureStamp && stamp->drawingImage()) {
                const ui::Image& picture = *stamp->drawingImage();
                // A zero stamp size means the picture's own size.
                const cg::Size size = stamp->size() == cg::sizeZero ? picture.size() : stamp->size();
                picture.drawInRect(cg::Rect{stamp->drawingPosition(), size});
            } else if (stamp->type() == kTextStamp) {
                drawTextStamp(image, {stamp->drawingText(), stamp->drawingTextFont(), stamp->drawingTextColor(),
                                      stamp->drawingTextShadowColor(), stamp->drawingTextShadowOffset(),
                                      stamp->drawingPosition()});
            }
        }
    });
}
