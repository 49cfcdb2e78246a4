/*
 * Finds the section index among a table's direct subviews by class name alone; nested views are
 * not searched.
 */
#include "ui/TableViewElements.h"

ns::Ref<ui::View> sectionTitleIndexView(const ui::TableView& tableView) {
    for (const ns::Ref<ui::View>& subview : tableView.subviews()) {
        const std::string& name = subview->className();
        if (name.starts_with("UITableView") && name.ends_with("Index")) return subview;
    }
    return {};
}
