/*
 * Makes landscape sensor frames from upright pictures and serves them from three sources: a looped
 * list of pictures cached per picture and size, a generator asked anew for each frame, and a
 * script that hands ranges of frame numbers to other sources. Every picture passes through
 * sensorFrameFromPicture.
 */
#include "platform/av/CaptureFrameSource.h"

#include <algorithm>

#include "platform/cg/Context.h"
#include "platform/ns/Array.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/String.h"

namespace av {

ns::Ref<cg::Image> sensorFrameFromPicture(const ui::Image& upright, int width, int height) {
    // Upright, the frame is `height` wide and `width` high.
    const cg::Size size = upright.size();
    auto context = cg::Context::createImageContext({double(height), double(width)}, true, 1);
    // A picture with no area yields no frame, which also keeps the scale from dividing by zero.
    if (!context || size.width <= 0 || size.height <= 0) return {};
    context->setFillColor(cg::Color::black());
    context->fillRect({{0, 0}, {double(height), double(width)}});
    // Aspect fill: a 1000×1000 picture into width 1280, height 720 gets scale max(0.72, 1.28) =
    // 1.28, so it is drawn 1280×1280 at x −280 and 280 pixels are cut on each side.
    const double scale = std::max(height / size.width, width / size.height);
    const cg::Size drawn{size.width * scale, size.height * scale};
    upright.drawInRect({{(height - drawn.width) / 2, (width - drawn.height) / 2}, drawn}, *context);

    // A quarter turn anticlockwise: the upright picture's top row becomes the frame's left column.
    std::vector<std::uint32_t> turned(static_cast<std::size_t>(width) * height);
    const std::uint32_t* pixels = context->data();
    // Rows are stepped by bytes per row, which may exceed four bytes times the canvas width.
    const std::size_t stride = context->bytesPerRow() / 4;
    for (int v = 0; v < width; ++v) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(v) * stride;
        for (int u = 0; u < height; ++u) {
            // Canvas column u, row v lands in frame row height−1−u, column v.
            turned[static_cast<std::size_t>(height - 1 - u) * width + v] = row[u];
        }
    }
    return cg::Image::create(width, height, std::move(turned), true);
}

ns::Ref<ImageFrameSource> ImageFrameSource::withFiles(const std::vector<std::string>& paths) {
    std::vector<ns::Ref<ui::Image>> pictures;
    for (const auto& path : paths) {
        if (auto picture = ui::Image::withContentsOfFile(path)) pictures.push_back(picture);
    }
    return ns::make<ImageFrameSource>(std::move(pictures));
}

ns::Ref<ImageFrameSource> ImageFrameSource::withFolder(const std::string& path) {
    std::vector<std::string> paths;
    if (auto names = ns::FileManager::defaultManager()->contentsOfDirectoryAtPath(path)) {
        for (const auto& name : *names) {
            if (auto text = ns::cast<ns::String>(name)) paths.push_back(path + "/" + text->str());
        }
    }
    // Sorted by full path; the shared folder prefix makes that the order of names. A missing
    // folder gives a source with no pictures, whose frames are empty.
    std::sort(paths.begin(), paths.end());
    return withFiles(paths);
}

CaptureFrame ImageFrameSource::frameAt(std::uint64_t index, int width, int height) {
    if (pictures_.empty()) return {};
    // With three pictures, frame 7 shows picture 1. A failed conversion leaves an empty cache
    // entry, which is tried again on the next request.
    const std::size_t picture = index % pictures_.size();
    auto& frame = frames_[{picture, width, height}];
    if (!frame) {
        if (auto pixels = sensorFrameFromPicture(*pictures_[picture], width, height)) {
            frame = ns::make<PixelBuffer>(std::move(pixels));
        }
    }
    return {frame, std::nullopt};
}

CaptureFrame GeneratedFrameSource::frameAt(std::uint64_t index, int width, int height) {
    auto picture = generator_(index);
    if (!picture) return {};
    auto pixels = sensorFrameFromPicture(*ui::Image::withCGImage(picture), width, height);
    return {pixels ? ns::make<PixelBuffer>(std::move(pixels)) : nullptr, std::nullopt};
}

CaptureFrame ScriptedFrameSource::frameAt(std::uint64_t index, int width, int height) {
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        const bool last = i + 1 == steps_.size();
        // With steps of 3, 2 and 1 frames, index 4 falls in the second step as its frame 1, and
        // index 10 in the last step as its frame 5.
        if (!last && index >= start + step.frames) {
            start += step.frames;
            continue;
        }
        CaptureFrame frame = step.source ? step.source->frameAt(index - start, width, height) : CaptureFrame{};
        // Only the step's first frame carries the text, even when the step has no source.
        if (index == start) frame.injectedQRCode = step.injectedQRCode;
        return frame;
    }
    return {};
}

}  // namespace av
