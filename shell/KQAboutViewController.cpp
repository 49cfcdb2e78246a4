/*
 * Builds the about screen when its view loads. It sets the title, the back item, a shown
 * navigation bar and the skinned background. It then places the logo at a fixed top and the
 * version label from the middle of the view down, both centred on the view's width.
 */
#include "shell/KQAboutViewController.h"

#include "platform/ui/NavigationController.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kAboutLogoTop = 118;
// The line names the release the screen was written for, not the bundle's version.
constexpr const char* kVersionLine = "雀岭法语 V 1.0.0";

}  // namespace

void KQAboutViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    setTitle(std::string("关于我们"));
    addDefaultBackBarButtonItem();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    // Read once at load; both views are centred on half of this width.
    const double viewWidth = width(*view());

    iconView_ = ns::make<ui::ImageView>(skinImageNamed("about_logo.png"));
    // Sized to its image first, so that its top and centre are set from its real size.
    iconView_->sizeToFit();
    setTop(*iconView_, kAboutLogoTop);
    setCenterX(*iconView_, viewWidth / 2);
    view()->addSubview(iconView_);

    versionLabel_ = ns::make<ui::Label>();
    versionLabel_->setBackgroundColor(ui::Color::clearColor());
    versionLabel_->setText(std::string(kVersionLine));
    versionLabel_->setTextColor(ui::Color::whiteColor());
    versionLabel_->setFont(ui::Font::systemFontOfSize(15));
    // Sized to the text before centring, so the centre uses the label's real width.
    versionLabel_->sizeToFit();
    setCenterX(*versionLabel_, viewWidth / 2);
    // The label's top, not its centre, sits at half the view's height.
    setTop(*versionLabel_, height(*view()) / 2);
    view()->addSubview(versionLabel_);
}
