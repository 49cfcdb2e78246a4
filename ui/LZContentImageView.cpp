/*
 * Loads a picture from a URL or a skin image name into a rounded image view, with a placeholder,
 * an optional progress ring, an optional GIF overlay and a corner flag image. setImageUrl restarts
 * loading only for a new URL or after no load or a failed one. loadImageWithPath serves a cached
 * or skin image at once; otherwise it asks the shared web image manager, whose callbacks hold the
 * view weakly. Every result passes through setImageLoaderImage, which sends it to the flag when
 * its URL equals the flag URL. The loaded_ flag gates the mask colour, the flag's visibility and
 * the fade-in in imageDrawingFinished.
 */
#include "ui/LZContentImageView.h"

#include "LZImage/LZWebImageManager.h"
#include "foundation/Localization.h"
#include "platform/ns/Text.h"
#include "platform/ui/ViewAnimation.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

bool isRemote(const std::string& path) {
    // Any path that starts with "http" in any letter case, https included, counts as remote; other
    // strings are treated as skin image names.
    return ns::lowercaseString(path).starts_with("http");
}

}  // namespace

LZContentImageView::LZContentImageView() : LZContentImageView(cg::rectZero) {}

LZContentImageView::LZContentImageView(const cg::Rect& frame) : LZRoundedImageView(frame) {
    commonInit();
}

void LZContentImageView::commonInit() {
    setIsAccessibilityElement(true);
    setAccessibilityLabel(localizedString("网络图像", ""));
    setAccessibilityTraits(ui::AccessibilityTraitImage);
}

LZContentImageView::~LZContentImageView() {
    LZWebImageManager::sharedManager()->cancelRequestForDelegate(this);
}

void LZContentImageView::setImageUrl(const std::optional<std::string>& url, const std::optional<std::string>& flagUrl,
                                     const ns::Ref<ui::Image>& placeholder, bool localCacheFileAsyncFirst) {
    // Two absent URLs do not count as the same, so setting no URL again still resets the view.
    const bool sameUrl = url && imageUrl_ && *url == *imageUrl_;
    // An unchanged URL is loaded again only when nothing was started or the last attempt failed.
    // The mask and the flag are refreshed either way.
    const bool restart =
        !sameUrl || loadState_ == LZContentImageLoadStateNone || loadState_ == LZContentImageLoadStateFailed;
    if (restart) {
        // A null placeholder leaves the previous picture on screen until the new one arrives.
        if (placeholder) setImage(placeholder);
        cancelCurrentImageLoading();
        // Clearing loaded_ hides the mask and the flag until a result is set. The next flag also
        // arms the fade-in for the next finished drawing.
        loaded_ = false;
        imageChangedAfterFadeinAnimation_ = true;
        imageUrl_ = url;
        setAccessibilityValue(url);
        if (url) {
            if (imageDidBeginDownloadBlock_) imageDidBeginDownloadBlock_();
            loadImageWithPath(*url, localCacheFileAsyncFirst);
        }
    }
    resetMaskColor();
    setFlagUrl(flagUrl);
}

void LZContentImageView::cancelCurrentImageLoading() {
    removeProgressView();
    LZWebImageManager::sharedManager()->cancelRequestForDelegate(this);
}

void LZContentImageView::removeProgressView() {
    if (!progressView_) return;
    progressView_->removeFromSuperview();
    progressView_.reset();
}

