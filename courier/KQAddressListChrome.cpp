/*
 * Provides stateless helpers shared by the address list screens. Two of them style a table screen
 * and add its white bottom bar, returning the bar's views in a KQAddressListBottomBar for the
 * caller to keep. Another makes the "管理" title button. pushAddressForm opens the address form in
 * adding or editing mode. The rest read KQUser objects out of a list by row index, either for
 * choice rows or for manage rows.
 */
#include "courier/KQAddressListChrome.h"

#include "courier/KQAddUserInfoViewController.h"
#include "courier/KQPeopleInfoManageTableViewCell.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountForm.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/ViewSizes.h"

namespace {

// Worked example: on a 568-point-high view the bar's top is at 519, while the table, with
// kTableBottomGap 48, ends at 520.
constexpr double kBarHeight = 49;
constexpr double kTableBottomGap = 48;
// The button is the view's width minus 124, then centred; on a 320-point view it is 196 wide with
// 62 points on each side.
constexpr double kButtonInset = 124;
constexpr double kChromeButtonHeight = 30;
// The button starts 9 points below the bar's top and is 30 high, which leaves 10 points under it
// in the 49-point bar.
constexpr double kButtonTop = 9;

}  // namespace

void setUpAddressListScreen(LZTableViewController& screen) {
    screen.addDefaultBackBarButtonItem();
    screen.view()->setBackgroundColor(skinColorForKey("CommonViewBackgroundColor"));
    screen.tableView()->setBackgroundColor(ui::Color::clearColor());
    screen.tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

KQAddressListBottomBar addAddressListBottomBar(LZTableViewController& screen, const std::string& title) {
    const auto view = screen.view();
    const double viewWidth = width(*view);
    const double viewHeight = height(*view);
    KQAddressListBottomBar bar;
    bar.bottomBackGround = ns::make<ui::View>(cg::makeRect(0, viewHeight - kBarHeight, viewWidth, kBarHeight));
    bar.bottomBackGround->setBackgroundColor(ui::Color::whiteColor());
    view->addSubview(bar.bottomBackGround);
    // The rule is placed at y −1 in the bar's coordinates, one point above the bar's top edge.
    bar.lineView1 = accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1));
    bar.bottomBackGround->addSubview(bar.lineView1);

    bar.loginButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    bar.loginButton->setFrame(cg::makeRect(0, kButtonTop, viewWidth - kButtonInset, kChromeButtonHeight));
    setCenterX(*bar.loginButton, viewWidth / 2);
    // When the skin has no such image, the button gets no background image, only its white title.
    if (auto background = skinImageNamed("common_bottom_button_background.png")) {
        bar.loginButton->setBackgroundImage(stretchableImageByCenter(*background), ui::ControlStateNormal);
    }
    bar.loginButton->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    bar.loginButton->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    bar.loginButton->setTitle(title, ui::ControlStateNormal);
    bar.bottomBackGround->addSubview(bar.loginButton);

    // The table is shortened so that it ends 48 points above the view's bottom, near the bar's
    // top.
    setHeight(*screen.tableView(), viewHeight - kTableBottomGap);
    return bar;
}

ns::Ref<ui::Button> addressListManageButton() {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTitle("管理", ui::ControlStateNormal);
    button->setTitleColor(skinColorForKey("CommonTitleTextColor"), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    // The button is sized to its title because it becomes a custom bar item without a given frame.
    button->sizeToFit();
    return button;
}

void pushAddressForm(ui::ViewController& screen, bool isSender, const ns::Ref<KQUser>& user) {
    auto navigation = screen.navigationController();
    // Without a navigation stack no form is created.
    if (!navigation) return;
    auto form = ns::make<KQAddUserInfoViewController>();
    form->setIsSender(isSender);
    // Editing mode is on exactly when a record is passed, so a null user always means adding.
    form->setIsModify(static_cast<bool>(user));
    form->setUser(user);
    navigation->pushViewController(form, true);
}

ns::Ref<ns::MutableArray> storedAddresses(bool isSender) {
    return isSender ? KQUser::getAllSenders() : KQUser::getAllReceivers();
}

ns::Ref<KQUser> addressAt(const ns::Ref<ns::MutableArray>& list, const ui::IndexPathRef& indexPath) {
    // The row is cast to an unsigned index, so it must lie within the list's count.
    return ns::cast<KQUser>(list->objectAtIndex(static_cast<std::size_t>(indexPath->row())));
}

ns::Ref<ui::TableViewCell> manageRowOf(ui::TableView& tableView, const ns::Ref<ns::MutableArray>& list,
                                       const ui::IndexPathRef& indexPath) {
    auto cell = LZTableViewCell::reusableCellOfTableView<KQPeopleInfoManageTableViewCell>(tableView);
    // Reused manage cells are refilled with the row's address on every call.
    cell->setUser(addressAt(list, indexPath));
    return cell;
}

double manageRowHeightOf(const ns::Ref<ns::MutableArray>& list, const ui::IndexPathRef& indexPath) {
    return KQPeopleInfoManageTableViewCell::heightForUser(addressAt(list, indexPath));
}
