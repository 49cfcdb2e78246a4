/*
 * The pull header reacts to state changes. setPrlmState turns or hides the arrow, runs or stops
 * the spinner, rewrites the prompt and shows the refresh time when the wrapper has one.
 * layoutSubviews then places everything relative to the header's bottom edge, using headerHeight.
 * Arrow and frame changes go through Core Animation transactions, either timed or with actions
 * disabled.
 */
#include "ui/PRLMHeaderView.h"

#include <numbers>

#include "foundation/Localization.h"
#include "platform/ca/Transaction.h"
#include "platform/ui/Font.h"
#include "ui/DeviceHelpers.h"
#include "ui/PRLMTableViewWrapper.h"

PRLMHeaderView::PRLMHeaderView(const cg::Rect& frame) : PRLMHeaderFooterView(frame) {
    lastUpdateTimeLabel_ = ns::make<ui::Label>();
    lastUpdateTimeLabel_->setFont(ui::Font::systemFontOfSize(12));
    lastUpdateTimeLabel_->setTextColor(promptColor());
    lastUpdateTimeLabel_->setBackgroundColor(ui::Color::clearColor());
    lastUpdateTimeLabel_->setTextAlignment(ui::TextAlignment::Center);
    lastUpdateTimeLabel_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    lastUpdateTimeLabel_->setHidden(true);
    addSubview(lastUpdateTimeLabel_);
    arrowImageLayer_ = ns::make<ca::Layer>();
    // When the image is missing, the layer stays empty but is still laid out.
    if (const ns::Ref<ui::Image> arrow = arrowImage()) arrowImageLayer_->setContents(arrow->cgImage());
    arrowImageLayer_->setContentsGravity(ca::ContentsGravity::ResizeAspect);
    layer()->addSublayer(arrowImageLayer_);
    // The state starts as Normal, so the first prompt is the pull-to-refresh text.
    promptLabel()->setText(localizedPromptText());
}

ns::Ref<ui::Image> PRLMHeaderView::arrowImage() const {
    return ui::Image::imageNamed("prlm_pull_refresh_arrow.png");
}

std::optional<std::string> PRLMHeaderView::localizedPromptText() const {
    switch (prlmState()) {
        case PRLMStateReleaseToRefresh: return localizedStringNoComment("松开即可刷新...");
        case PRLMStateNormal: return localizedStringNoComment("下拉可以刷新...");
        case PRLMStateLoading: return localizedStringNoComment("加载中...");
        // This state gives an empty text; NoMore and any other value give nil.
        case PRLMStateFinishedWithoutHeader: return std::string();
        default: return std::nullopt;
    }
}

std::string PRLMHeaderView::localizedLastUpdateTimeText(const ns::Date& date) const {
    // The date's description is appended as it is, with no formatting of its own.
    return "最后更新: " + date.description();
}

void PRLMHeaderView::setBackgroundImage(const ns::Ref<ui::Image>& image) {
    // A nil image removes the view and forgets it, so the next image builds a new one.
    if (!image) {
        if (backgroundImageView_) backgroundImageView_->removeFromSuperview();
        backgroundImageView_ = {};
        return;
    }
    if (!backgroundImageView_) {
        backgroundImageView_ = ns::make<ui::ImageView>();
        // Index 0 puts the image view behind the labels and the spinner.
        insertSubviewAtIndex(backgroundImageView_, 0);
    }
    backgroundImageView_->setImage(image);
    // sizeToFit is temporary: layoutSubviews later stretches the view to the header's width.
    backgroundImageView_->sizeToFit();
    setNeedsLayout();
}

bool PRLMHeaderView::ownerHasRefreshTime() const {
    const ns::Ref<PRLMTableViewWrapper> wrapper = owner();
    // YES only while the wrapper still exists and holds a last refresh time.
    return wrapper && wrapper->lastPullRefreshTime();
}

