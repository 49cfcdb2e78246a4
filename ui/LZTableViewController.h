#pragma once

// The base of every list screen: an LZTableView made in code, under the navigation bar's inset
// from system 7, answering the data-source and delegate questions with the house defaults for
// plain and grouped lists. Screens override the row count, the cells and, where their rows
// differ, the heights; their viewDidLoad calls this one first.

#include <cstdint>

#include "ui/LZTableView.h"
#include "ui/LZViewController.h"
#include "ui/PRLMTableViewDelegate.h"

class LZTableViewController : public LZViewController, public PRLMTableViewDelegate, public ui::TableViewDataSource {
    NS_OBJECT(LZTableViewController, LZViewController)
public:
    explicit LZTableViewController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~LZTableViewController() override;

    const ns::Ref<LZTableView>& tableView() const { return tableView_; }
    ui::TableViewStyle tableViewStyle() const { return tableViewStyle_; }
    bool clearsSelectionOnViewWillAppear() const { return clearsSelectionOnViewWillAppear_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelectionOnViewWillAppear_ = clears; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    // For subclasses that set their own insets before the indicator insets follow them.
    virtual void configTableViewInsets() {}

    std::int64_t numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) override { return 0; }
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) override {
        return {};
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& tableView, std::int64_t section) override;
    double tableViewHeightForFooterInSection(ui::TableView& tableView, std::int64_t section) override;

protected:
    // Lets the table go: its delegate and data source are cleared first.
    void unloadSubviews();

private:
    ns::Ref<LZTableView> tableView_;
    ui::TableViewStyle tableViewStyle_;
    bool clearsSelectionOnViewWillAppear_ = false;
};
