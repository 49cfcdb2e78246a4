#pragma once

// The application's own action sheet: a table sliding up from the bottom of the current screen
// over a dimming cover, with an optional title and subtitle, a grid of icons four to a row and a
// list of text rows, the last normally the cancel row "取消". Choosing an item closes the sheet,
// then runs the item's block; a tap on the cover closes it and runs the un-dim handler. While
// VoiceOver runs the sheet shows as the block action sheet instead. A shown sheet is kept alive
// by the view it covers.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/LZCustomActionSheetItem.h"

class LZCustomActionSheet final : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
    NS_OBJECT(LZCustomActionSheet, ui::TableView)
public:
    using Handler = std::function<void()>;

    static constexpr std::int64_t kSheetTag = 2998;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kTopLineHeight = 6;
    static constexpr double kIconRowHeight = 78;
    static constexpr double kTextRowHeight = 44;

    LZCustomActionSheet();
    LZCustomActionSheet(std::optional<std::string> title, std::optional<std::string> subTitle);

    const std::optional<std::string>& sheetTitle() const { return sheetTitle_; }
    void setSheetTitle(std::optional<std::string> title) { sheetTitle_ = std::move(title); }
    const std::optional<std::string>& sheetSubTitle() const { return sheetSubTitle_; }
    void setSheetSubTitle(std::optional<std::string> subTitle) { sheetSubTitle_ = std::move(subTitle); }
    const std::vector<ns::Ref<LZCustomActionSheetItem>>& iconItems() const { return iconItems_; }
    const std::vector<ns::Ref<LZCustomActionSheetItem>>& textItems() const { return textItems_; }
    // Icons go to the grid, everything else to the list; nil is ignored.
    void addActionSheetItem(const ns::Ref<LZCustomActionSheetItem>& item);
    void removeActionSheetItem(const ns::Ref<LZCustomActionSheetItem>& item);
    void addButtonWithTitle(const std::string& title, Handler selected);
    void addCancelButtonWithTitle(const std::string& title, Handler selected = {});

    const Handler& completionHandler() const { return completionHandler_; }
    void setCompletionHandler(Handler handler) { completionHandler_ = std::move(handler); }
    const Handler& unDimHandler() const { return unDimHandler_; }
    void setUnDimHandler(Handler handler) { unDimHandler_ = std::move(handler); }
    ns::Ref<ui::Button> coverView() const { return coverView_.lock(); }
    ns::Ref<ui::View> popupView() const { return popupView_.lock(); }
    ui::InterfaceOrientation currentSheetOrientation() const { return currentSheetOrientation_; }
    const std::optional<std::string>& accessibilitySheetTitle() const { return accessibilitySheetTitle_; }
    void setAccessibilitySheetTitle(std::optional<std::string> title) { accessibilitySheetTitle_ = std::move(title); }
    const std::optional<std::string>& accessibilityIconSectionTitle() const { return accessibilityIconSectionTitle_; }
    void setAccessibilityIconSectionTitle(std::optional<std::string> title) {
        accessibilityIconSectionTitle_ = std::move(title);
    }

    void show() { showInViewController(nullptr, {}); }
    void showWithUnDimHandler(Handler handler) { showInViewController(nullptr, std::move(handler)); }
    // Over the controller's navigation controller, else the controller, else the key window's
    // root; on the last screen that one presents.
    void showInViewController(const ns::Ref<ui::ViewController>& controller, Handler unDimHandler = {});
    // Closes without running any handler.
    void dismiss();
    // Without a sender (an item was chosen) the un-dim handler is dropped first.
    void handleCloseAction(const ns::Id& sender);
    void dismissWithAnimation(bool animated);

    // The key window's longer side less 50 in portrait, its shorter side less 50 otherwise.
    static double LZCustomActionSheetMaxAllowedHeight();
    // The orientation recorded when the shown sheet appeared, else the top screen's.
    static ui::InterfaceOrientation currentAppOrientation();
    static bool isShowing();

    double actionSheetContentHeight();
    // The cancel row: type 4, or the last item titled "取消" (which then becomes type 4).
    static bool isCancelButtomItemInItems(const std::vector<ns::Ref<LZCustomActionSheetItem>>& items,
                                          std::size_t index);

    // What VoiceOver reads as the sheet's title.
    std::optional<std::string> derivedAccessibilitySheetTitle() const;
    void accessibilityShowInView(const ns::Ref<ui::View>& view);

    cg::Size sizeThatFits(const cg::Size& size) const override;

    std::int64_t numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, std::int64_t section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    void takeOffScreen();
    bool hasTitleRow() const;
    double rowHeight(std::int64_t section) const;
    std::int64_t rowCount(std::int64_t section) const;
    void animatePopupWithStyle();

    std::optional<std::string> sheetTitle_;
    std::optional<std::string> sheetSubTitle_;
    std::vector<ns::Ref<LZCustomActionSheetItem>> iconItems_;
    std::vector<ns::Ref<LZCustomActionSheetItem>> textItems_;
    Handler completionHandler_;
    Handler unDimHandler_;
    ns::Weak<ui::Button> coverView_;
    ns::Weak<ui::View> popupView_;
    ui::InterfaceOrientation currentSheetOrientation_ = ui::InterfaceOrientation::Portrait;
    std::optional<std::string> accessibilitySheetTitle_;
    std::optional<std::string> accessibilityIconSectionTitle_;
    ns::Ref<ui::View> internalMask_;
};