void PRLMHeaderView::setPrlmState(PRLMState state) {
    // The previous state is read before the base setter overwrites it.
    const PRLMState previous = prlmState();
    switch (state) {
        case PRLMStateReleaseToRefresh:
            // A timed transaction turns the arrow half a turn about the z axis in 0.18 seconds.
            ca::Transaction::begin();
            ca::Transaction::setAnimationDuration(kArrowTurnDuration);
            arrowImageLayer_->setTransform(ca::Transform3D::makeRotation(std::numbers::pi, 0, 0, 1));
            ca::Transaction::commit();
            break;
        case PRLMStateNormal:
            // The turn back is animated only when coming from ReleaseToRefresh; from any other
            // state the arrow is reset below without animation.
            if (previous == PRLMStateReleaseToRefresh) {
                ca::Transaction::begin();
                ca::Transaction::setAnimationDuration(kArrowTurnDuration);
                arrowImageLayer_->setTransform(ca::Transform3D::identity());
                ca::Transaction::commit();
            }
            activityIndicatorView()->stopAnimating();
            ca::Transaction::begin();
            // With actions disabled, the arrow reappears at once instead of fading in.
            ca::Transaction::setDisableActions(true);
            arrowImageLayer_->setHidden(false);
            if (previous != PRLMStateReleaseToRefresh) arrowImageLayer_->setTransform(ca::Transform3D::identity());
            ca::Transaction::commit();
            break;
        case PRLMStateLoading:
            activityIndicatorView()->startAnimating();
            ca::Transaction::begin();
            ca::Transaction::setDisableActions(true);
            arrowImageLayer_->setHidden(true);
            ca::Transaction::commit();
            break;
        case PRLMStateFinishedWithoutHeader:
            activityIndicatorView()->stopAnimating();
            arrowImageLayer_->setHidden(true);
            break;
        // This covers NoMore and any other value: the spinner stops and the arrow is left as it
        // was.
        default: activityIndicatorView()->stopAnimating(); break;
    }
    // The state is stored before the prompt is rebuilt, because localizedPromptText reads it.
    PRLMHeaderFooterView::setPrlmState(state);
    promptLabel()->setText(localizedPromptText());
    if (lastUpdateTimeLabel_) {
        const ns::Ref<PRLMTableViewWrapper> wrapper = owner();
        // The time shows only when the wrapper has a refresh time and the state is not
        // FinishedWithoutHeader.
        if (wrapper && wrapper->lastPullRefreshTime() && state != PRLMStateFinishedWithoutHeader) {
            lastUpdateTimeLabel_->setText(localizedLastUpdateTimeText(*wrapper->lastPullRefreshTime()));
            lastUpdateTimeLabel_->setHidden(false);
        } else {
            lastUpdateTimeLabel_->setHidden(true);
        }
    }
    setNeedsLayout();
}

double PRLMHeaderView::spinnerX() const {
    // From system version 7 both x values move 20 points to the right.
    return systemMainVersion() > 6 ? 45 : 25;
}

double PRLMHeaderView::arrowX() const {
    return systemMainVersion() > 6 ? 40 : 20;
}

void PRLMHeaderView::layoutSubviews() {
    // In this state nothing is laid out, so every frame stays where it was.
    if (prlmState() == PRLMStateFinishedWithoutHeader) return;
    const double height = bounds().size.height;
    const double width = bounds().size.width;
    const double base = headerHeight();
    const bool showsTime = ownerHasRefreshTime() && lastUpdateTimeLabel_ && !lastUpdateTimeLabel_->isHidden();
    if (promptLabel()) {
        // Everything is placed from the bottom edge. For example, with a height of 480 and a base
        // of 60, the prompt sits at y 430 when the time shows, at 440 otherwise, and the time
        // label sits at 450.
        promptLabel()->setFrame({{0, height - (base + (showsTime ? 40 : 20)) / 2}, {width, 20}});
    }
    if (lastUpdateTimeLabel_) {
        if (showsTime) {
            lastUpdateTimeLabel_->setFrame({{0, height - base / 2}, {width, 20}});
        } else {
            // A label with no time to show is hidden here, even if setPrlmState had shown it.
            lastUpdateTimeLabel_->setHidden(true);
        }
    }
    // Example: with a height of 480 and a base of 60, the spinner is at y 440, centred in the
    // 60-point strip.
    if (activityIndicatorView()) activityIndicatorView()->setFrame({{spinnerX(), height - (base + 20) / 2}, {20, 20}});
    ca::Transaction::begin();
    ca::Transaction::setDisableActions(true);
    // Actions are disabled so the frame jumps. Example: a height of 480 and a base of 60 put the
    // 50-point arrow at y 425.
    arrowImageLayer_->setFrame({{arrowX(), height - (base + 50) / 2}, {30, 50}});
    ca::Transaction::commit();
    if (backgroundImageView_ && backgroundImageView_->image()) {
        const cg::Size imageSize = backgroundImageView_->image()->size();
        // The image is scaled to the header's width and keeps its proportions, and a zero-width
        // image gets no height. Example: a 320 x 100 image on a 640-wide header is 200 tall and
        // starts at y = height - 200, so it hugs the bottom edge.
        const double imageHeight = imageSize.width > 0 ? width * imageSize.height / imageSize.width : 0;
        backgroundImageView_->setFrame({{0, height - imageHeight}, {width, imageHeight}});
    }
}
