/*
 * Draws an image with rounded clipping, fill, gradient, border and mask, from a snapshot of its
 * settings. The view keeps these settings in fields. Each setter that changes one marks the view
 * for display, and the path and gradient setters drop their cached value so the next snapshot
 * rebuilds it. Before a drawing, currentDrawingUserInfo copies the fields into a components
 * object, and drawInRect hands that object to the static drawWithContext, which reads nothing from
 * the view. With useUIImageView the image goes instead to a lazily made inner image view and mask
 * view, whose layers take the radius and border, and displayLayer skips the layer drawing.
 */
#include "ui/LZRoundedImageView.h"

#include "platform/ns/Data.h"
#include "platform/ns/DeviceProfile.h"
#include "ui/ImageDraw.h"

LZRoundedImageView::LZRoundedImageView() : LZRoundedImageView(cg::rectZero) {}

LZRoundedImageView::LZRoundedImageView(const cg::Rect& frame) : LZUIControl(frame) {
    commonInit();
}

LZRoundedImageView::LZRoundedImageView(double cornerRadius) : LZRoundedImageView(cornerRadius, kAllCorners) {}

// These values are set directly, so no cached path exists yet to drop.
LZRoundedImageView::LZRoundedImageView(double cornerRadius, unsigned roundedCorners) : LZUIControl(cg::rectZero) {
    commonInit();
    cornerRadius_ = cornerRadius;
    roundedCorners_ = roundedCorners;
}

LZRoundedImageView::LZRoundedImageView(const cg::Path& roundPath, const cg::Path& borderPath)
    : LZUIControl(cg::rectZero) {
    commonInit();
    roundPath_ = roundPath;
    borderPath_ = borderPath;
    // Turning off path updates keeps the given paths through setFrame; the radius and corner
    // setters still drop the round path.
    updatePathWhenViewSizeChanges_ = false;
}

void LZRoundedImageView::commonInit() {
    setUserInteractionEnabled(false);
    setBackgroundColor(ui::Color::clearColor());
    // Policy 1 is synchronous drawing, as enableAsyncDrawing reads it.
    setDrawingPolicy(1);
}

void LZRoundedImageView::setImage(ns::Ref<ui::Image> image) {
    if (image == image_) return;
    // The flag is raised before the change so the asynchronous policy sees new contents for the
    // next drawing.
    setContentsChangedAfterLastAsyncDrawing(true);
    image_ = std::move(image);
    setNeedsDisplay();
    if (imageView_) imageView_->setImage(image_);
}

void LZRoundedImageView::setImageObject(const ns::Id& object) {
    // An image object is retained as is, and data is decoded; a failed decode hands setImage
    // whatever withData returns.
    if (auto* image = dynamic_cast<ui::Image*>(object.get())) {
        setImage(ns::retained(image));
    } else if (auto* data = dynamic_cast<ns::Data*>(object.get())) {
        setImage(ui::Image::withData(*data));
    } else {
        setImage({});
    }
}

void LZRoundedImageView::setCornerRadius(double radius) {
    if (radius != cornerRadius_) {
        cornerRadius_ = radius;
        // The cached round path holds the old radius, so it must be rebuilt on the next snapshot.
        roundPath_.reset();
        setNeedsDisplay();
    }
    // The inner layers are updated even when the value is unchanged, so a call also resyncs them
    // after a switch.
    applyInnerLayers();
}

void LZRoundedImageView::setRoundedCorners(unsigned corners) {
    if (corners == roundedCorners_) return;
    roundedCorners_ = corners;
    roundPath_.reset();
    setNeedsDisplay();
}

void LZRoundedImageView::setShowsCornerRadius(bool shows) {
    if (shows == showsCornerRadius_) return;
    showsCornerRadius_ = shows;
    setNeedsDisplay();
}

void LZRoundedImageView::setBorderWidth(double width) {
    if (width != borderWidth_) {
        borderWidth_ = width;
        setNeedsDisplay();
    }
    applyInnerLayers();
}

