#pragma once

// The base of every cell of the application: a transparent background, a factory that dequeues
// or makes a cell of the calling class (reuse identifier: the class name), the skin's gradient as
// selected background, a checkmark made on first use, a link back to the LZTableView that made
// it, and the row-height hooks through which a cell class stamps its per-row contexts.

#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/TableViewCell.h"
#include "ui/LZTableView.h"

class LZTableViewCell : public ui::TableViewCell {
    NS_OBJECT(LZTableViewCell, ui::TableViewCell)
public:
    static constexpr double kDefaultRowHeight = 44;
    // The checkmark's right edge lies this far left of the cell's.
    static constexpr double kCheckmarkRightMargin = 22;

    LZTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                    const ns::Id& userInfo = {});

    // A dequeued cell of the class, or a new one; an empty identifier stands for the class name.
    template <class Cell>
    static ns::Ref<Cell> reusableCellOfTableView(ui::TableView& tableView,
                                                 ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                                 const std::string& identifier = {}, const ns::Id& userInfo = {}) {
        const std::string& reuseIdentifier = identifier.empty() ? Cell::staticClass().name() : identifier;
        ns::Ref<Cell> cell = ns::cast<Cell>(tableView.dequeueReusableCellWithIdentifier(reuseIdentifier));
        if (cell) {
            static_cast<LZTableViewCell&>(*cell).didDequeue();
        } else {
            cell = ns::make<Cell>(style, reuseIdentifier, userInfo);
            static_cast<LZTableViewCell&>(*cell).didMake(tableView);
        }
        static_cast<LZTableViewCell&>(*cell).styleFromFactory();
        return cell;
    }

    static double rowHeightOfDataObject(const ns::Id&) { return kDefaultRowHeight; }
    // The row's context object (adopting LZTableViewCellContext), usually kept in tableUserInfo;
    // nil here.
    static ns::Id contextOfDataObject(const ns::Id&, ui::TableView&) { return {}; }
    // Stamps the row's context of the class with the table's reload version; subclasses call it
    // and answer their own height.
    template <class Cell = LZTableViewCell>
    static double rowHeightOfDataObject(const ns::Id& dataObject, ui::TableView& tableView) {
        const ns::Id context = Cell::contextOfDataObject(dataObject, tableView);
        renderContext(context, tableView);
        return kDefaultRowHeight;
    }

    ns::Ref<LZTableView> owner() const { return owner_.lock(); }
    bool reused() const { return reused_; }
    // The owner's userInfo; nil without an owner.
    ns::Ref<ns::MutableDictionary> tableUserInfo() const;
    // Made on first use: the skin's checkmark in the content view, hidden.
    ns::Ref<ui::ImageView> accessoryCustomView();
    bool accessibilityDisablesContentProvider() const { return accessibilityDisablesContentProvider_; }
    void setAccessibilityDisablesContentProvider(bool disables) { accessibilityDisablesContentProvider_ = disables; }

    virtual bool usesCustomSelectedBackgroundView() const { return true; }
    void layoutSubviews() override;

protected:
    // What subclass factories add to every cell they hand out, new or dequeued.
    virtual void styleFromFactory() {}

private:
    static void renderContext(const ns::Id& context, ui::TableView& tableView);
    void didDequeue();
    void didMake(ui::TableView& tableView);

    ns::Weak<LZTableView> owner_;
    bool reused_ = false;
    ns::Ref<ui::ImageView> accessoryCustomView_;
    bool accessibilityDisablesContentProvider_ = false;
};
