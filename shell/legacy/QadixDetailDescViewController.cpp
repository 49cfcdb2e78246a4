/*
 * viewDidLoad builds a scroll view holding a hidden card and a multi-line label, then fetches the
 * article with getDesc. The "detail" of the reply's first "Info" entry goes to showDetail.
 * showDetail reveals the card and sizes the label, the card and the scroll content to the text.
 */
#include "shell/legacy/QadixDetailDescViewController.h"

#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "shell/legacy/QadixShopRequest.h"
#include "shell/legacy/QadixShopSettings.h"
#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"
#include "ui/LZApplicationNetworkErrorHandler.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kTextInset = 15;
constexpr double kTextWidth = 290;
// The card stands this far out of the text on every side.
constexpr double kCardMargin = 10;

}  // namespace

QadixDetailDescViewController::QadixDetailDescViewController() {
    setHidesBottomBarWhenPushed(true);
}

void QadixDetailDescViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    setTitle(theTitle_);
    scrollView_ = ns::make<ui::ScrollView>(view()->bounds());
    // A placeholder content size, kept until showDetail replaces it with one derived from the
    // text.
    scrollView_->setContentSize({320, 1000});
    view()->addSubview(scrollView_);

    backgroundView_ = ns::make<ui::ImageView>(skinImageWithCenterStretchNamed("common_card_background.png"));
    // The card stays hidden so no empty card shows before the reply, or at all after a network
    // error.
    backgroundView_->setHidden(true);
    textLabel_ = ns::make<ui::Label>(cg::makeRect(kTextInset, kTextInset, kTextWidth, 0));
    textLabel_->setTextColor(ui::Color::blackColor());
    textLabel_->setFont(ui::Font::systemFontOfSize(16));
    textLabel_->setNumberOfLines(0);
    textLabel_->setBackgroundColor(ui::Color::clearColor());
    scrollView_->addSubview(backgroundView_);
    scrollView_->addSubview(textLabel_);

    getDesc();
}

void QadixDetailDescViewController::getDesc() {
    const ns::Weak<QadixDetailDescViewController> weak(ns::retained(this));
    // The reply handler holds the page weakly, so a page closed before the reply ignores it.
    getShopPath(*this, "info.asp", path_, [weak](const ns::Id& reply, const ns::Ref<ns::Error>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error) {
            LZApplicationNetworkErrorHandler::showError(error);
            return;
        }
        // No article at all reads as an article without text.
        self->showDetail(
            lz_stringForKey(lz_dictAtIndex(lz_arrayForKey(ns::cast<ns::Dictionary>(reply), "Info"), 0), "detail"));
    });
}

void QadixDetailDescViewController::showDetail(const std::optional<std::string>& detail) {
    backgroundView_->setHidden(false);
    textLabel_->setText(shownShopText(detail));
    // The frame is reset to width 290 and height 0 before sizeToFit, so each call measures the new
    // text afresh instead of starting from the previous size.
    textLabel_->setFrame(cg::makeRect(kTextInset, kTextInset, kTextWidth, 0));
    textLabel_->sizeToFit();
    const cg::Rect text = textLabel_->frame();
    // For example, a label at (15, 15) sized 290 by 200 gives a card at (5, 5) sized 310 by 220.
    backgroundView_->setFrame(cg::makeRect(text.origin.x - kCardMargin, text.origin.y - kCardMargin,
                                           text.size.width + 2 * kCardMargin, text.size.height + 2 * kCardMargin));
    // The content takes the view's width and the text height plus 30 from version 7, else plus 80;
    // the label's top inset of 15 is not added.
    scrollView_->setContentSize({width(*view()), text.size.height + (systemMainVersion() >= 7 ? 30 : 80)});
}
