/*
 * Cells handed out by reusableCellOfTableView get didMake when created and didDequeue when reused;
 * reused_ tells the two apart. didMake records the owning LZTableView weakly and installs the
 * skin-gradient selected background. didDequeue repaints that gradient, so the current skin's
 * colours show on a reused cell. renderContext links the static row-height hooks to the table's
 * reload version. layoutSubviews positions the checkmark once accessoryCustomView has created it.
 */
#include "ui/LZTableViewCell.h"

#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"
#include "ui/LZTableViewCellBackgroundView.h"

LZTableViewCell::LZTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                 const ns::Id&)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    setOpaque(false);
    setBackgroundColor(ui::Color::clearColor());
    if (systemMainVersion() > 6) setSeparatorInset({0, 0, 0, 0});
}

void LZTableViewCell::renderContext(const ns::Id& context, ui::TableView& tableView) {
    if (auto* table = dynamic_cast<LZTableView*>(&tableView)) {
        // A context that is not an LZTableViewCellContext arrives as null, which renderCellContext
        // ignores. A table of another class stamps nothing.
        table->renderCellContext(dynamic_cast<LZTableViewCellContext*>(context.get()));
    }
}

void LZTableViewCell::didDequeue() {
    if (usesCustomSelectedBackgroundView()) {
        if (const ns::Ref<LZTableViewCellBackgroundView> background =
                ns::cast<LZTableViewCellBackgroundView>(selectedBackgroundView())) {
            background->applySkinGradient();
        }
    }
    reused_ = true;
}

void LZTableViewCell::didMake(ui::TableView& tableView) {
    // owner_ stays empty for a table of another class, so tableUserInfo then answers nil.
    if (auto* table = dynamic_cast<LZTableView*>(&tableView)) owner_ = ns::Weak<LZTableView>(table);
    if (usesCustomSelectedBackgroundView()) {
        const ns::Ref<LZTableViewCellBackgroundView> background = ns::make<LZTableViewCellBackgroundView>();
        background->applySkinGradient();
        setSelectedBackgroundView(background);
    }
    reused_ = false;
}

ns::Ref<ns::MutableDictionary> LZTableViewCell::tableUserInfo() const {
    const ns::Ref<LZTableView> table = owner();
    return table ? table->userInfo() : ns::Ref<ns::MutableDictionary>();
}

ns::Ref<ui::ImageView> LZTableViewCell::accessoryCustomView() {
    if (!accessoryCustomView_) {
        accessoryCustomView_ = ns::make<ui::ImageView>(skinImageNamed("common_icon_checkmark.png"));
        accessoryCustomView_->setHidden(true);
        contentView()->addSubview(accessoryCustomView_);
        // The new view gets its frame only from layoutSubviews.
        setNeedsLayout();
    }
    return accessoryCustomView_;
}

void LZTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!accessoryCustomView_) return;
    const ns::Ref<ui::Image> image = accessoryCustomView_->image();
    const cg::Size size = image ? image->size() : cg::Size{};
    const cg::Rect content = contentView()->frame();
    // gap is how far the content view stops short of the cell's right edge. Example: cell width
    // 320, content 0–280 (gap 40), image 20 wide: x = 280 − (22 − 40) − 20 = 278, so the right
    // edge lies 22 points inside the cell. The image is centred vertically.
    const double gap = bounds().size.width - cg::maxX(content);
    const double x = content.size.width - (kCheckmarkRightMargin - gap) - size.width;
    accessoryCustomView_->setFrame({{x, (content.size.height - size.height) / 2}, size});
}
