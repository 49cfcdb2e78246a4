/*
 * Declares the network image view's interface. The four-argument setImageUrl is the single real
 * loader, and every shorter overload forwards to it. Each load keeps its URL, flag URL, a numeric
 * load state and a separate loaded flag, and it reports through optional callbacks for download
 * start, finish and save to disk. A further callback styles the progress ring, and another can
 * supply extra URLs for a given URL. The progress ring, flag view and GIF view are exposed as
 * shared references, and each may be null until the view creates it.
 */
#pragma once

// The network image view: a placeholder, then the picture of an image URL (image cache first,
// then the image loader), a download progress ring, a failure placeholder, GIF playing, a small
// flag image in the bottom-right corner and the skin's image mask over a loaded picture. A skin
// image name stands in for a URL wherever one is taken.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LZImage/LZImageView.h"
#include "platform/ui/CircularProgressView.h"
#include "ui/LZRoundedImageView.h"

// Values kept in loadState_. Both the accessor and the setter use a plain int, so any value can be
// stored, including ones outside these four.
enum LZContentImageLoadState : int {
    LZContentImageLoadStateNone = 0,
    LZContentImageLoadStateLoading = 1,
    LZContentImageLoadStateLoaded = 2,
    LZContentImageLoadStateFailed = 3,
};

class LZContentImageView final : public LZRoundedImageView {
    NS_OBJECT(LZContentImageView, LZRoundedImageView)
public:
    using AlternativeUrlsBlock = std::function<std::vector<std::string>(const std::string& url)>;
    using Block = std::function<void()>;
    using ViewBlock = std::function<void(const ns::Ref<LZContentImageView>& view)>;
    using ProgressViewBlock = std::function<void(const ns::Ref<ui::CircularProgressView>& ring)>;

    LZContentImageView();
    explicit LZContentImageView(const cg::Rect& frame);
    ~LZContentImageView() override;

    // The one loading entry. The same URL again changes nothing while it loads or once loaded;
    // after a failure (or before any load) it loads again.
    void setImageUrl(const std::optional<std::string>& url, const std::optional<std::string>& flagUrl,
                     const ns::Ref<ui::Image>& placeholder, bool localCacheFileAsyncFirst);
    // Every convenience overload passes true for localCacheFileAsyncFirst. A missing flag URL
    // becomes nullopt and a missing placeholder becomes null.
    void setImageUrl(const std::optional<std::string>& url) { setImageUrl(url, std::nullopt, nullptr, true); }
    void setImageUrl(const std::optional<std::string>& url, const ns::Ref<ui::Image>& placeholder) {
        setImageUrl(url, std::nullopt, placeholder, true);
    }
    void setImageUrl(const std::optional<std::string>& url, const std::optional<std::string>& flagUrl) {
        setImageUrl(url, flagUrl, nullptr, true);
    }
    void setImageUrl(const std::optional<std::string>& url, const std::optional<std::string>& flagUrl,
                     const ns::Ref<ui::Image>& placeholder) {
        setImageUrl(url, flagUrl, placeholder, true);
    }

    const std::optional<std::string>& imageUrl() const { return imageUrl_; }
    const std::optional<std::string>& flagImageUrl() const { return flagImageUrl_; }
    // Returns the raw int, so callers compare it with the enum values above.
    int loadState() const { return loadState_; }
    // Stores the value as given, with no range check or transition rule.
    void setLoadState(int state) { loadState_ = state; }
    // Kept apart from loadState_, and neither is updated from the other here.
    bool imageLoaded() const { return loaded_; }
    // Can only set the flag to true; nothing declared here sets it back to false.
    void markAsLoaded() { loaded_ = true; }
    // Removes the progress ring and cancels this view's requests; a cancelled request never
    // calls back.
    void cancelCurrentImageLoading();
    void reloadUIElements();
    void resetMaskColor();
    // Also counts as hidden when the flag view has never been created, so a view with no flag
    // answers true.
    bool hiddenFlagImageView() const { return !flagImageView_ || flagImageView_->isHidden(); }
    void setHiddenFlagImageView(bool hidden);
    void offsetFlagImageViewPos(const cg::Size& offset);
    void setFlagUrl(const std::optional<std::string>& flagUrl);
    void setGifImage(const ns::Ref<ui::Image>& image);
    void setFinalImage(const ns::Ref<ui::Image>& image);
    void setFinalFlagImage(const ns::Ref<ui::Image>& image);
    void setImageLoaderImage(const ns::Ref<ui::Image>& image, const std::optional<std::string>& url);
    void loadImageWithPath(const std::string& path, bool localCacheFileAsyncFirst);

