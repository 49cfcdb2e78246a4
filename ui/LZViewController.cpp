/*
 * A portrait-only screen base that adds skinning and back-button handling to
 * LZUniversialViewController. The skin methods set table separators and a background colour,
 * together with a background image view that is created on demand and kept at subview index 0. The
 * showsBackgroundImageInBubbleSkin_ flag decides whether that image view is kept. viewDidLoad and
 * viewWillAppear choose the left bar item: either a "返回" title that closes a presented stack when
 * this screen is its root, or an image back button that pops. reloadTabBarItem restyles an
 * LZTabBarItem from skin keys.
 */
#include "ui/LZViewController.h"

#include "foundation/Localization.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "ui/BarButtonItemHelper.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/LZOpenUrlRouter.h"
#include "ui/LZTabBarItem.h"

bool LZViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const {
    // This is paired with the portrait-only mask below, so both rotation queries allow portrait
    // alone.
    return orientation == ui::InterfaceOrientation::Portrait;
}

unsigned LZViewController::supportedInterfaceOrientations() const {
    return ui::InterfaceOrientationMaskPortrait;
}

void LZViewController::skinView(ui::View& view, const ns::Ref<ui::Color>& color) {
    // In bubble skin the passed colour is ignored. The view keeps its colour if the image view has
    // an image, and otherwise gets the retweet background colour.
    if (showsBackgroundImageInBubbleSkin_) {
        // Calling backgroundImageView() here creates the image view and inserts it when it does
        // not exist yet.
        if (backgroundImageView()->image()) return;
        view.setBackgroundColor(skinColorForKey("MainFeedRetweetBackgroundColor"));
        return;
    }
    // Outside bubble skin the image view is taken out of its superview and dropped before the
    // colour is set.
    setBackgroundImageView({});
    view.setBackgroundColor(color);
}

void LZViewController::skinPlainView() {
    skinView(*view(), skinColorForKey("MainFeedRetweetBackgroundColor"));
}

void LZViewController::skinPlainTableView(ui::TableView& tableView) {
    tableView.setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    tableView.setSeparatorColor(skinColorForKey("MainContentSplitLineColor"));
    skinView(tableView, skinColorForKey("MainFeedRetweetBackgroundColor"));
}

void LZViewController::skinPlainTableViewWithoutSeparator(ui::TableView& tableView) {
    tableView.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView.setSeparatorColor(skinColorForKey("MainContentSplitLineColor"));
    skinView(tableView, skinColorForKey("MainFeedRetweetBackgroundColor"));
}

void LZViewController::skinCardTableView(ui::TableView& tableView) {
    tableView.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    skinView(tableView, skinColorForKey("MainFeedBackgroundColor"));
}

ns::Ref<ui::BarButtonItem> LZViewController::backButton(const ns::Id& target, ui::BarButtonItem::Action action) const {
    const ns::Ref<ui::BarButtonItem> item =
        buttonWithImage(skinImageNamed("navigationbar_back.png"), skinImageNamed("navigationbar_back_highlighted.png"),
                        target, std::move(action));
    item->setAccessibilityLabel(localizedStringNoComment("返回"));
    return item;
}

void LZViewController::addCustomBackBarButtonItemWithTarget(const ns::Id& target, ui::BarButtonItem::Action action) {
    // A null target means this screen. If the receiver is this screen and no action was given,
    // cancelAction is used, which pops the stack. Another target with no action gets an empty
    // action.
    const ns::Id receiver = target ? target : ns::Id(ns::retained(this));
    if (!action && receiver.get() == this) {
        ns::Weak<LZViewController> weakSelf(ns::retained(this));
        action = [weakSelf](const ns::Id& sender) {
            if (const ns::Ref<LZViewController> self = weakSelf.lock()) self->cancelAction(sender);
        };
    }
    navigationItem()->setLeftBarButtonItem(backButton(receiver, std::move(action)));
}

