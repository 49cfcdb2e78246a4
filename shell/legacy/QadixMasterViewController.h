#pragma once

// The master half of the legacy shell's master and detail template: a list of dates, newest on
// top, that the add button grows and editing shrinks; a row opens its date in the detail screen.

#include <cstdint>

#include "platform/ns/Array.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "shell/legacy/QadixDetailViewController.h"

class QadixMasterViewController final : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
    NS_OBJECT(QadixMasterViewController, ui::ViewController)
public:
    static constexpr const char* kCellIdentifier = "Cell";

    QadixMasterViewController();
    ~QadixMasterViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    // Puts the current date at the top.
    void insertNewObject(const ns::Id& sender);
    // The edit item: switches the list in and out of editing.
    void toggleEditing(const ns::Id& sender);

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    void tableViewCommitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                     const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

    const ns::Ref<ui::TableView>& tableView() const { return tableView_; }
    // Nil until the first add.
    const ns::Ref<ns::MutableArray>& objects() const { return objects_; }
    // Made on the first selection.
    const ns::Ref<QadixDetailViewController>& detailViewController() const { return detailViewController_; }

private:
    void updateEditItem();

    ns::Ref<ui::TableView> tableView_;
    ns::Ref<ns::MutableArray> objects_;
    ns::Ref<QadixDetailViewController> detailViewController_;
};
