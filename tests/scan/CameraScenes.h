#pragma once

// Pictures for the camera stand-in in the scan tests: codes drawn upright on white paper, turned
// into frame sources.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/av/CaptureDevice.h"
#include "platform/av/CaptureFrameSource.h"
#include "platform/av/CaptureSession.h"
#include "platform/cg/Image.h"
#include "tests/scan/core/frames/CodeSymbol.h"
#include "tests/scan/core/frames/FrameRenderer.h"

namespace scanscene {

// A frame's time on the clock, a hair over, so that rounding never loses the frame that falls due.
inline constexpr double kFrameSeconds = 1 / av::CaptureFramesPerSecond + 1e-6;

inline std::uint32_t greyPixel(std::uint8_t level) {
    return 0xFF000000u | (std::uint32_t(level) << 16) | (std::uint32_t(level) << 8) | level;
}

// The symbol, `modulePixels` a module, centred on white paper of the size (portrait, as the
// camera's picture stands upright); `offset` moves it from the centre.
inline ns::Ref<cg::Image> pictureOf(const scantest::CodeSymbol& symbol, int modulePixels, int width = 720,
                                    int height = 1280, int offsetX = 0, int offsetY = 0) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, greyPixel(245));
    const int left = (width - symbol.columns * modulePixels) / 2 + offsetX;
    const int top = (height - symbol.rows * modulePixels) / 2 + offsetY;
    for (int y = 0; y < symbol.rows * modulePixels; ++y) {
        for (int x = 0; x < symbol.columns * modulePixels; ++x) {
            const int px = left + x;
            const int py = top + y;
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            if (symbol.at(x / modulePixels, y / modulePixels)) {
                pixels[static_cast<std::size_t>(py) * width + px] = greyPixel(20);
            }
        }
    }
    return cg::Image::create(width, height, std::move(pixels), true);
}

inline ns::Ref<cg::Image> pictureOfGrey(const scantest::GreyFrame& grey) {
    std::vector<std::uint32_t> pixels(grey.pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = greyPixel(grey.pixels[i]);
    return cg::Image::create(grey.width, grey.height, std::move(pixels), true);
}

inline ns::Ref<av::ImageFrameSource> still(const ns::Ref<cg::Image>& picture) {
    return ns::make<av::ImageFrameSource>(std::vector{ui::Image::withCGImage(picture)});
}

// The rear camera there, seeing what the source shows.
inline void useCamera(ns::Ref<av::CaptureFrameSource> source, bool refusesInput = false) {
    av::CameraSettings settings;
    settings.rearCameraAvailable = true;
    settings.refusesInput = refusesInput;
    settings.frameSource = std::move(source);
    av::CaptureDevice::setCameraSettings(std::move(settings));
}

inline void noCamera() {
    av::CaptureDevice::setCameraSettings({});
}

}  // namespace scanscene
