#pragma once

// The base of every screen of the application: the skinned background, the two kinds of back
// button, table skins, the tab bar item's skin and portrait-only rotation.
//
// Back buttons: a screen pushed on one that called addDefaultBackBarButtonItem gets, as it is
// about to appear, an image back button that pops it, unless it set a left item of its own; the
// root screen of a navigation stack outside a tab gets a "返回" item that closes the presented
// stack, unless the open-URL router reports that it finished the link flow that showed it.

#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "ui/LZUniversialViewController.h"

class LZViewController : public LZUniversialViewController {
    NS_OBJECT(LZViewController, LZUniversialViewController)
public:
    LZViewController() = default;

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;
    unsigned supportedInterfaceOrientations() const override;

    // With showsBackgroundImageInBubbleSkin: nothing when the background image view shows an
    // image, else the skin's "MainFeedRetweetBackgroundColor"; without it the background image
    // view goes and the view takes the colour.
    void skinView(ui::View& view, const ns::Ref<ui::Color>& color);
    void skinPlainView();
    void skinPlainTableView(ui::TableView& tableView);
    void skinPlainTableViewWithoutSeparator(ui::TableView& tableView);
    void skinCardTableView(ui::TableView& tableView);

    // The left item becomes the image back button sending the action to the target (the screen
    // itself when nil); the screen itself without an action gets cancelAction.
    void addCustomBackBarButtonItemWithTarget(const ns::Id& target, ui::BarButtonItem::Action action);
    // For subclasses: the drawer's pan moved this screen out of sight.
    virtual void panNavigationViewDidDisappear() {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The root's "返回".
    void presentedVCBackButtonClicked();
    // The screen's tab bar item becomes an LZTabBarItem with the skin's badge, dot and colours.
    void reloadTabBarItem();
    // Pops the screen, animated.
    void cancelAction(const ns::Id& sender);

    // Made on first read: the size of the view, clipping, flexible, the backmost subview.
    ns::Ref<ui::ImageView> backgroundImageView();
    void setBackgroundImageView(const ns::Ref<ui::ImageView>& view);
    bool showsBackgroundImageInBubbleSkin() const { return showsBackgroundImageInBubbleSkin_; }
    void setShowsBackgroundImageInBubbleSkin(bool shows) { showsBackgroundImageInBubbleSkin_ = shows; }

private:
    ns::Ref<ui::BarButtonItem> backButton(const ns::Id& target, ui::BarButtonItem::Action action) const;

    ns::Ref<ui::ImageView> backgroundImageView_;
    bool showsBackgroundImageInBubbleSkin_ = false;
};
