#pragma once

// The exam guidance ("考试指导"): the list of articles the exam service publishes, fetched once
// when the screen loads, one row per article title. A tap on a row pushes the article's page.
// The home screen presents it in a stack of its own, whose "返回" closes it.

#include <cstdint>

#include "exam/KVNExamRequests.h"
#include "platform/ns/Array.h"
#include "ui/LZProgressHUD.h"
#include "ui/LZTableViewController.h"

class KVNExamNotifycationListTableViewController : public LZTableViewController {
    NS_OBJECT(KVNExamNotifycationListTableViewController, LZTableViewController)
public:
    KVNExamNotifycationListTableViewController();

    // Registers the maker through which the home screen opens this screen.
    static void registerScreenMaker();

    // The articles, in the reply's order; empty until a list arrives.
    const ns::Ref<ns::Array>& notifyList() const { return notifyList_; }
    bool isLoading() const { return requests_.isRunning(); }

    void viewDidLoad() override;
    void loadData();

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    void listDidArrive(LZProgressHUD& hud, const ns::Id& reply, const ns::Ref<ns::Error>& error);

    ns::Ref<ns::Array> notifyList_;
    KVNExamRequests requests_;
};
