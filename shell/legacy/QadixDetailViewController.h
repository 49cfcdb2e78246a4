#pragma once

// The detail half of the legacy shell's master and detail template: the description of one item
// in a label. Its view is built in code.

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

class QadixDetailViewController final : public ui::ViewController {
    NS_OBJECT(QadixDetailViewController, ui::ViewController)
public:
    QadixDetailViewController();

    void viewDidLoad() override;

    const ns::Id& detailItem() const { return detailItem_; }
    // A new item is kept and shown.
    void setDetailItem(const ns::Id& item);
    // Shows the item's description, once there are an item and a label.
    void configureView();

    const ns::Ref<ui::Label>& detailDescriptionLabel() const { return detailDescriptionLabel_; }

private:
    ns::Id detailItem_;
    ns::Ref<ui::Label> detailDescriptionLabel_;
};
