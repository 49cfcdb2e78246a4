#pragma once

// The data report of one exam ("TCF数据报告", "TEF数据报告", "专四数据报告"): a header with the
// forecast score and level, the total score, the days of practice, the questions answered and
// the accuracy, then the exam's catalogue with the questions and right answers of every section
// and the accuracy of every question kind or level. All of it comes from the status the home
// screen holds: the report sends nothing, changes nothing and opens nothing.

#include <cstdint>

#include "exam/KVNAnalyzeHeaderView.h"
#include "exam/KVNCatalogViewController.h"
#include "platform/ns/Dictionary.h"

class KVNAnalyzeViewController : public KVNCatalogViewController {
    NS_OBJECT(KVNAnalyzeViewController, KVNCatalogViewController)
public:
    // Registers the maker through which the home's top panel opens this screen.
    static void registerScreenMaker();

    // Both set by the creator before the view loads; the status may be nil.
    std::uint64_t basicType() const { return basicType_; }
    void setBasicType(std::uint64_t type) { basicType_ = type; }
    const ns::Ref<ns::Dictionary>& info() const { return info_; }
    void setInfo(ns::Ref<ns::Dictionary> info) { info_ = std::move(info); }
    const ns::Ref<KVNAnalyzeHeaderView>& topPanelView() const { return topPanelView_; }

    void viewDidLoad() override;
    // The catalogue and the title of the exam.
    void setupBasicData();
    // The status's entry for the section of a header row; nil when there is none.
    ns::Ref<ns::Dictionary> getDetailInfo(const ns::Ref<ns::Dictionary>& header) const;

    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    ns::Ref<ui::TableViewCell> tableViewCellForSubRowAtIndexPath(ui::ExpandableTableView& tableView,
                                                                 const ui::IndexPathRef& indexPath) override;

protected:
    double catalogRowHeight() const override { return 81; }

private:
    std::uint64_t basicType_ = 0;
    ns::Ref<ns::Dictionary> info_;
    ns::Ref<KVNAnalyzeHeaderView> topPanelView_;
};
