#pragma once

// One page of an exercise, a practice set or an analysis: the stem header, the sub-question's
// stem when the page is one of a group, the options with the chosen one checked and, in
// analysis mode, the analysis below them. A tapped option goes to the delegate, except in
// analysis mode, where the page only shows.

#include <cstdint>

#include "exam/KVNExamAnalyzeView.h"
#include "exam/KVNExamContainerViewDelegate.h"
#include "exam/KVNExamHeaderView.h"
#include "platform/ns/WeakProtocol.h"
#include "ui/LZTableView.h"

class KVNExamContainerView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
    NS_OBJECT(KVNExamContainerView, ui::View)
public:
    static constexpr double kGroupSectionHeaderHeight = 70;
    static constexpr double kSectionHeaderHeight = 20;

    explicit KVNExamContainerView(const cg::Rect& frame);
    ~KVNExamContainerView() override;

    const ns::Ref<ns::Dictionary>& data() const { return data_; }
    void setData(ns::Ref<ns::Dictionary> data) { data_ = data ? std::move(data) : ns::make<ns::Dictionary>(); }
    const ns::Ref<ns::Dictionary>& answerInfo() const { return answerInfo_; }
    void setAnswerInfo(ns::Ref<ns::Dictionary> answerInfo) { answerInfo_ = std::move(answerInfo); }
    std::uint64_t currentIndex() const { return currentIndex_; }
    void setCurrentIndex(std::uint64_t index) { currentIndex_ = index; }
    std::uint64_t totalNumber() const { return totalNumber_; }
    void setTotalNumber(std::uint64_t total) { totalNumber_ = total; }
    bool isAnalyze() const { return isAnalyze_; }
    void setIsAnalyze(bool analyze) { isAnalyze_ = analyze; }
    template <class T>
    void setExamViewDelegate(const ns::Ref<T>& delegate) {
        examViewDelegate_.set(delegate);
    }
    const ns::Ref<KVNExamHeaderView>& headerView() const { return headerView_; }
    const ns::Ref<LZTableView>& tableView() const { return tableView_; }
    // The analysis of the last refresh in analysis mode; nil otherwise.
    ns::Ref<KVNExamAnalyzeView> analyzeView() const;

    // Shows the properties set since the last refresh: header, analysis and options.
    void reloadTableViews();

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, std::int64_t section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    ns::Ref<ns::Dictionary> data_;
    ns::Ref<ns::Dictionary> answerInfo_;
    std::uint64_t currentIndex_ = 0;
    std::uint64_t totalNumber_ = 0;
    bool isAnalyze_ = false;
    ns::WeakProtocol<KVNExamContainerViewDelegate> examViewDelegate_;
    ns::Ref<KVNExamHeaderView> headerView_;
    ns::Ref<LZTableView> tableView_;
};
