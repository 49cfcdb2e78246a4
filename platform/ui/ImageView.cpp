/*
 * Draws one image placed by the content mode, or plays a list of images as frames. displayedImage
 * decides what is shown: the current frame while animating, else the highlighted image when
 * highlighted and set, else the plain image. drawRect, sizeThatFits and drawsEachFrame all go
 * through it. Animation is a chain of one-shot scheduled tasks, each advancing frame_, counting
 * loops and scheduling its successor. Each task holds only a weak reference, and stopAnimating and
 * the destructor cancel the pending task.
 */
#include "platform/ui/ImageView.h"

#include <algorithm>

namespace ui {

ImageView::ImageView() : ImageView(cg::rectZero) {}

ImageView::ImageView(const cg::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

ImageView::ImageView(ns::Ref<Image> image) : ImageView(cg::rectZero) {
    // The frame becomes the image's size at origin 0,0; a null image keeps the zero rect.
    if (image) setFrame({{0, 0}, image->size()});
    image_ = std::move(image);
}

ImageView::~ImageView() {
    // Cancelled so a pending frame task does not fire for a view being destroyed.
    frameTask_.cancel();
}

void ImageView::setImage(ns::Ref<Image> image) {
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(ns::Ref<Image> image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

ns::Ref<Image> ImageView::displayedImage() const {
    // The modulo keeps the index inside the list even if setAnimationImages shortened it
    // mid-animation, since that setter does not reset frame_.
    if (animating_ && !animationImages_.empty()) return animationImages_[frame_ % animationImages_.size()];
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

void ImageView::startAnimating() {
    // An empty list cannot animate, and a running animation is not restarted, so its frame and
    // loop count carry on.
    if (animationImages_.empty() || animating_) return;
    animating_ = true;
    frame_ = 0;
    loopsDone_ = 0;
    setNeedsDisplay();
    scheduleFrame();
}

void ImageView::stopAnimating() {
    animating_ = false;
    frameTask_.cancel();
    setNeedsDisplay();
}

void ImageView::scheduleFrame() {
    // Worked: 6 images with duration 0 take 6/30 = 0.2 s in all, 1/30 s each; with duration 1.2
    // each image gets 0.2 s.
    double duration = animationDuration_ > 0 ? animationDuration_ : static_cast<double>(animationImages_.size()) / 30.0;
    double perFrame = duration / static_cast<double>(animationImages_.size());
    // The task holds the view weakly: once the view is gone, lock fails and the chain of frames
    // ends.
    ns::Weak<ImageView> weak(this);
    frameTask_ = runAfter(perFrame, [weak] {
        auto self = weak.lock();
        if (!self || !self->animating_) return;
        ++self->frame_;
        // Past the last frame it wraps to 0 and counts a finished loop. Worked: 3 images, repeat
        // count 2: after frames 0,1,2,0,1,2 loopsDone reaches 2 and the animation stops, so
        // displayedImage falls back to the still image.
        if (self->frame_ >= self->animationImages_.size()) {
            self->frame_ = 0;
            ++self->loopsDone_;
            if (self->animationRepeatCount_ > 0 && self->loopsDone_ >= self->animationRepeatCount_) {
                self->stopAnimating();
                return;
            }
        }
        // Each task schedules exactly one successor, so one frame task is pending at a time.
        self->setNeedsDisplay();
        self->scheduleFrame();
    });
}

cg::Size ImageView::sizeThatFits(const cg::Size&) const {
    // The proposed size is ignored: the answer is the displayed image's size, or zero with no
    // image.
    auto image = displayedImage();
    return image ? image->size() : cg::Size{0, 0};
}

cg::Rect ImageView::imageRectForContentMode(const cg::Size& size) const {
    const auto& b = bounds();
    double w = b.size.width, h = b.size.height;
    switch (contentMode()) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw: return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            // An image with no positive size cannot be scaled, so it fills the bounds.
            if (size.width <= 0 || size.height <= 0) return b;
            double sx = w / size.width, sy = h / size.height;
            // Fit takes the smaller scale so all of the image shows; Fill takes the larger so the
            // bounds are covered. Worked: bounds 200x100, image 50x50, sx 4 and sy 2: Fit gives
            // 100x100 at x+50, Fill gives 200x200 at y-50.
            double s = contentMode() == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            cg::Size scaled{size.width * s, size.height * s};
            return {{b.origin.x + (w - scaled.width) / 2, b.origin.y + (h - scaled.height) / 2}, scaled};
        }
        default: break;
    }
    // The remaining modes keep the image's own size. They start centred, where Center and any
    // unlisted mode stay, then snap x or y to an edge. Worked: bounds width 100, image 40: centred
    // x is 30, Right gives 60.
    double x = b.origin.x + (w - size.width) / 2, y = b.origin.y + (h - size.height) / 2;
    switch (contentMode()) {
        case ContentMode::Top: y = b.origin.y; break;
        case ContentMode::Bottom: y = b.origin.y + h - size.height; break;
        case ContentMode::Left: x = b.origin.x; break;
        case ContentMode::Right: x = b.origin.x + w - size.width; break;
        case ContentMode::TopLeft:
            x = b.origin.x;
            y = b.origin.y;
            break;
        case ContentMode::TopRight:
            x = b.origin.x + w - size.width;
            y = b.origin.y;
            break;
        case ContentMode::BottomLeft:
            x = b.origin.x;
            y = b.origin.y + h - size.height;
            break;
        case ContentMode::BottomRight:
            x = b.origin.x + w - size.width;
            y = b.origin.y + h - size.height;
            break;
        default: break;
    }
    return {{x, y}, size};
}

void ImageView::drawRect(const cg::Rect&) {
    auto image = displayedImage();
    if (!image) return;
    image->drawInRect(imageRectForContentMode(image->size()));
}

bool ImageView::drawsEachFrame(double deviceScale) const {
    // A small image is composed faster from a kept copy than filtered again; a large one's copy
    // would cost its first frame a dozen milliseconds or so for every screenful of new memory.
    constexpr double kLeastPixels = 512.0 * 512.0;
    const auto image = displayedImage();
    if (!image) return false;
    const cg::Size shown = imageRectForContentMode(image->size()).size;
    // Worked: a 300x300-point rect on a 2x screen is 360000 device pixels, above 512² = 262144; at
    // 1x the same rect is 90000 and answers false.
    if (shown.width * shown.height * deviceScale * deviceScale < kLeastPixels) return false;
    const cg::Size pixels{image->size().width * image->scale(), image->size().height * image->scale()};
    // True only when the image is not shrunk on either axis. Worked: a 300-point-wide image at
    // scale 1 shown 300 wide at 2x covers 600 ≥ 300 device pixels.
    return shown.width * deviceScale >= pixels.width && shown.height * deviceScale >= pixels.height;
}

}  // namespace ui
