#pragma once

// An image drawn into the view's layer, clipped to a rounded rectangle, over an optional fill
// colour or vertical gradient, under an optional border and translucent mask colour. It draws
// through the asynchronous drawing cycle (synchronously unless asked), or, when asked, through
// an inner platform image view.

#include <optional>
#include <vector>

#include "platform/cg/Path.h"
#include "platform/ui/ImageView.h"
#include "ui/LZRoundedImageDrawingComponents.h"
#include "ui/LZUIControl.h"

class LZRoundedImageView : public LZUIControl {
    NS_OBJECT(LZRoundedImageView, LZUIControl)
public:
    static constexpr unsigned kAllCorners = ~0u;

    LZRoundedImageView();
    explicit LZRoundedImageView(const cg::Rect& frame);
    explicit LZRoundedImageView(double cornerRadius);
    LZRoundedImageView(double cornerRadius, unsigned roundedCorners);
    // Ready-made paths, kept through frame changes.
    LZRoundedImageView(const cg::Path& roundPath, const cg::Path& borderPath);

    const ns::Ref<ui::Image>& image() const { return image_; }
    virtual void setImage(ns::Ref<ui::Image> image);
    // An image, or image bytes (decoded); anything else clears the picture.
    void setImageObject(const ns::Id& object);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    unsigned roundedCorners() const { return roundedCorners_; }
    void setRoundedCorners(unsigned corners);
    bool showsCornerRadius() const { return showsCornerRadius_; }
    void setShowsCornerRadius(bool shows);
    double borderWidth() const { return borderWidth_; }
    virtual void setBorderWidth(double width);
    const ns::Ref<ui::Color>& borderColor() const { return borderColor_; }
    void setBorderColor(ns::Ref<ui::Color> color);
    const ns::Ref<ui::Color>& fillColor() const { return fillColor_; }
    void setFillColor(ns::Ref<ui::Color> color);
    const std::vector<ns::Ref<ui::Color>>& gradientColors() const { return gradientColors_; }
    void setGradientColors(std::vector<ns::Ref<ui::Color>> colors);
    const ns::Ref<ui::Color>& maskColor() const { return maskColor_; }
    void setMaskColor(ns::Ref<ui::Color> color);
    bool updatePathWhenViewSizeChanges() const { return updatePathWhenViewSizeChanges_; }
    void setUpdatePathWhenViewSizeChanges(bool update) { updatePathWhenViewSizeChanges_ = update; }
    bool useUIImageView() const { return useUIImageView_; }
    void setUseUIImageView(bool use);
    // YES: asynchronous drawing after a content change (policy 0); NO: always synchronous.
    bool enableAsyncDrawing() const { return drawingPolicy() != 1; }
    void setEnableAsyncDrawing(bool enable) { setDrawingPolicy(enable ? 0 : 1); }

    void setFrame(const cg::Rect& frame) override;
    void setContentMode(ui::ContentMode mode);
    cg::Size sizeThatFits(const cg::Size& size) const override;

    // Made on first use.
    const ns::Ref<ui::ImageView>& imageView();
    const ns::Ref<ui::View>& maskView();

    // What the next drawing reads, built on the main thread.
    ns::Ref<LZRoundedImageDrawingComponents> drawingComponentDictionary();
    // Draws the components into the context, in this order: clip, fill, gradient, image, border,
    // mask.
    static void drawWithContext(cg::Context& context, const cg::Rect& rect,
                                const LZRoundedImageDrawingComponents& components);

    using LZAsyncDrawingView::drawInRect;
    ns::Id currentDrawingUserInfo() override;
    bool drawInRect(const cg::Rect& rect, cg::Context& context, bool asynchronously, const ns::Id& userInfo) override;
    void drawingDidFinishAsynchronously(bool asynchronously, bool success) override;
    virtual void imageDrawingFinished() {}
    void displayLayer(ca::Layer& layer) override;

private:
    void commonInit();
    void applyInnerLayers();

    ns::Ref<ui::Image> image_;
    double cornerRadius_ = 0;
    unsigned roundedCorners_ = kAllCorners;
    bool showsCornerRadius_ = true;
    double borderWidth_ = 0;
    ns::Ref<ui::Color> borderColor_;
    ns::Ref<ui::Color> fillColor_;
    std::vector<ns::Ref<ui::Color>> gradientColors_;
    ns::Ref<ui::Color> maskColor_;
    bool updatePathWhenViewSizeChanges_ = true;
    bool useUIImageView_ = false;
    std::optional<cg::Path> roundPath_;
    std::optional<cg::Path> borderPath_;
    std::optional<cg::Gradient> gradient_;
    ns::Ref<ui::ImageView> imageView_;
    ns::Ref<ui::View> maskView_;
};