void LZViewController::viewDidLoad() {
    LZUniversialViewController::viewDidLoad();
    view()->setBackgroundColor(skinColorForKey("MainFeedBackgroundColor"));
    // An image view that exists but is not yet in this view is sized to the bounds and placed
    // behind all other subviews.
    if (backgroundImageView_ && backgroundImageView_->superview() != view()) {
        backgroundImageView_->setFrame(view()->bounds());
        view()->insertSubviewAtIndex(backgroundImageView_, 0);
    }
    const ns::Ref<ui::ViewController> parent = parentViewController();
    const ns::Ref<ui::ViewController> grandparent =
        parent ? parent->parentViewController() : ns::Ref<ui::ViewController>();
    // A screen whose grandparent is a tab bar controller, such as a navigation root inside a tab,
    // keeps its left item unchanged.
    if (grandparent && grandparent->isKindOfClass(ui::TabBarController::staticClass())) return;
    const ns::Ref<ui::NavigationController> navigation = navigationController();
    // Only the root of the navigation stack gets the "返回" title; pressing it goes to
    // presentedVCBackButtonClicked.
    if (navigation && !navigation->viewControllers().empty() && navigation->viewControllers().front().get() == this) {
        ns::Weak<LZViewController> weakSelf(ns::retained(this));
        navigationItem()->setLeftBarButtonItem(
            itemWithTitle(localizedString("返回", ""), ns::retained(this), [weakSelf](const ns::Id&) {
                if (const ns::Ref<LZViewController> self = weakSelf.lock()) self->presentedVCBackButtonClicked();
            }));
    }
}

void LZViewController::viewWillAppear(bool animated) {
    LZUniversialViewController::viewWillAppear(animated);
    const ns::Ref<ui::NavigationController> navigation = navigationController();
    if (!navigation) return;
    const std::vector<ns::Ref<ui::ViewController>>& stack = navigation->viewControllers();
    // The screen below sits at size minus two; with three screens that is index 1. A back button
    // is added only if that screen set a back item and this one has no left item yet, so an item
    // set in viewDidLoad is kept.
    if (stack.size() < 2) return;
    const ns::Ref<ui::ViewController>& below = stack[stack.size() - 2];
    if (below->navigationItem()->backBarButtonItem() && !navigationItem()->leftBarButtonItem()) {
        addCustomBackBarButtonItemWithTarget(ns::retained(this), {});
    }
}

void LZViewController::presentedVCBackButtonClicked() {
    const ns::Ref<ui::NavigationController> navigation = navigationController();
    // Nothing happens unless this screen is still the root of its navigation stack.
    if (!navigation || navigation->viewControllers().empty() || navigation->viewControllers().front().get() != this)
        return;
    // The screen to close is the parent, else the presenter, else this screen itself. If the
    // router's didFinish returns true, the router has handled it and no dismissal is made here.
    ns::Ref<ui::ViewController> closing = parentViewController();
    if (!closing) closing = presentingViewController();
    if (!closing) closing = ns::retained(this);
    if (LZOpenUrlRouter::sharedRouter()->didFinish({}, closing, {})) return;
    closing->dismissViewControllerAnimated(true);
}

void LZViewController::reloadTabBarItem() {
    // The cast gives null for a tab bar item of another type, so such an item is replaced by a new
    // LZTabBarItem.
    ns::Ref<LZTabBarItem> item = ns::cast<LZTabBarItem>(tabBarItem());
    if (!item) {
        item = ns::make<LZTabBarItem>();
        setTabBarItem(item);
    }
    // The badge is stretched around its horizontal centre. If the skin has no such image, the
    // item's current badge image is left as it is.
    if (const ns::Ref<ui::Image> badge = skinImageNamed("main_badge.png"))
        item->setBadgeImage(stretchableImageByWidthCenter(*badge));
    item->setTitleColor(skinColorForKey("TabBarTitleColor"));
    item->setTitleHighlightedColor(skinColorForKey("TabBarSelectedTitleColor"));
    item->setTitleSelectedColor(skinColorForKey("TabBarSelectedTitleColor"));
    item->setBadgeTextColor(skinColorForKey("TabBarBadgeTextColor"));
    item->setDotIndicatorImage(skinImageNamed("new_dot.png"));
}

void LZViewController::cancelAction(const ns::Id&) {
    if (const ns::Ref<ui::NavigationController> navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

ns::Ref<ui::ImageView> LZViewController::backgroundImageView() {
    // The image view is created only once, at the view's bounds and with flexible width and height
    // so it follows resizes. It is inserted at index 0 so it stays behind the other subviews.
    if (!backgroundImageView_) {
        backgroundImageView_ = ns::make<ui::ImageView>(view()->bounds());
        backgroundImageView_->setClipsToBounds(true);
        backgroundImageView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth |
                                                  ui::ViewAutoresizingFlexibleHeight);
        view()->insertSubviewAtIndex(backgroundImageView_, 0);
    }
    return backgroundImageView_;
}

void LZViewController::setBackgroundImageView(const ns::Ref<ui::ImageView>& imageView) {
    // Passing the current view does nothing. A null argument only removes the old view, and a new
    // one is inserted at index 0 with its frame unchanged.
    if (imageView == backgroundImageView_) return;
    if (backgroundImageView_) backgroundImageView_->removeFromSuperview();
    backgroundImageView_ = imageView;
    if (backgroundImageView_) view()->insertSubviewAtIndex(backgroundImageView_, 0);
}
