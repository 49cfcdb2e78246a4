/*
 * Shows one item's description in a centred label. The constructor sets the title, viewDidLoad
 * builds the label, and configureView fills it when both exist. Because setDetailItem and
 * viewDidLoad both call configureView, the item may be set before or after the view loads.
 */
#include "shell/legacy/QadixDetailViewController.h"

#include "foundation/Localization.h"

QadixDetailViewController::QadixDetailViewController() {
    setTitle(localizedString("Detail", ""));
}

void QadixDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    const cg::Rect bounds = view()->bounds();
    detailDescriptionLabel_ =
        ns::make<ui::Label>(cg::makeRect(20, bounds.size.height / 2 - 10, bounds.size.width - 40, 20));
    detailDescriptionLabel_->setTextAlignment(ui::TextAlignment::Center);
    detailDescriptionLabel_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth |
                                                 ui::ViewAutoresizingFlexibleTopMargin |
                                                 ui::ViewAutoresizingFlexibleBottomMargin);
    view()->addSubview(detailDescriptionLabel_);
    configureView();
}

void QadixDetailViewController::setDetailItem(const ns::Id& item) {
    // Compares identity, not content: setting the same object again does nothing.
    if (detailItem_.get() == item.get()) return;
    detailItem_ = item;
    configureView();
}

void QadixDetailViewController::configureView() {
    if (detailItem_ && detailDescriptionLabel_) detailDescriptionLabel_->setText(detailItem_->description());
}
