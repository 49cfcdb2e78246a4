#pragma once

// The way into the questions the user answered wrongly ("错题练习") or marked as favourites
// ("收藏题目") in one exam: the exam's catalogue once more, every row and sub-row standing for a
// question list the exam service keeps. A row's edit button opens the exercise screen on its
// list; a tap elsewhere unfolds the row. The screen sends no request of its own.

#include <cstdint>

#include "exam/KVNCatalogViewController.h"

class KVNQuestionListViewController : public KVNCatalogViewController {
    NS_OBJECT(KVNQuestionListViewController, KVNCatalogViewController)
public:
    // Registers the maker through which the home's menu opens this screen.
    static void registerScreenMaker();

    // Both set by the creator before the view loads.
    bool isWrong() const { return isWrong_; }
    void setIsWrong(bool wrong) { isWrong_ = wrong; }
    std::uint64_t basicType() const { return basicType_; }
    void setBasicType(std::uint64_t type) { basicType_ = type; }

    void viewDidLoad() override;
    // The list catalogue of the exam and the title of the kind of list.
    void setupBasicData();

    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    ns::Ref<ui::TableViewCell> tableViewCellForSubRowAtIndexPath(ui::ExpandableTableView& tableView,
                                                                 const ui::IndexPathRef& indexPath) override;

protected:
    double catalogRowHeight() const override { return 60; }

private:
    bool isWrong_ = false;
    std::uint64_t basicType_ = 0;
};
