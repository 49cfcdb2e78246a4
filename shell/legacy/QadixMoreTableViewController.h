#pragma once

// The legacy shell's "更多" list: four information rows. The first three open the shop service's
// articles 1 to 3 in text pages; "媒体报道" opens the legacy site's press page in a browser.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/LZTableViewController.h"

class QadixMoreTableViewController final : public LZTableViewController {
    NS_OBJECT(QadixMoreTableViewController, LZTableViewController)
public:
    static constexpr double kRowHeight = 48;

    explicit QadixMoreTableViewController(ui::TableViewStyle style = ui::TableViewStyle::Plain);

    // The row titles, in row order.
    const std::vector<std::string>& result() const { return result_; }

    void viewDidLoad() override;

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    std::vector<std::string> result_;
};
