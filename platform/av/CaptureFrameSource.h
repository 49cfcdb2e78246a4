#pragma once

// Where the camera stand-in's pictures come from. A source is asked for frame after frame, at the
// size of the session's preset, landscape as a phone's sensor gives them: the upright picture
// turned a quarter turn anticlockwise (the preview turns it back). Sources are asked on the main
// thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/av/PixelBuffer.h"
#include "platform/cg/Image.h"
#include "platform/cg/UIImage.h"
#include "platform/ns/Object.h"

namespace av {

struct CaptureFrame {
    ns::Ref<PixelBuffer> pixelBuffer;
    // A QR text the platform's recognition reports with this frame, whatever the picture shows.
    std::optional<std::string> injectedQRCode;
};

class CaptureFrameSource : public ns::Object {
    NS_OBJECT_NAMED(CaptureFrameSource, "LZCaptureFrameSource", ns::Object)
public:
    // The frame of that number (from 0) and size; no pixel buffer when there is none to give.
    virtual CaptureFrame frameAt(std::uint64_t index, int width, int height) = 0;
};

// The upright picture filled into a landscape frame of the size (aspect kept, centred, the
// overflow cut) and turned as the sensor gives it.
ns::Ref<cg::Image> sensorFrameFromPicture(const ui::Image& upright, int width, int height);

// Pictures shown one a frame, in order, looped.
class ImageFrameSource final : public CaptureFrameSource {
    NS_OBJECT_NAMED(ImageFrameSource, "LZImageFrameSource", CaptureFrameSource)
public:
    explicit ImageFrameSource(std::vector<ns::Ref<ui::Image>> pictures) : pictures_(std::move(pictures)) {}
    // The image files; a file that holds no image is left out.
    static ns::Ref<ImageFrameSource> withFiles(const std::vector<std::string>& paths);
    // The image files of the folder, by name.
    static ns::Ref<ImageFrameSource> withFolder(const std::string& path);

    std::size_t pictureCount() const { return pictures_.size(); }
    CaptureFrame frameAt(std::uint64_t index, int width, int height) override;

private:
    std::vector<ns::Ref<ui::Image>> pictures_;
    // Each picture is turned into a frame once per frame size.
    std::map<std::tuple<std::size_t, int, int>, ns::Ref<PixelBuffer>> frames_;
};

// A new upright picture made for every frame (a generator of test scenes, for example).
class GeneratedFrameSource final : public CaptureFrameSource {
    NS_OBJECT_NAMED(GeneratedFrameSource, "LZGeneratedFrameSource", CaptureFrameSource)
public:
    using Generator = std::function<ns::Ref<cg::Image>(std::uint64_t index)>;
    explicit GeneratedFrameSource(Generator generator) : generator_(std::move(generator)) {}
    CaptureFrame frameAt(std::uint64_t index, int width, int height) override;

private:
    Generator generator_;
};

// A script: so many frames of one source, then so many of the next...; the last step goes on for
// ever. A step may have the platform's recognition report a text with its first frame.
class ScriptedFrameSource final : public CaptureFrameSource {
    NS_OBJECT_NAMED(ScriptedFrameSource, "LZScriptedFrameSource", CaptureFrameSource)
public:
    struct Step {
        std::uint64_t frames = 1;
        ns::Ref<CaptureFrameSource> source;
        std::optional<std::string> injectedQRCode;
    };
    explicit ScriptedFrameSource(std::vector<Step> steps) : steps_(std::move(steps)) {}
    CaptureFrame frameAt(std::uint64_t index, int width, int height) override;

private:
    std::vector<Step> steps_;
};

}  // namespace av
