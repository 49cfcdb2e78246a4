#pragma once

// An image view that plays an animated LZImage while it is in a window.

#include "LZImage/LZGifPalyer.h"
#include "platform/ns/KeyValueCoding.h"
#include "platform/ui/ImageView.h"

class LZImageView : public ui::ImageView, public LZGifPalyerDelegate {
    NS_OBJECT(LZImageView, ui::ImageView)
public:
    LZImageView();
    explicit LZImageView(const cg::Rect& frame);
    ~LZImageView() override;

    // A new image throws any playing animation away and starts its own when it is a GIF.
    void setImage(ns::Ref<ui::Image> image) override;
    void setImage(ns::Ref<ui::Image> image, bool isNew);

    bool isAnimationEnable() const { return animationEnable_; }
    // NO shows the GIF's first frame and drops the player.
    void setAnimationEnable(bool enable);
    void pauseAnimation();
    void startAnimation();
    void stopGifAnimating();
    void tryGifAnimating();

    const ns::Ref<LZImage>& gifImage() const { return gifImage_; }
    void setGifImage(ns::Ref<LZImage> image) { gifImage_ = std::move(image); }
    const ns::Ref<LZGifPalyer>& gifPlayer() const { return gifPlayer_; }

    void gifPlayerDidUpdateImage(LZGifPalyer& player, const ns::Ref<ui::Image>& image, std::uint64_t index) override;
    void didMoveToWindow() override;

    static void declareProperties(ns::Properties<LZImageView>& properties);

private:
    bool animationEnable_ = true;
    ns::Ref<LZImage> gifImage_;
    ns::Ref<LZGifPalyer> gifPlayer_;
};