    bool ignoreImageMask() const { return ignoreImageMask_; }
    void setIgnoreImageMask(bool ignore) { ignoreImageMask_ = ignore; }
    bool showDownloadProgress() const { return showDownloadProgress_; }
    void setShowDownloadProgress(bool show) { showDownloadProgress_ = show; }
    const ns::Ref<ui::Image>& failedPlaceholder() const { return failedPlaceholder_; }
    // The image is taken by value and moved in, so callers may pass a temporary without an extra
    // reference count.
    void setFailedPlaceholder(ns::Ref<ui::Image> image) { failedPlaceholder_ = std::move(image); }
    bool isAnimationWhenFinalImageReceived() const { return animationWhenFinalImageReceived_; }
    void setIsAnimationWhenFinalImageReceived(bool animate) { animationWhenFinalImageReceived_ = animate; }
    bool imageChangedAfterFadeinAnimation() const { return imageChangedAfterFadeinAnimation_; }
    void setImageChangedAfterFadeinAnimation(bool changed) { imageChangedAfterFadeinAnimation_ = changed; }
    bool allowPlayGif() const { return allowPlayGif_; }
    void setAllowPlayGif(bool allow) { allowPlayGif_ = allow; }
    bool autoPlayGifIfReady() const { return autoPlayGifIfReady_; }
    void setAutoPlayGifIfReady(bool play) { autoPlayGifIfReady_ = play; }
    // The block receives the requested URL and returns the candidate URLs built from it. The block
    // is stored as given and may be empty.
    void setBuildAlternativeImageUrlsBlock(AlternativeUrlsBlock block) {
        buildAlternativeImageUrlsBlock_ = std::move(block);
    }
    void setImageDidBeginDownloadBlock(Block block) { imageDidBeginDownloadBlock_ = std::move(block); }
    void setImageDidFinishDownloadBlock(ViewBlock block) { imageDidFinishDownloadBlock_ = std::move(block); }
    void setImageDidFinishSaveToDiskBlock(Block block) { imageDidFinishSaveToDiskBlock_ = std::move(block); }
    void setConfigProgressViewBlock(ProgressViewBlock block) { configProgressViewBlock_ = std::move(block); }

    // While a download runs and progress has been reported.
    const ns::Ref<ui::CircularProgressView>& progressView() const { return progressView_; }
    const ns::Ref<ui::ImageView>& flagImageView() const { return flagImageView_; }
    const ns::Ref<LZImageView>& gifView() const { return gifView_; }

    using LZRoundedImageView::setImage;
    void setImage(ns::Ref<ui::Image> image) override;
    void setHighlighted(bool highlighted) override;
    void setBorderWidth(double width) override;
    void setFrame(const cg::Rect& frame) override;
    void imageDrawingFinished() override;

private:
    void commonInit();
    void placeFlagImageView();
    void removeProgressView();
    void updateFlagVisibility();

    // Empty optional means no URL has been set, which is different from an empty string.
    std::optional<std::string> imageUrl_;
    std::optional<std::string> flagImageUrl_;
    // Starts as None (0) and holds a value of LZContentImageLoadState, stored as int.
    int loadState_ = LZContentImageLoadStateNone;
    bool loaded_ = false;
    bool ignoreImageMask_ = false;
    bool showDownloadProgress_ = false;
    // Null until setFailedPlaceholder is called.
    ns::Ref<ui::Image> failedPlaceholder_;
    bool animationWhenFinalImageReceived_ = false;
    bool imageChangedAfterFadeinAnimation_ = false;
    bool allowPlayGif_ = false;
    bool autoPlayGifIfReady_ = false;
    // An empty std::function means the block is unset, and the callbacks below follow the same
    // rule.
    AlternativeUrlsBlock buildAlternativeImageUrlsBlock_;
    Block imageDidBeginDownloadBlock_;
    ViewBlock imageDidFinishDownloadBlock_;
    Block imageDidFinishSaveToDiskBlock_;
    ProgressViewBlock configProgressViewBlock_;
    // Null except while a download runs and progress has been reported.
    ns::Ref<ui::CircularProgressView> progressView_;
    // May stay null, which hiddenFlagImageView treats as hidden.
    ns::Ref<ui::ImageView> flagImageView_;
    ns::Ref<LZImageView> gifView_;
};
