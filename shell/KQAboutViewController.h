/*
 * Declares the about screen, which builds its logo and version label in viewDidLoad and keeps both
 * views so they can be reached afterwards; both stay nil until the view loads.
 */
#pragma once

// The logo and the application's fixed version line.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/LZViewController.h"

class KQAboutViewController : public LZViewController {
    NS_OBJECT(KQAboutViewController, LZViewController)
public:
    KQAboutViewController() = default;

    void viewDidLoad() override;

    const ns::Ref<ui::ImageView>& iconView() const { return iconView_; }
    const ns::Ref<ui::Label>& versionLabel() const { return versionLabel_; }

private:
    ns::Ref<ui::ImageView> iconView_;
    ns::Ref<ui::Label> versionLabel_;
};
