#pragma once

// Steps through the frames of an animated LZImage, each for its own delay, on one-shot timers of
// the main queue, and honours the image's loop count.

#include <cstdint>

#include "LZImage/LZImage.h"
#include "platform/dispatch/TimerSource.h"
#include "platform/ns/WeakProtocol.h"

class LZGifPalyer;

class LZGifPalyerDelegate {
public:
    virtual ~LZGifPalyerDelegate() = default;
    virtual void gifPlayerDidUpdateImage(LZGifPalyer& player, const ns::Ref<ui::Image>& image, std::uint64_t index) = 0;
    virtual void gifPlayerStartPlay(LZGifPalyer&) {}
    virtual void gifPlayerDidStopPlay(LZGifPalyer&) {}
};

class LZGifPalyer : public ns::Object {
    NS_OBJECT(LZGifPalyer, ns::Object)
public:
    explicit LZGifPalyer(ns::Ref<LZImage> image);
    ~LZGifPalyer() override;

    // Nil unless the image is animated.
    static ns::Ref<LZGifPalyer> playerWithImage(const ns::Ref<LZImage>& image);

    void startPlay();
    // Keeps the frame and the pass: startPlay goes on with the next frame.
    void pause();
    // Back to the first frame and pass.
    void stopPlay();
    bool isPlaying() const { return playing_; }
    void nextFrame();

    // The delegate must be an ns::Object that implements LZGifPalyerDelegate; it is not retained.
    void setDelegate(const ns::Ref<ns::Object>& delegate) { delegate_.setObject(delegate); }
    const ns::Ref<LZImage>& image() const { return image_; }
    std::int64_t currentImageIndex() const { return currentImageIndex_; }
    std::uint64_t currentLoop() const { return currentLoop_; }

private:
    void halt(bool rewind);

    ns::Ref<LZImage> image_;
    ns::WeakProtocol<LZGifPalyerDelegate> delegate_;
    bool playing_ = false;
    std::int64_t currentImageIndex_ = 0;
    std::uint64_t currentLoop_ = 0;
    ns::Ref<dispatch::TimerSource> timer_;
};