void LZContentImageView::loadImageWithPath(const std::string& path, bool localCacheFileAsyncFirst) {
    std::vector<std::string> alternatives;
    if (buildAlternativeImageUrlsBlock_) alternatives = buildAlternativeImageUrlsBlock_(path);
    ns::Ref<ui::Image> immediate;
    if (isRemote(path)) {
        // A remote picture is taken synchronously from the cache only on request; otherwise even a
        // cached picture goes through the manager.
        if (localCacheFileAsyncFirst) immediate = LZImageCache::sharedCache()->imageForURL(path);
    } else {
        // When no skin image has this name, the name itself is passed to the manager.
        immediate = skinImageNamed(path);
    }
    if (immediate) {
        // The result still goes through the flag check, so a path equal to the flag URL is shown
        // as the flag.
        setImageLoaderImage(immediate, path);
        loadState_ = LZContentImageLoadStateLoaded;
        return;
    }
    if (showDownloadProgress_) {
        // The ring is made once and reused. It starts hidden and appears only with the first
        // progress report.
        if (!progressView_) {
            progressView_ = ns::make<ui::CircularProgressView>(cg::makeRect(0, 0, 30, 30));
            progressView_->setProgress(0.05);
            progressView_->setRoundedCorners(true);
            addSubview(progressView_);
            progressView_->setProgressTintColor(skinColorForKey("ContentImageProgressTrackColor"));
            progressView_->setTrackTintColor(skinColorForKey("ContentImageProgressBackgroundColor"));
            progressView_->setCenter({cg::midX(bounds()), cg::midY(bounds())});
            progressView_->setShowsSeparatorLine(true);
            if (configProgressViewBlock_) configProgressViewBlock_(progressView_);
        }
        progressView_->setHidden(true);
    }
    loadState_ = LZContentImageLoadStateLoading;
    const ns::Weak<LZContentImageView> weak(ns::retained(this));
    LZWebImageManager::sharedManager()->loadImage(
        path, ns::retained(this), std::move(alternatives),
        [weak, path](const ns::Ref<LZImageLoadRequest>&, const ns::Ref<ui::Image>& image, const ns::Ref<ns::Data>&,
                     const ns::Ref<ns::Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            // Only an error with a non-zero code counts as failure. No image with no error still
            // sets the state to loaded.
            self->loadState_ =
                error && error->code() != 0 ? LZContentImageLoadStateFailed : LZContentImageLoadStateLoaded;
            self->removeProgressView();
            if (image) {
                self->setImageLoaderImage(image, path);
            } else if (self->failedPlaceholder_) {
                self->setImage(self->failedPlaceholder_);
            }
        },
        [weak](float progress, std::uint64_t, std::uint64_t, const ns::Ref<ui::Image>&) {
            auto self = weak.lock();
            // Progress updates only a ring that already exists, and is ignored once
            // showDownloadProgress is off.
            if (!self || !self->showDownloadProgress_ || !self->progressView_) return;
            self->progressView_->setHidden(false);
            self->progressView_->setProgress(progress);
        },
        true);
}

void LZContentImageView::setImageLoaderImage(const ns::Ref<ui::Image>& image, const std::optional<std::string>& url) {
    if (url && flagImageUrl_ && *url == *flagImageUrl_) {
        setFinalFlagImage(image);
    } else {
        setFinalImage(image);
    }
}

void LZContentImageView::setFinalImage(const ns::Ref<ui::Image>& image) {
    // Set first so the resetMaskColor call inside setImage applies the mask to the final picture.
    loaded_ = true;
    if (gifView_) gifView_->setHidden(true);
    // The placeholder stays until the final picture's drawing is installed.
    setReserveContentsBeforeNextDrawingComplete(true);
    // A GIF is detected by ".gif" anywhere in the lowercased URL, query included.
    if (allowPlayGif_ && imageUrl_ && ns::lowercaseString(*imageUrl_).find(".gif") != std::string::npos) {
        setGifImage(image);
    } else {
        resetMaskColor();
        setImage(image);
    }
    if (flagImageView_ && flagImageView_->image()) {
        const cg::Size flag = flagImageView_->bounds().size;
        // A flag at least as wide or as tall as the view is hidden, so a 40-point flag on a
        // 40-point view stays hidden.
        flagImageView_->setHidden(flag.width >= bounds().size.width || flag.height >= bounds().size.height);
    }
    if (imageDidFinishDownloadBlock_) imageDidFinishDownloadBlock_(ns::retained(this));
}

void LZContentImageView::setGifImage(const ns::Ref<ui::Image>& image) {
    resetMaskColor();
    setImage(image);
    // The GIF view is created once, above the static picture set just before, and is only hidden
    // between pictures.
    if (!gifView_) {
        gifView_ = ns::make<LZImageView>(bounds());
        gifView_->setBackgroundColor(ui::Color::clearColor());
        gifView_->setUserInteractionEnabled(false);
        addSubview(gifView_);
    }
    gifView_->setHidden(false);
    gifView_->setAnimationEnable(autoPlayGifIfReady_);
    gifView_->setImage(image);
}

void LZContentImageView::setFlagUrl(const std::optional<std::string>& flagUrl) {
    flagImageUrl_ = flagUrl;
    if (flagImageView_) {
        // The old flag is cleared at once, so it never shows beside a new picture while the new
        // flag loads.
        flagImageView_->setImage({});
        flagImageView_->setHidden(true);
    }
    if (!flagUrl) return;
    if (isRemote(*flagUrl)) {
        const ns::Weak<LZContentImageView> weak(ns::retained(this));
        // The flag asked for, not whatever flag is current on arrival: the picture of a flag
        // replaced meanwhile is dropped, never taken for the main picture.
        LZWebImageManager::sharedManager()->loadImage(
            *flagUrl, ns::retained(this),
            [weak, requested = *flagUrl](const ns::Ref<LZImageLoadRequest>&, const ns::Ref<ui::Image>& image,
                                         const ns::Ref<ns::Data>&, const ns::Ref<ns::Error>&) {
                auto self = weak.lock();
                if (self && self->flagImageUrl_ == requested) self->setFinalFlagImage(image);
            },
            nullptr);
    } else {
        // Skin flags are set at once; a missing skin image gives an empty flag.
        setFinalFlagImage(skinImageNamed(*flagUrl));
    }
}

