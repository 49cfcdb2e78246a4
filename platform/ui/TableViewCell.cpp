/*
 * Builds and lays out one table row. The constructor creates a content view that fills the cell
 * and resizes with it. The text label, detail label and image view are created inside it only when
 * first asked for, and each creation schedules a layout. The setters mostly store state and mark
 * the cell for layout; layoutSubviews then attaches the background view at the bottom, picks the
 * accessory, narrows the content view, places the labels by style and keeps the separator on top.
 * updateSelectionLook runs at the end of each layout and directly from the selection setters,
 * adding or removing the selected background just above the normal one.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>

#include "platform/cg/GraphicsContext.h"

namespace ui {

namespace {
// The drawn accessories: a chevron or a checkmark.
class AccessoryGlyph final : public View {
public:
    // Fixed 14x14 frame, which layoutSubviews reads to right-align the glyph; it is not opaque and
    // takes no touches, so taps reach the cell.
    explicit AccessoryGlyph(TableViewCellAccessoryType type) : View(cg::makeRect(0, 0, 14, 14)), type_(type) {
        setOpaque(false);
        setUserInteractionEnabled(false);
    }
    TableViewCellAccessoryType type() const { return type_; }
    void drawRect(const cg::Rect&) override {
        auto context = cg::currentContext();
        if (!context) return;
        // Only Checkmark draws the tick; every other type that reaches here gets the chevron,
        // including DetailDisclosureButton and DetailButton.
        bool check = type_ == TableViewCellAccessoryType::Checkmark;
        context->setStrokeColor(check ? cg::Color::rgba(0, 122 / 255.0, 1) : cg::Color::white(0.78));
        context->setLineWidth(2);
        context->beginPath();
        if (check) {
            // Points are in the glyph's own 14x14 box; the 2-point stroke stays inside it.
            context->moveTo({1, 7});
            context->lineTo({5, 11});
            context->lineTo({13, 2});
        } else {
            context->moveTo({4, 1});
            context->lineTo({10, 7});
            context->lineTo({4, 13});
        }
        context->strokePath();
    }

private:
    TableViewCellAccessoryType type_;
};
}  // namespace

TableViewCell::TableViewCell() : TableViewCell(TableViewCellStyle::Default, std::nullopt) {}

// Starts at 320x44; the table resizes the cell later.
TableViewCell::TableViewCell(TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : View(cg::makeRect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(Color::whiteColor());
    // The content view starts at the cell's bounds, and autoresizing keeps it in step until
    // layoutSubviews sets its width to leave room for the accessory.
    contentView_ = ns::make<View>(bounds());
    contentView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    addSubview(contentView_);
}

ns::Ref<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = ns::make<Label>();
        // Subtitle titles are one point smaller, 17 rather than 18, to make room for the second
        // line.
        textLabel_->setFont(Font::systemFontOfSize(style_ == TableViewCellStyle::Subtitle ? 17 : 18));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

ns::Ref<Label> TableViewCell::detailTextLabel() {
    // The Default style never creates a detail label and returns an empty ref every time, so
    // callers must check the result.
    if (style_ == TableViewCellStyle::Default) return {};
    if (!detailTextLabel_) {
        detailTextLabel_ = ns::make<Label>();
        // Subtitle puts a 12-point black line under the title; the other styles use a 17-point
        // gray value beside it.
        detailTextLabel_->setFont(Font::systemFontOfSize(style_ == TableViewCellStyle::Subtitle ? 12 : 17));
        detailTextLabel_->setTextColor(style_ == TableViewCellStyle::Subtitle ? Color::blackColor()
                                                                              : Color::grayColor());
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

ns::Ref<ImageView> TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = ns::make<ImageView>();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(ns::Ref<View> view) {
    // Detach the old view only if it is still our subview. The new one is not added here;
    // layoutSubviews adds it.
    if (accessoryView_ && accessoryView_->superview().get() == this) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(ns::Ref<View> view) {
    if (backgroundView_ && backgroundView_->superview().get() == this) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    setNeedsLayout();
}

// Unlike the other background, this one takes effect at once through updateSelectionLook instead
// of waiting for layout.
void TableViewCell::setSelectedBackgroundView(ns::Ref<View> view) {
    if (selectedBackgroundView_ && selectedBackgroundView_->superview().get() == this)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    updateSelectionLook();
}

// The animated flag is ignored, and the change is applied at once.
void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    updateSelectionLook();
}

void TableViewCell::setEditing(bool editing, bool) {
    editing_ = editing;
    setNeedsLayout();
}

void TableViewCell::updateSelectionLook() {
    // The selected look shows while selected or highlighted, unless the selection style is None.
    bool show = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    auto background = selectedBackgroundView_;
    if (!background) {
        // Without a custom selected background, a light gray view is created once and reused on
        // every later selection.
        if (!defaultSelectedBackground_) {
            defaultSelectedBackground_ = ns::make<View>();
            defaultSelectedBackground_->setBackgroundColor(Color::colorWithWhite(0.85, 1));
        }
        background = defaultSelectedBackground_;
    }
    if (show) {
        background->setFrame(bounds());
        // Index 1 puts the selected background just above an attached normal background, and index
        // 0 otherwise; both stay below the content view, which was added first.
        std::size_t index = backgroundView_ && backgroundView_->superview().get() == this ? 1 : 0;
        if (background->superview().get() != this) insertSubviewAtIndex(background, index);
    } else if (background->superview().get() == this) {
        background->removeFromSuperview();
    }
    // The labels and image switch to their highlighted look along with the background, and back
    // when it goes away.
    if (textLabel_) textLabel_->setHighlighted(show);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(show);
    if (imageView_) imageView_->setHighlighted(show);
}

void TableViewCell::layoutSubviews() {
    const auto& b = bounds();
    if (backgroundView_) {
        backgroundView_->setFrame(b);
        if (backgroundView_->superview().get() != this) insertSubviewAtIndex(backgroundView_, 0);
    }
    // The accessory takes the right end; the content view the rest.
    ns::Ref<View> accessory = accessoryView_;
    // A custom accessory view wins over the accessory type; the drawn glyph is used only when
    // there is none.
    if (!accessory && accessoryType_ != TableViewCellAccessoryType::None) {
        auto* glyph = dynamic_cast<AccessoryGlyph*>(builtInAccessory_.get());
        // The glyph is rebuilt only when the type changed. dynamic_cast yields null if the stored
        // view is not a glyph.
        if (!glyph || glyph->type() != accessoryType_) {
            if (builtInAccessory_) builtInAccessory_->removeFromSuperview();
            builtInAccessory_ = ns::make<AccessoryGlyph>(accessoryType_);
        }
        accessory = builtInAccessory_;
    } else if (builtInAccessory_) {
        builtInAccessory_->removeFromSuperview();
        builtInAccessory_.reset();
    }
    double contentWidth = b.size.width;
    if (accessory) {
        auto f = accessory->frame();
        // For example, a 320-wide cell with the 14-wide glyph gives x = 320 - 15 - 14 = 291, and
        // the content width becomes 286.
        double x = b.size.width - 15 - f.size.width;
        accessory->setFrame({{x, (b.size.height - f.size.height) / 2}, f.size});
        if (accessory->superview().get() != this) addSubview(accessory);
        contentWidth = x - 5;
    }
    contentView_->setFrame({{0, 0}, {std::max(0.0, contentWidth), b.size.height}});

    // Text starts 15 in, plus indentation: level 2 at width 10 gives x = 35.
    double x = 15 + static_cast<double>(indentationLevel_) * indentationWidth_;
    double height = b.size.height;
    // The image view is placed only when it has an image, at the image's size and centered
    // vertically; the text then starts 15 points past it.
    if (imageView_ && imageView_->image()) {
        auto size = imageView_->image()->size();
        imageView_->setFrame({{x, (height - size.height) / 2}, size});
        x += size.width + 15;
    }
    double right = contentWidth - 15;
    double width = std::max(0.0, right - x);
    // Subtitle stacks title and detail and centers the pair: height 44, title 21 and detail 15
    // give y = 4, with the detail at 25.
    if (style_ == TableViewCellStyle::Subtitle && detailTextLabel_ && detailTextLabel_->text()) {
        auto top = textLabel_ ? textLabel_->sizeThatFits({width, height}) : cg::Size{};
        auto bottom = detailTextLabel_->sizeThatFits({width, height});
        double y = (height - top.height - bottom.height) / 2;
        if (textLabel_) textLabel_->setFrame({{x, y}, {std::min(width, top.width), top.height}});
        detailTextLabel_->setFrame({{x, y + top.height}, {std::min(width, bottom.width), bottom.height}});
    } else if (style_ == TableViewCellStyle::Value1 && detailTextLabel_ && detailTextLabel_->text()) {
        auto detail = detailTextLabel_->sizeThatFits({width, height});
        detail.width = std::min(detail.width, width);
        detailTextLabel_->setFrame({{right - detail.width, (height - detail.height) / 2}, detail});
        if (textLabel_) textLabel_->setFrame({{x, 0}, {std::max(0.0, right - detail.width - 10 - x), height}});
    } else if (textLabel_) {
        textLabel_->setFrame({{x, 0}, {width, height}});
    }
    // The separator is placed only while attached: a 0.5-high line on the bottom edge between the
    // insets, kept above every other subview.
    if (separator_ && separator_->superview().get() == this) {
        separator_->setFrame({{separatorInset_.left, b.size.height - 0.5},
                              {std::max(0.0, b.size.width - separatorInset_.left - separatorInset_.right), 0.5}});
        bringSubviewToFront(separator_.get());
    }
    // Runs again here so the selected background follows the new bounds.
    updateSelectionLook();
}

// Hiding only detaches the separator and keeps it for reuse; showing recolors it and attaches it,
// and the next layout gives it its frame.
void TableViewCell::setSeparator(bool visible, const ns::Ref<Color>& color) {
    if (!visible) {
        if (separator_) separator_->removeFromSuperview();
        return;
    }
    if (!separator_) separator_ = ns::make<View>();
    separator_->setBackgroundColor(color);
    setNeedsLayout();
    if (separator_->superview().get() != this) addSubview(separator_);
}

}  // namespace ui
