#pragma once

// An image that decodes what the platform decoder reads and, when it refuses the bytes, WebP
// through libwebp; a multi-frame image keeps its image source so that frames are decoded one at
// a time as a player shows them.

#include <cstdint>
#include <string>

#include "platform/cg/ImageSource.h"
#include "platform/cg/UIImage.h"
#include "platform/ns/Data.h"

class LZImage : public ui::Image {
    NS_OBJECT(LZImage, ui::Image)
public:
    LZImage(ns::Ref<cg::Image> bitmap, ui::ImageOrientation orientation);

    // Each answers empty when neither the platform decoder nor libwebp can read the bytes.
    static ns::Ref<LZImage> imageWithData(const ns::Data& data);
    static ns::Ref<LZImage> imageWithContentsOfFile(const std::string& path);
    static ns::Ref<LZImage> imageWithWebPData(const ns::Data& data);

    // Frames the source reports; 0 when no source could be made.
    std::int64_t imageCount() const { return imageCount_; }
    // Passes to play: the file's loop count, 1 when it gives none; 0 plays for ever.
    std::uint64_t loopCount() const { return loopCount_; }
    bool isGifImage() const { return imageCount_ >= 2 && imageSource_; }
    bool isWebP() const { return isWebP_; }

    // The frame at the index and, through `delay`, how long it shows in seconds: infinity when
    // there is no such frame, 0.08 when the file gives none.
    ns::Ref<ui::Image> imageAtIndex(std::int64_t index, float* delay) const;

private:
    void setUpFrames(const ns::Ref<cg::ImageSource>& source);

    ns::Ref<cg::ImageSource> imageSource_;
    std::int64_t imageCount_ = 0;
    std::uint64_t loopCount_ = 1;
    bool isWebP_ = false;
};