void LZContentImageView::setFinalFlagImage(const ns::Ref<ui::Image>& image) {
    if (!flagImageView_) {
        flagImageView_ = ns::make<ui::ImageView>();
        flagImageView_->setHidden(true);
        addSubview(flagImageView_);
    }
    flagImageView_->setImage(image);
    // Sized to its image and pinned to the bottom right inside the border. Flexible left and top
    // margins keep it there when the view resizes.
    flagImageView_->sizeToFit();
    placeFlagImageView();
    flagImageView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleTopMargin);
    // Before the main picture is loaded the flag stays hidden; setFinalImage reveals it later.
    if (!loaded_) {
        flagImageView_->setHidden(true);
        return;
    }
    const cg::Size flag = flagImageView_->bounds().size;
    flagImageView_->setHidden(flag.height >= bounds().size.height || flag.width >= bounds().size.width);
}

void LZContentImageView::placeFlagImageView() {
    if (!flagImageView_) return;
    // Inset by the border width: on a 100-point-wide view with a border of 2, the flag's right
    // edge sits at 98.
    setRight(*flagImageView_, bounds().size.width - borderWidth());
    setBottom(*flagImageView_, bounds().size.height - borderWidth());
}

void LZContentImageView::setHiddenFlagImageView(bool hidden) {
    if (flagImageView_) flagImageView_->setHidden(hidden);
}

void LZContentImageView::offsetFlagImageViewPos(const cg::Size& offset) {
    if (!flagImageView_) return;
    // The flag is placed from scratch first, so repeated offsets do not add up.
    placeFlagImageView();
    cg::Rect frame = flagImageView_->frame();
    frame.origin.x += offset.width;
    frame.origin.y += offset.height;
    flagImageView_->setFrame(frame);
}

void LZContentImageView::setBorderWidth(double width) {
    LZRoundedImageView::setBorderWidth(width);
    placeFlagImageView();
}

void LZContentImageView::reloadUIElements() {
    resetMaskColor();
    setFlagUrl(flagImageUrl_);
}

void LZContentImageView::resetMaskColor() {
    // The skin's mask colour applies only to a loaded, unhighlighted picture whose masking is not
    // switched off.
    setMaskColor(loaded_ && !isHighlighted() && !ignoreImageMask_ ? skinColorForKey("ImageMaskColor") : nullptr);
}

void LZContentImageView::setImage(ns::Ref<ui::Image> image) {
    resetMaskColor();
    LZRoundedImageView::setImage(std::move(image));
}

void LZContentImageView::setHighlighted(bool highlighted) {
    LZRoundedImageView::setHighlighted(highlighted);
    setMaskColor(nullptr);
    resetMaskColor();
}

void LZContentImageView::updateFlagVisibility() {
    // Measures the image's own size rather than the flag view's size, and hides the flag only when
    // it is strictly larger than the view.
    if (!loaded_ || !flagImageView_ || !flagImageView_->image()) return;
    const cg::Size flag = flagImageView_->image()->size();
    const cg::Size view = bounds().size;
    flagImageView_->setHidden(flag.width > view.width || flag.height > view.height);
}

void LZContentImageView::setFrame(const cg::Rect& frame) {
    LZRoundedImageView::setFrame(frame);
    const cg::Size size = bounds().size;
    if (progressView_) {
        const cg::Size ring = progressView_->bounds().size;
        // Keeps the ring centred at its own size: a 30-point ring in a 100x80 view goes to 35,25.
        progressView_->setFrame(
            cg::makeRect((size.width - ring.width) * 0.5, (size.height - ring.height) * 0.5, ring.width, ring.height));
    }
    if (gifView_) gifView_->setFrame(bounds());
    updateFlagVisibility();
}

void LZContentImageView::imageDrawingFinished() {
    // Placeholders never fade; only a loaded picture may.
    if (!loaded_) return;
    if (animationWhenFinalImageReceived_ && imageChangedAfterFadeinAnimation_ && !isHidden()) {
        setAlpha(0.1);
        ui::ViewAnimation::beginAnimations("ViewAnimation");
        ui::ViewAnimation::setAnimationDuration(0.3);
        ui::ViewAnimation::setAnimationCurve(ui::ViewAnimationCurve::EaseInOut);
        setAlpha(1.0);
        ui::ViewAnimation::commitAnimations();
    }
    // Cleared whether or not the animation ran, so each new URL fades in at most once.
    imageChangedAfterFadeinAnimation_ = false;
}