void LZRoundedImageView::setBorderColor(ns::Ref<ui::Color> color) {
    if (color != borderColor_) {
        borderColor_ = std::move(color);
        setNeedsDisplay();
    }
    applyInnerLayers();
}

void LZRoundedImageView::setFillColor(ns::Ref<ui::Color> color) {
    if (color == fillColor_) return;
    fillColor_ = std::move(color);
    setNeedsDisplay();
}

void LZRoundedImageView::setGradientColors(std::vector<ns::Ref<ui::Color>> colors) {
    // Comparison is element by element on the references, so an equal list keeps the cached
    // gradient.
    if (colors == gradientColors_) return;
    gradientColors_ = std::move(colors);
    gradient_.reset();
    setNeedsDisplay();
}

void LZRoundedImageView::setMaskColor(ns::Ref<ui::Color> color) {
    if (color != maskColor_) {
        maskColor_ = std::move(color);
        setNeedsDisplay();
    }
    // The mask view exists and shows only in inner-image-view mode; a null colour hides it.
    if (useUIImageView_) {
        maskView()->setHidden(!maskColor_);
        maskView()->setBackgroundColor(maskColor_);
    }
}

void LZRoundedImageView::setFrame(const cg::Rect& frame) {
    // The cached paths were built from the old bounds; a call with the same frame keeps them.
    if (frame != this->frame() && updatePathWhenViewSizeChanges_) {
        roundPath_.reset();
        borderPath_.reset();
    }
    LZUIControl::setFrame(frame);
}

void LZRoundedImageView::setContentMode(ui::ContentMode mode) {
    ui::View::setContentMode(mode);
    if (imageView_) imageView_->setContentMode(mode);
}

cg::Size LZRoundedImageView::sizeThatFits(const cg::Size&) const {
    return image_ ? image_->size() : cg::Size{};
}

const ns::Ref<ui::ImageView>& LZRoundedImageView::imageView() {
    if (!imageView_) {
        imageView_ = ns::make<ui::ImageView>(bounds());
        imageView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
        imageView_->setContentMode(contentMode());
        imageView_->setClipsToBounds(true);
    }
    return imageView_;
}

const ns::Ref<ui::View>& LZRoundedImageView::maskView() {
    if (!maskView_) {
        maskView_ = ns::make<ui::View>(bounds());
        maskView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
        maskView_->setHidden(true);
        maskView_->setOpaque(false);
        maskView_->setUserInteractionEnabled(false);
    }
    return maskView_;
}

void LZRoundedImageView::setUseUIImageView(bool use) {
    if (use == useUIImageView_) return;
    useUIImageView_ = use;
    if (use) {
        // Index 0 puts the image under any other subviews, and the mask goes just above it so it
        // tints the image.
        insertSubviewAtIndex(imageView(), 0);
        imageView_->setImage(image_);
        insertSubviewAboveSubview(maskView(), imageView_.get());
        maskView_->setBackgroundColor(maskColor_);
    } else {
        if (imageView_) {
            imageView_->removeFromSuperview();
            imageView_->setImage({});
        }
        if (maskView_) maskView_->removeFromSuperview();
    }
    applyInnerLayers();
}

void LZRoundedImageView::applyInnerLayers() {
    // Without the inner views the corners come from the clip path in drawing, so their layers get
    // no radius or border.
    const double radius = useUIImageView_ ? cornerRadius_ : 0;
    if (imageView_) {
        imageView_->layer()->setCornerRadius(radius);
        imageView_->layer()->setBorderWidth(useUIImageView_ ? borderWidth_ : 0);
        imageView_->layer()->setBorderColor(useUIImageView_ && borderColor_ ? borderColor_->cgColor()
                                                                            : cg::Color::clear());
    }
    if (maskView_) maskView_->layer()->setCornerRadius(radius);
}

