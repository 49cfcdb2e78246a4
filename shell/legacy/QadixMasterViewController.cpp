/*
 * Keeps a list of dates in a plain table. The Add button inserts the current date at the top, and
 * Edit toggles delete mode. A selected row's object is shown in one reused
 * QadixDetailViewController pushed onto the navigation stack. objects_ is made on the first insert
 * and is the table's only data, so each change to it is paired with the matching row insert or
 * delete.
 */
#include "shell/legacy/QadixMasterViewController.h"

#include "foundation/Localization.h"
#include "platform/ns/Date.h"
#include "platform/ns/IndexPath.h"
#include "platform/ui/NavigationController.h"

QadixMasterViewController::QadixMasterViewController() {
    setTitle(localizedString("Master", ""));
}

QadixMasterViewController::~QadixMasterViewController() {
    // Clears the table's delegate and data source, so a table that outlives this controller no
    // longer calls into it.
    if (!tableView_) return;
    tableView_->setTableDelegate(nullptr, nullptr);
    tableView_->setDataSource(nullptr, nullptr);
}

void QadixMasterViewController::loadView() {
    // The table becomes the controller's root view in place of a default one.
    tableView_ = ns::make<ui::TableView>(cg::Rect{}, ui::TableViewStyle::Plain);
    tableView_->setDataSource(ns::Ref<QadixMasterViewController>(ns::retained(this)));
    tableView_->setDelegate(ns::Ref<QadixMasterViewController>(ns::retained(this)));
    setView(tableView_);
}

void QadixMasterViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The left item shows the table's current editing state; toggleEditing rebuilds it on every
    // switch.
    updateEditItem();
    const ns::Weak<QadixMasterViewController> weak(ns::retained(this));
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
        ui::BarButtonSystemItem::Add, ns::retained(this), [weak](const ns::Id& sender) {
            if (auto self = weak.lock()) self->insertNewObject(sender);
        }));
}

void QadixMasterViewController::updateEditItem() {
    const ns::Weak<QadixMasterViewController> weak(ns::retained(this));
    // Before the table exists this reads as not editing, giving an Edit button.
    const bool editing = tableView_ && tableView_->isEditing();
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withSystemItem(editing ? ui::BarButtonSystemItem::Done : ui::BarButtonSystemItem::Edit,
                                          ns::retained(this), [weak](const ns::Id& sender) {
                                              if (auto self = weak.lock()) self->toggleEditing(sender);
                                          }));
}

void QadixMasterViewController::toggleEditing(const ns::Id&) {
    tableView_->setEditing(!tableView_->isEditing(), true);
    updateEditItem();
}

void QadixMasterViewController::insertNewObject(const ns::Id&) {
    if (!objects_) objects_ = ns::make<ns::MutableArray>();
    // The object goes in before the row is inserted, so the row count the table asks for already
    // includes it.
    objects_->insertObject(ns::Date::now(), 0);
    tableView_->insertRowsAtIndexPaths({ns::IndexPath::indexPathForRow(0, 0)}, ui::TableViewRowAnimation::Automatic);
}

std::int64_t QadixMasterViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    // No array yet means no rows.
    return objects_ ? static_cast<std::int64_t>(objects_->count()) : 0;
}

ns::Ref<ui::TableViewCell> QadixMasterViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    // Reuses a cell with kCellIdentifier when one is free. The disclosure indicator is set only on
    // new cells, since this method never changes it on a reused one.
    auto cell = ns::cast<ui::TableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = ns::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, std::string(kCellIdentifier));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    const ns::Id object = objects_->objectAtIndex(static_cast<std::size_t>(indexPath->row()));
    // A null object shows as empty text.
    cell->textLabel()->setText(object ? object->description() : std::string());
    return cell;
}

void QadixMasterViewController::tableViewCommitEditingStyle(ui::TableView& tableView,
                                                            ui::TableViewCellEditingStyle style,
                                                            const ui::IndexPathRef& indexPath) {
    if (style != ui::TableViewCellEditingStyle::Delete || !objects_) return;
    const auto row = static_cast<std::size_t>(indexPath->row());
    // A row outside the array is ignored.
    if (row >= objects_->count()) return;
    // The object is removed before the row is deleted, so the count the table rechecks already
    // excludes it.
    objects_->removeObjectAtIndex(row);
    tableView.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
}

void QadixMasterViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPathRef& indexPath) {
    if (!objects_) return;
    // One detail controller is made on the first selection and reused for every later one;
    // selecting the same object again skips its redraw in setDetailItem.
    if (!detailViewController_) detailViewController_ = ns::make<QadixDetailViewController>();
    detailViewController_->setDetailItem(objects_->objectAtIndex(static_cast<std::size_t>(indexPath->row())));
    if (auto navigation = navigationController()) navigation->pushViewController(detailViewController_, true);
}
