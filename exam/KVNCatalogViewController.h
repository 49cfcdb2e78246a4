#pragma once

// The base of the screens that show an exam's catalogue in an expandable table: the home, the
// question lists and the data report. It answers the table's counts from `topicsData` (one
// section; a row's array holds the header row and then its sub-rows, which count from 1), gives
// every row and sub-row the screen's one height, attaches the row handlers before a cell shows,
// and only logs taps: a tap on a row unfolds it, one row at a time, and opens nothing.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ns/Array.h"
#include "platform/ui/ExpandableTableView.h"
#include "ui/LZViewController.h"

class KVNCatalogViewController : public LZViewController, public ui::ExpandableTableViewDelegate {
    NS_OBJECT(KVNCatalogViewController, LZViewController)
public:
    const ns::Ref<ui::ExpandableTableView>& tableView() const { return tableView_; }
    const ns::Ref<ns::Array>& topicsData() const { return topicsData_; }

    std::int64_t numberOfSectionsInTableView(ui::TableView& tableView) override;
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewWillDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell,
                                  const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    std::int64_t tableViewNumberOfSubRowsAtIndexPath(ui::ExpandableTableView& tableView,
                                                     const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForSubRowAtIndexPath(ui::ExpandableTableView& tableView,
                                               const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectSubRowAtIndexPath(ui::ExpandableTableView& tableView,
                                             const ui::IndexPathRef& indexPath) override;

protected:
    // Every catalogue starts empty, until the screen builds its own.
    KVNCatalogViewController();

    // The height of rows and sub-rows on the smaller phones; the larger ones scale it.
    virtual double catalogRowHeight() const = 0;
    void setTopicsData(ns::Ref<ns::Array> catalog) { topicsData_ = std::move(catalog); }
    // Makes the table, as large as the view, white, one row unfolded at a time, and adds it.
    void addCatalogTableView();
    // The row's array (header row, then its sub-rows); nil when the catalogue has no such row.
    ns::Ref<ns::Array> rowAt(const ui::IndexPathRef& indexPath) const;
    // The sub-row a path of three indexes names; 0 for a row's path.
    static std::size_t subRowIndex(const ui::IndexPathRef& indexPath);

    // A cell of the class dequeued under the identifier, or a new one of the default style.
    template <class Cell>
    static ns::Ref<Cell> dequeueCell(ui::TableView& tableView, const char* identifier) {
        auto cell = ns::cast<Cell>(tableView.dequeueReusableCellWithIdentifier(identifier));
        return cell ? cell : ns::make<Cell>(ui::TableViewCellStyle::Default, std::string(identifier));
    }

private:
    ns::Ref<ui::ExpandableTableView> tableView_;
    ns::Ref<ns::Array> topicsData_;
};
