/*
 * Turns a text into a QR code picture in two stages. First, encodedSymbol has libqrencode build
 * the module grid, and the two-argument imageWithText paints it as whole-pixel black squares on
 * white into a pixel buffer. Then the six-argument overload redraws that bitmap into a
 * screen-scale image context, inside a white border, optionally with a centred picture and its
 * shadow. The overloads that take a border forward, through each other, to the longest one. Sizes
 * are checked against the pixel budget or the context limit before anything is encoded or drawn,
 * and any failure gives a nil image.
 */
#include "scan/core/QRCodeEncoder.h"

#include <qrencode.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/cg/Context.h"
#include "platform/cg/GraphicsContext.h"
#include "platform/cg/PixelBudget.h"
#include "platform/ns/DeviceProfile.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"

namespace {

// Lower bound for the version handed to libqrencode; a longer text still makes the library pick a
// larger version.
constexpr int kSmallestVersion = 6;
// Share of the symbol's width and height the default picture takes, so it is a square a fifth of
// each side.
constexpr double kEmbeddedShare = 0.2;
// How far the shadow image reaches beyond the picture on every side.
constexpr double kShadowOutset = 3;

// Lets unique_ptr release the symbol with libqrencode's own free function.
struct SymbolDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

struct InputDeleter {
    void operator()(QRinput* input) const { QRinput_free(input); }
};

// The text's bytes as given, a NUL among them included; the empty text is a symbol of no data.
std::unique_ptr<QRcode, SymbolDeleter> encodedSymbol(const std::string& text) {
    // Level H is the highest error correction libqrencode offers.
    const std::unique_ptr<QRinput, InputDeleter> input(QRinput_new2(kSmallestVersion, QR_ECLEVEL_H));
    // A null input, or a text too long for the int length QRinput_append takes, gives no symbol.
    if (!input || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
    // An empty text appends nothing, so the symbol is encoded with no data segment; 8-bit mode
    // keeps every byte, a NUL included.
    if (!text.empty() && QRinput_append(input.get(), QR_MODE_8, static_cast<int>(text.size()),
                                        reinterpret_cast<const unsigned char*>(text.data())) != 0) {
        return {};
    }
    // A null result from libqrencode becomes an empty pointer the same way.
    return std::unique_ptr<QRcode, SymbolDeleter>(QRcode_encodeInput(input.get()));
}

}  // namespace

// Example: 201 pixels and a 41-module symbol give 4 pixels a module and 164 pixels of symbol,
// leaving 18 white pixels at the left and top and 19 at the right and bottom.
ns::Ref<ui::Image> QRCodeEncoder::imageWithText(const std::string& text, std::int64_t dimention) {
    // The size is checked before anything is encoded or allocated for it.
    if (dimention <= 0 ||
        !cg::withinPixelBudget(static_cast<std::uint64_t>(dimention), static_cast<std::uint64_t>(dimention))) {
        return {};
    }
    const auto code = encodedSymbol(text);
    if (!code) return {};
    const int modules = code->width;
    const int side = static_cast<int>(dimention);
    const int modulePixels = side / modules;
    // Fewer pixels than modules, such as 40 for a 41-module symbol, cannot give each module a
    // whole pixel, so there is no image.
    if (modulePixels < 1) return {};
    const int margin = (side - modules * modulePixels) / 2;
    // One word per pixel, side by side of them, all starting white; only dark modules are painted
    // over.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side, 0xFFFFFFFFu);
    for (int row = 0; row < modules; ++row) {
        for (int column = 0; column < modules; ++column) {
            // Bit 0 of each byte: the module is dark.
            if (!(code->data[row * modules + column] & 1)) continue;
            for (int y = 0; y < modulePixels; ++y) {
                // Start of pixel row y inside module row `row`, shifted down by the top margin.
                std::uint32_t* line = &pixels[static_cast<std::size_t>(margin + row * modulePixels + y) * side];
                std::fill_n(line + margin + column * modulePixels, modulePixels, 0xFF000000u);
            }
        }
    }
    return ui::Image::withCGImage(cg::Image::create(side, side, std::move(pixels), true));
}

ns::Ref<ui::Image> QRCodeEncoder::imageWithText(const std::string& text, std::int64_t dimention, double borderWidth) {
    return imageWithText(text, dimention, borderWidth, nullptr);
}

ns::Ref<ui::Image> QRCodeEncoder::imageWithText(const std::string& text, std::int64_t dimention, double borderWidth,
                                                const ns::Ref<ui::Image>& embeddedImage) {
    // A zero embedded size selects the centred fifth, and the shadow is drawn.
    return imageWithText(text, dimention, borderWidth, {0, 0}, embeddedImage, true);
}

ns::Ref<ui::Image> QRCodeEncoder::imageWithText(const std::string& text, std::int64_t dimention, double borderWidth,
                                                cg::Size embeddedImageSize, const ns::Ref<ui::Image>& embeddedImage,
                                                bool showEmbeddedImageShadow) {
    // The negated test also refuses a NaN border, which fails every comparison.
    if (!(borderWidth >= 0)) return {};
    // Example: 200 pixels and a border of 10 give a 220-point square.
    const double side = static_cast<double>(dimention) + 2 * borderWidth;
    const double scale = ns::DeviceProfile::current().scale;
    // The context size is checked at the device scale before the symbol is made, so a refused size
    // costs no encoding.
    if (!cg::Context::imageContextFits({side, side}, scale)) return {};
    const ns::Ref<ui::Image> symbol = imageWithText(text, dimention);
    if (!symbol) return {};
    const cg::Size symbolSize = symbol->size();
    cg::beginImageContext({side, side}, true, scale);
    const ns::Ref<cg::Context> context = cg::currentContext();
    // The bitmap itself may still be refused (no memory for it).
    if (!context) {
        cg::endImageContext();
        return {};
    }
    context->setFillColor(cg::Color::white());
    context->fillRect({{0, 0}, {side, side}});
    // Modules stay sharp at the screen's scale.
    context->setInterpolationQuality(cg::InterpolationQuality::None);
    symbol->drawInRect({{borderWidth, borderWidth}, symbolSize}, *context);
    // Restored so that the embedded picture is scaled smoothly.
    context->setInterpolationQuality(cg::InterpolationQuality::Default);
    if (embeddedImage) {
        cg::Rect place;
        // Example: for a symbol 200 wide, a 50-wide picture starts 75 in from the border. A zero
        // width or height falls to the default branch.
        if (embeddedImageSize.width != 0 && embeddedImageSize.height != 0) {
            place = {{borderWidth + (symbolSize.width - embeddedImageSize.width) / 2,
                      borderWidth + (symbolSize.height - embeddedImageSize.height) / 2},
                     embeddedImageSize};
        } else {
            // (1 − 0.2) / 2 = 0.4: for a symbol 200 wide the picture is 40 wide and starts 80 in
            // from the border.
            const double share = (1 - kEmbeddedShare) / 2;
            place = {{borderWidth + share * symbolSize.width, borderWidth + share * symbolSize.height},
                     {symbolSize.width * kEmbeddedShare, symbolSize.height * kEmbeddedShare}};
        }
        place = cg::integral(place);
        embeddedImage->drawInRect(place, *context);
        if (showEmbeddedImageShadow) {
            // A missing skin image leaves the shadow out; when present it is drawn after, and so
            // above, the picture.
            if (auto shadow = skinImageNamed("qrcode_embeddedimage_shadow.png")) {
                stretchableImageByCenter(*shadow)->drawInRect(
                    {{place.origin.x - kShadowOutset, place.origin.y - kShadowOutset},
                     {place.size.width + 2 * kShadowOutset, place.size.height + 2 * kShadowOutset}},
                    *context);
            }
        }
    }
    // The image is taken before the context ends; ending it first would lose the drawing.
    auto image = cg::imageFromCurrentImageContext();
    cg::endImageContext();
    return image;
}
