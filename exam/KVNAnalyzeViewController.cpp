/*
 * Builds the data report screen. The registered maker creates it with the exam type and the
 * status. `viewDidLoad` loads the exam's catalogue and title, adds the catalogue table and sets
 * the header panel as the table's header. Each section row is a catalogue header merged with that
 * section's entry in the status. Each sub-row is a catalogue sub-row merged with the counts of its
 * kind or level, through the `KVNCatalog` helpers. The status in `info_` is only read, and the
 * header and all cells draw on it.
 */
#include "exam/KVNAnalyzeViewController.h"

#include "exam/KVNAnalyzeDetailTableViewCell.h"
#include "exam/KVNAnalyzeTableViewCell.h"
#include "exam/KVNCatalog.h"
#include "exam/KVNExamType.h"
#include "exam/KVNScreenOpener.h"
#include "foundation/ArrayTypeCast.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

namespace {

// Section rows and sub-rows use separate reuse identifiers, because they dequeue different cell
// classes.
constexpr const char* kAnalyzeRowCellIdentifier = "KVNAnalyzeTableViewCell";
constexpr const char* kAnalyzeSubRowCellIdentifier = "KVNAnalyzeDetailTableViewCell";

}  // namespace

void KVNAnalyzeViewController::registerScreenMaker() {
    ::registerScreenMaker(KVNAnalyzeViewControllerClass,
                          [](const KVNScreenInputs& inputs) -> ns::Ref<ui::ViewController> {
                              auto screen = ns::make<KVNAnalyzeViewController>();
                              // A missing exam type becomes 0, which `catalogForExamType` reads as
                              // the TCF catalogue.
                              screen->setBasicType(inputs.basicType.value_or(0));
                              screen->setInfo(inputs.info);
                              return screen;
                          });
}

void KVNAnalyzeViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    addDefaultBackBarButtonItem();
    view()->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    setupBasicData();

    addCatalogTableView();

    // The header spans the view's width at its fixed height and is filled once it has its size, so
    // its placement uses the real width.
    topPanelView_ = ns::make<KVNAnalyzeHeaderView>(cg::makeRect(0, 0, width(*view()), KVNAnalyzeHeaderView::kHeight));
    topPanelView_->setInfo(info_);
    tableView()->setTableHeaderView(topPanelView_);
}

void KVNAnalyzeViewController::setupBasicData() {
    const ns::Ref<ns::Array> catalog = catalogForExamType(basicType_);
    const std::optional<std::string> exam = examTitle(basicType_);
    // An exam type with no catalogue or no title leaves both the topics and the screen title
    // unset.
    if (!catalog || !exam) return;
    setTopicsData(catalog);
    setTitle(*exam + "数据报告");
}

ns::Ref<ns::Dictionary> KVNAnalyzeViewController::getDetailInfo(const ns::Ref<ns::Dictionary>& header) const {
    return sectionStatus(header, info_);
}

ns::Ref<ui::TableViewCell> KVNAnalyzeViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                    const ui::IndexPathRef& indexPath) {
    auto cell = dequeueCell<KVNAnalyzeTableViewCell>(tableView, kAnalyzeRowCellIdentifier);
    // Section rows expand to show their sub-rows; sub-rows are set not to expand.
    cell->setExpandable(true);
    // Element 0 of each catalogue row array is its section header.
    cell->setData(headerRowData(lz_dictAtIndex(rowAt(indexPath), 0), info_));
    return cell;
}

ns::Ref<ui::TableViewCell> KVNAnalyzeViewController::tableViewCellForSubRowAtIndexPath(
    ui::ExpandableTableView& tableView, const ui::IndexPathRef& indexPath) {
    auto cell = dequeueCell<KVNAnalyzeDetailTableViewCell>(tableView, kAnalyzeSubRowCellIdentifier);
    cell->setExpandable(false);
    const ns::Ref<ns::Array> row = rowAt(indexPath);
    // The header is passed along with the sub-row because the sub-row's counts are looked up
    // inside the header's section status.
    cell->setData(subRowData(lz_dictAtIndex(row, 0), lz_dictAtIndex(row, subRowIndex(indexPath)), info_));
    return cell;
}
