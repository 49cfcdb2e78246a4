/*
 * Shows one exam's catalogue of wrong or favourite question lists. The registered maker sets the
 * exam type and the kind of list from the screen inputs. viewDidLoad builds the catalogue and
 * title from those two values before it adds the table. The two cell methods then fill rows and
 * sub-rows from the catalogue rows that the base controller keeps.
 */
#include "exam/KVNQuestionListViewController.h"

#include "exam/KVNQuestionListCatalog.h"
#include "exam/KVNQuestionListDetailTableViewCell.h"
#include "exam/KVNScreenOpener.h"
#include "foundation/ArrayTypeCast.h"

namespace {

// Rows and sub-rows use different reuse identifiers, so a dequeued cell is always of the class its
// row needs.
constexpr const char* kQuestionRowCellIdentifier = "KVNQuestionListTableViewCell";
constexpr const char* kQuestionSubRowCellIdentifier = "KVNQuestionListDetailTableViewCell";

}  // namespace

void KVNQuestionListViewController::registerScreenMaker() {
    ::registerScreenMaker(KVNQuestionListViewControllerClass,
                          [](const KVNScreenInputs& inputs) -> ns::Ref<ui::ViewController> {
                              auto screen = ns::make<KVNQuestionListViewController>();
                              // A missing exam type reads as 0, and a missing isWrong opens the
                              // favourite list.
                              screen->setBasicType(inputs.basicType.value_or(0));
                              screen->setIsWrong(inputs.isWrong.value_or(false));
                              return screen;
                          });
}

void KVNQuestionListViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    addDefaultBackBarButtonItem();
    setupBasicData();
    addCatalogTableView();
}

void KVNQuestionListViewController::setupBasicData() {
    const ns::Ref<ns::Array> catalog = questionListCatalogForExamType(basicType_, isWrong_);
    // Without a catalogue, the topics and the title stay unset, but viewDidLoad still adds the
    // table.
    if (!catalog) return;
    setTopicsData(catalog);
    setTitle(std::string(isWrong_ ? "错题练习" : "收藏题目"));
}

ns::Ref<ui::TableViewCell> KVNQuestionListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    auto cell = dequeueCell<KVNQuestionListTableViewCell>(tableView, kQuestionRowCellIdentifier);
    cell->setExpandable(true);
    // Each row is an array whose element 0 holds the row's own data.
    cell->setData(lz_dictAtIndex(rowAt(indexPath), 0));
    return cell;
}

ns::Ref<ui::TableViewCell> KVNQuestionListViewController::tableViewCellForSubRowAtIndexPath(
    ui::ExpandableTableView& tableView, const ui::IndexPathRef& indexPath) {
    auto cell = dequeueCell<KVNQuestionListDetailTableViewCell>(tableView, kQuestionSubRowCellIdentifier);
    cell->setExpandable(false);
    // A sub-row reads the same row array at subRowIndex, while the row itself always reads element
    // 0.
    cell->setData(lz_dictAtIndex(rowAt(indexPath), subRowIndex(indexPath)));
    return cell;
}
