#pragma once

#include <vector>

#include "platform/cg/UIImage.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/View.h"

namespace ui {

// Shows an image (or its highlighted image) by the content mode, or plays a list of images.
class ImageView : public View {
    NS_OBJECT_NAMED(ImageView, "UIImageView", View)
public:
    ImageView();
    explicit ImageView(const cg::Rect& frame);
    // Sized to the image.
    explicit ImageView(ns::Ref<Image> image);
    ~ImageView() override;

    const ns::Ref<Image>& image() const { return image_; }
    virtual void setImage(ns::Ref<Image> image);
    const ns::Ref<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ns::Ref<Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    const std::vector<ns::Ref<Image>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<ns::Ref<Image>> images) { animationImages_ = std::move(images); }
    // 0: one thirtieth of a second per image.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    // 0: for ever.
    std::int64_t animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(std::int64_t count) { animationRepeatCount_ = count; }
    virtual void startAnimating();
    virtual void stopAnimating();
    virtual bool isAnimating() const { return animating_; }
    // The image shown now (the current frame while animating).
    ns::Ref<Image> displayedImage() const;

    cg::Size sizeThatFits(const cg::Size& size) const override;
    void drawRect(const cg::Rect& rect) override;
    // A large image shown at its own size or larger: filtered pixel for pixel, about as cheaply as
    // a copy of it is composed.
    bool drawsEachFrame(double deviceScale) const override;
    // Where the image is drawn in the bounds, by the content mode.
    cg::Rect imageRectForContentMode(const cg::Size& imageSize) const;

private:
    void scheduleFrame();

    ns::Ref<Image> image_;
    ns::Ref<Image> highlightedImage_;
    bool highlighted_ = false;
    std::vector<ns::Ref<Image>> animationImages_;
    double animationDuration_ = 0;
    std::int64_t animationRepeatCount_ = 0;
    bool animating_ = false;
    std::size_t frame_ = 0;
    std::int64_t loopsDone_ = 0;
    ScheduledTask frameTask_;
};

}  // namespace ui
