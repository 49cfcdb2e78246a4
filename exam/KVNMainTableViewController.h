#pragma once

// The exam home screen, the centre of the drawer root: for the current exam the top panel with
// the status figures, the catalogue of exercise kinds as an expandable table with their
// progress, and the drop-down menu of practice sets and question lists. It loads the exam's
// status from the exam service, follows the drawer panel's notifications and the account
// changes, and stops guests at the functions that need an account.

#include <cstdint>
#include <string>
#include <vector>

#include "exam/KVNCatalogViewController.h"
#include "exam/KVNHomeMenuButtonView.h"
#include "exam/KVNHomeTopPanelView.h"
#include "network/LZNetworkClient.h"
#include "platform/ns/Notification.h"

class KVNMainTableViewController : public KVNCatalogViewController {
    NS_OBJECT(KVNMainTableViewController, KVNCatalogViewController)
public:
    static constexpr double kMenuAnimationDuration = 0.3;
    static constexpr double kTopPanelHeight = 256;
    static constexpr double kMenuHeight = 146;

    // Observes the drawer's notifications and the account changes for the screen's whole life.
    KVNMainTableViewController();

    std::uint64_t basicType() const { return basicType_; }
    // Set by the creator before the view loads.
    void setBasicType(std::uint64_t type) { basicType_ = type; }
    const ns::Ref<KVNHomeTopPanelView>& topPanelView() const { return topPanelView_; }
    const ns::Ref<ui::Button>& tipsButton() const { return tipsButton_; }
    const ns::Ref<KVNHomeMenuButtonView>& homeMenuButtonView() const { return homeMenuButtonView_; }
    // The last status reply; nil until the first.
    const ns::Ref<ns::Dictionary>& info() const { return info_; }
    // Whether a status request has not finished yet.
    bool isLoadingStatus() const { return !statusClients_.empty(); }

    void viewDidLoad() override;

    // The catalogue and navigation title of the current exam.
    void setupBasicData();
    // Requests the current exam's status.
    void loadData();

    void openLeftAction(const ns::Id& sender);
    void openMoreAction(const ns::Id& sender);
    void zhentiTest(const ns::Id& sender);
    void levelTest(const ns::Id& sender);
    void yatiTest(const ns::Id& sender);
    void openWrong(const ns::Id& sender);
    void openFav(const ns::Id& sender);
    void openAnalyze(const ns::Id& sender);
    // Presents the login screen over the home screen, animated.
    void openLoginVC();

    void exerciseTypeDidChangeNotification(const ns::Ref<ns::Notification>& notification);
    void profileButtonDidPressedNotification(const ns::Ref<ns::Notification>& notification);
    void guideButtonDidPressedNotification(const ns::Ref<ns::Notification>& notification);
    void accountDidChange(const ns::Ref<ns::Notification>& notification);

    // The catalogue table's questions the base does not answer.
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    ns::Ref<ui::TableViewCell> tableViewCellForSubRowAtIndexPath(ui::ExpandableTableView& tableView,
                                                                 const ui::IndexPathRef& indexPath) override;
    bool tableViewShouldExpandSubRowsOfCellAtIndexPath(ui::ExpandableTableView& tableView,
                                                       const ui::IndexPathRef& indexPath) override;

protected:
    double catalogRowHeight() const override { return 81; }

private:
    // Whose status `info` is: the exam and the account it was asked for.
    struct StatusOwner {
        std::uint64_t examType = 0;
        std::string accountID;
        bool operator==(const StatusOwner&) const = default;
    };

    StatusOwner currentStatusOwner() const;
    void statusDidArrive(std::uint64_t generation, const StatusOwner& owner, const ns::Id& reply, bool failed);
    // Hands the status to the panel and rebuilds every row with it.
    void setupData(const ns::Ref<ns::Dictionary>& info);
    void configMenuButtonViews();
    void openMenu();
    void closeMenu();
    void pushPracticeSet(int kind);
    void pushQuestionList(bool isWrong);
    // Guests are stopped with an alert whose OK opens the login screen; answers whether they were.
    bool stopsGuest(bool alsoWhenTrialShown, const char* message);
    void presentInNavigation(const char* className);

    std::uint64_t basicType_ = 0;
    ns::Ref<KVNHomeTopPanelView> topPanelView_;
    ns::Ref<ui::Button> tipsButton_;
    ns::Ref<KVNHomeMenuButtonView> homeMenuButtonView_;
    ns::Ref<ns::Dictionary> info_;
    StatusOwner infoOwner_;
    // Only the reply of the latest request is taken: an older one speaks of an exam or account
    // the screen no longer shows.
    std::uint64_t statusGeneration_ = 0;
    // Each request's client lives until its request has finished.
    std::vector<ns::Ref<LZNetworkClient>> statusClients_;
};