ns::Ref<LZRoundedImageDrawingComponents> LZRoundedImageView::drawingComponentDictionary() {
    auto components = ns::make<LZRoundedImageDrawingComponents>();
    components->image = image_;
    components->fillColor = fillColor_;
    components->maskColor = maskColor_;
    if (!gradientColors_.empty()) {
        // The gradient is cached until setGradientColors; null colours are skipped, so the stops
        // can be fewer than the list.
        if (!gradient_) {
            cg::Gradient gradient;
            for (const auto& colour : gradientColors_) {
                if (colour) gradient.colors.push_back(colour->cgColor());
            }
            gradient_ = std::move(gradient);
        }
        components->gradient = gradient_;
    }
    if (showsCornerRadius_) {
        // The path uses the bounds at the time of the snapshot and stays cached until radius,
        // corners or frame change.
        if (!roundPath_) roundPath_ = cg::Path::roundedRect(bounds(), roundedCorners_, {cornerRadius_, cornerRadius_});
        components->roundPath = roundPath_;
    }
    components->borderWidth = borderWidth_;
    if (borderWidth_ > 0) {
        if (borderColor_) components->borderColor = borderColor_->cgColor();
        // The border path is the plain bounds rectangle; the rounding comes only from the clip.
        if (!borderPath_) borderPath_ = cg::Path::rect(bounds());
        components->borderPath = borderPath_;
    }
    components->contentMode = contentMode();
    // The scale is read here so the drawing never asks for it.
    components->screenScale = ns::DeviceProfile::current().scale;
    return components;
}

void LZRoundedImageView::drawWithContext(cg::Context& context, const cg::Rect& rect,
                                         const LZRoundedImageDrawingComponents& components) {
    // The clip set first also bounds the fill, gradient, image, border and mask drawn after it.
    if (components.roundPath) context.clipToPath(*components.roundPath);
    if (components.fillColor) {
        context.setFillColor(components.fillColor->cgColor());
        context.fillRect(rect);
    }
    if (components.gradient) {
        // The gradient runs top to bottom along the rect's vertical centre line.
        context.drawLinearGradient(*components.gradient, {cg::midX(rect), cg::minY(rect)},
                                   {cg::midX(rect), cg::maxY(rect)});
    }
    if (components.image) {
        // The image is redrawn upright first; if that gives nothing, no image is drawn.
        if (auto upright = fixOrientation(components.image))
            ::drawInRect(*upright, rect, components.contentMode, context);
    }
    if (components.borderWidth > 0 && components.borderPath) {
        context.setStrokeColor(components.borderColor);
        // The width is multiplied by the screen scale: a border of 1 at scale 2 strokes 2.
        context.setLineWidth(components.borderWidth * components.screenScale);
        context.beginPath();
        context.addPath(*components.borderPath);
        context.strokePath();
    }
    // The mask is filled last, over everything beneath, including the border.
    if (components.maskColor) {
        context.setFillColor(components.maskColor->cgColor());
        context.fillRect(rect);
    }
}

ns::Id LZRoundedImageView::currentDrawingUserInfo() {
    return drawingComponentDictionary();
}

bool LZRoundedImageView::drawInRect(const cg::Rect& rect, cg::Context& context, bool, const ns::Id& userInfo) {
    // User info of any other type draws nothing, yet the drawing is still reported as done.
    if (const auto* components = dynamic_cast<const LZRoundedImageDrawingComponents*>(userInfo.get())) {
        drawWithContext(context, rect, *components);
    }
    return true;
}

void LZRoundedImageView::drawingDidFinishAsynchronously(bool, bool success) {
    // The hook runs only after a successful drawing.
    if (success) imageDrawingFinished();
}

void LZRoundedImageView::displayLayer(ca::Layer& layer) {
    // In inner-image-view mode the layer draws nothing of its own, so the inner views are all that
    // show.
    if (useUIImageView_) return;
    LZUIControl::displayLayer(layer);
}
