/*
 * Shows one exam page as a plain table. The header view holds the stem, the rows are the page's
 * options, and the section header is a strip, with the sub-question's stem under it on a group
 * page. In analysis mode a new analysis view becomes the footer. The view is its own data source
 * and delegate. Values the owner sets take effect only when reloadTableViews runs. A tapped option
 * goes to the weak delegate as a 1-based number, matching the 1-based done mark that decides which
 * row is checked.
 */
#include "exam/KVNExamContainerView.h"

#include "exam/KVNExamSizes.h"
#include "exam/KVNGrammarExamContentTableVIewCell.h"
#include "exam/KVNQuestionRecords.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Number.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

// The header leaves this much of the page to the options (less on the 3.5-inch phone).
double optionsRoom() {
    // 200 points on the 3.5-inch display, 250 on any other.
    return is35InchRetinaDisplay() ? 200 : 250;
}

constexpr double kAnalysisRoom = 250;

}  // namespace

// data_ starts as an empty dictionary, and setData swaps nil for one too, so the table callbacks
// always read a dictionary.
KVNExamContainerView::KVNExamContainerView(const cg::Rect& frame) : ui::View(frame), data_(ns::make<ns::Dictionary>()) {
    setBackgroundColor(ui::Color::clearColor());
    tableView_ = ns::make<LZTableView>(bounds(), ui::TableViewStyle::Plain);
    const ns::Ref<KVNExamContainerView> self = ns::retained(this);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin);
    addSubview(tableView_);
    // The header is the frame's height minus the options' room. A 568-point frame on a
    // non-3.5-inch phone gives 318.
    headerView_ = ns::make<KVNExamHeaderView>(cg::Rect{{0, 0}, {width(*this), height(*this) - optionsRoom()}});
    tableView_->setTableHeaderView(headerView_);
}

KVNExamContainerView::~KVNExamContainerView() {
    // Clears the table's data source and delegate, so it can't call back into a view being
    // destroyed.
    tableView_->setDataSource(nullptr, nullptr);
    tableView_->setTableDelegate(nullptr, nullptr);
}

ns::Ref<KVNExamAnalyzeView> KVNExamContainerView::analyzeView() const {
    return ns::cast<KVNExamAnalyzeView>(tableView_->tableFooterView());
}

void KVNExamContainerView::reloadTableViews() {
    headerView_->setCurrentIndex(currentIndex_);
    headerView_->setTotalNumber(totalNumber_);
    headerView_->setData(data_);
    if (isAnalyze_) {
        // Each refresh builds a new analysis view. The frame's height here is replaced at once by
        // heightOfAnalyzeView, so kAnalysisRoom only sets the starting frame.
        auto analysis = ns::make<KVNExamAnalyzeView>(cg::Rect{{0, 0}, {width(*this), height(*this) - kAnalysisRoom}});
        setHeight(*analysis, KVNExamAnalyzeView::heightOfAnalyzeView(data_));
        analysis->setData(data_);
        // Lets taps reach controls inside the analysis, such as its video button.
        analysis->setUserInteractionEnabled(true);
        tableView_->setTableFooterView(analysis);
    }
    tableView_->reloadData();
}

std::int64_t KVNExamContainerView::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    const ns::Ref<ns::Array> options = optionsOfPage(data_);
    // A page without options has zero rows.
    return options ? static_cast<std::int64_t>(options->count()) : 0;
}

ns::Ref<ui::TableViewCell> KVNExamContainerView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPathRef& indexPath) {
    auto cell = LZTableViewCell::reusableCellOfTableView<KVNGrammarExamContentTableVIewCell>(tableView);
    // The done mark counts from 1: a mark of 2 checks row 1, and 0 or a missing mark checks none.
    cell->setIsSelected(lz_integerForKey(answerInfo_, KVNAnswerMarkHasDoneKey) == indexPath->row() + 1);
    cell->setContent(lz_stringAtIndex(optionsOfPage(data_), static_cast<std::size_t>(indexPath->row())));
    return cell;
}

double KVNExamContainerView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef& indexPath) {
    // Heights are measured from the same option text the cell shows, so both stay in step.
    return KVNGrammarExamContentTableVIewCell::heightOfGrammarExamContentTableVIewCell(
        lz_stringAtIndex(optionsOfPage(data_), static_cast<std::size_t>(indexPath->row())));
}

double KVNExamContainerView::tableViewHeightForHeaderInSection(ui::TableView&, std::int64_t) {
    return isGroupPage(data_) ? kGroupSectionHeaderHeight : kSectionHeaderHeight;
}

ns::Ref<ui::View> KVNExamContainerView::tableViewViewForHeaderInSection(ui::TableView&, std::int64_t) {
    auto strip = ns::make<ui::ImageView>(skinImageNamed("btn_handle_exam_normal.png"));
    // A plain page gets the strip alone. A group page gets a header with the strip on top and then
    // a two-line, 50-point label holding the sub-question's stem.
    if (!isGroupPage(data_)) return strip;
    auto header = ns::make<ui::View>(cg::Rect{{0, 0}, {width(*this), kGroupSectionHeaderHeight}});
    setTop(*strip, 0);
    setWidth(*strip, width(*header));
    header->addSubview(strip);
    const double margin = examSize(25);
    // Inset by the margin on both sides, just below the strip.
    auto stem = ns::make<ui::Label>(cg::Rect{{margin, bottom(*strip)}, {width(*header) - 2 * margin, 50}});
    stem->setNumberOfLines(2);
    stem->setTextColor(skinColorForKey("KVNMainContentTextColor"));
    stem->setFont(ui::Font::systemFontOfSize(examSize(14)));
    stem->setText(lz_stringForKey(lz_dictForKey(itemOfPage(data_), KVNQuestionContentKey), KVNContentStemKey));
    header->addSubview(stem);
    return header;
}

void KVNExamContainerView::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPathRef& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Analysis pages only clear the row's highlight and report nothing.
    if (isAnalyze_) return;
    // If the delegate is gone, the tap is dropped.
    if (auto delegate = examViewDelegate_.lock()) {
        delegate->didSelectedExamView(
            *this, ns::Dictionary::of({{KVNSelectedAnswerKey, ns::Number::withInt(indexPath->row() + 1)}}));
    }
}
