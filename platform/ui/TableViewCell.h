/*
 * Declares the table row cell and the enums that configure it. Setters that change geometry
 * (accessory, backgrounds, indentation, editing) mark the cell for layout, so they take effect at
 * the next layoutSubviews. The selection, highlight and selected-background setters change the
 * look at once. Some setters, such as selection style, separator inset and editing accessory, only
 * store their value until something else triggers an update. The labels and image view exist only
 * after their getters are first called.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

// Layout handles Default, Value1 and Subtitle on their own; Value2 falls through to the title-only
// layout.
enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
// The built-in glyph draws a tick only for Checkmark and a chevron for every other type except
// None.
enum class TableViewCellAccessoryType {
    None = 0,
    DisclosureIndicator = 1,
    DetailDisclosureButton = 2,
    Checkmark = 3,
    DetailButton = 4
};
// Only None hides the selected look; the other values all show the same background.
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };
enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };

// One row of a table: a content view with a text label, a detail label and an image view made
// on first use, an accessory, and background views for the normal and selected looks.
class TableViewCell : public View {
    NS_OBJECT_NAMED(TableViewCell, "UITableViewCell", View)
public:
    static constexpr double kAccessoryWidth = 33;

    TableViewCell();
    // The reuse identifier is optional; the default constructor passes none.
    TableViewCell(TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    TableViewCellStyle style() const { return style_; }
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
    const ns::Ref<View>& contentView() const { return contentView_; }
    ns::Ref<Label> textLabel();
    // Nil for the default style, which has none.
    ns::Ref<Label> detailTextLabel();
    ns::Ref<ImageView> imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    const ns::Ref<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(ns::Ref<View> view);
    TableViewCellAccessoryType editingAccessoryType() const { return editingAccessoryType_; }
    // Only stored; no layout is scheduled.
    void setEditingAccessoryType(TableViewCellAccessoryType type) { editingAccessoryType_ = type; }
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    // The new style is read the next time the selection look is updated, not at once.
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
    const ns::Ref<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ns::Ref<View> view);
    const ns::Ref<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(ns::Ref<View> view);
    const ns::Ref<View>& multipleSelectionBackgroundView() const { return multipleSelectionBackgroundView_; }
    void setMultipleSelectionBackgroundView(ns::Ref<View> view) { multipleSelectionBackgroundView_ = std::move(view); }
    cg::EdgeInsets separatorInset() const { return separatorInset_; }
    // Stored without scheduling layout; the separator moves at the next layoutSubviews.
    void setSeparatorInset(cg::EdgeInsets insets) { separatorInset_ = insets; }
    std::int64_t indentationLevel() const { return indentationLevel_; }
    // Level and width multiply into the text's left offset, so both schedule a layout.
    void setIndentationLevel(std::int64_t level) {
        indentationLevel_ = level;
        setNeedsLayout();
    }
    double indentationWidth() const { return indentationWidth_; }
    void setIndentationWidth(double width) {
        indentationWidth_ = width;
        setNeedsLayout();
    }

    bool isSelected() const { return selected_; }
    // The non-animated overloads forward to the virtual two-argument forms, which subclasses
    // override.
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    bool showsReorderControl() const { return showsReorderControl_; }
    void setShowsReorderControl(bool value) { showsReorderControl_ = value; }

    // Called when the table hands the cell out again from its reuse queue.
    virtual void prepareForReuse() {}
    // Also attaches the background and accessory views handed to the setters, which only store
    // them.
    void layoutSubviews() override;
    // Set by the table: the line under the row.
    void setSeparator(bool visible, const ns::Ref<Color>& color);

private:
    // Adds, removes and sizes the selected background and sets the highlighted state of the labels
    // and image.
    void updateSelectionLook();

    TableViewCellStyle style_ = TableViewCellStyle::Default;
    std::optional<std::string> reuseIdentifier_;
    ns::Ref<View> contentView_;
    ns::Ref<Label> textLabel_;
    ns::Ref<Label> detailTextLabel_;
    ns::Ref<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellAccessoryType editingAccessoryType_ = TableViewCellAccessoryType::None;
    ns::Ref<View> accessoryView_;
    // The drawn accessory, rebuilt when the accessory type changes and dropped when a custom view
    // or None replaces it.
    ns::Ref<View> builtInAccessory_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    ns::Ref<View> backgroundView_;
    ns::Ref<View> selectedBackgroundView_;
    // Created on first selection when no selected background has been set, then reused.
    ns::Ref<View> defaultSelectedBackground_;
    ns::Ref<View> multipleSelectionBackgroundView_;
    // Created on first show and kept after hiding, detached but not released.
    ns::Ref<View> separator_;
    // Left inset of 15, matching the text margin that layoutSubviews uses.
    cg::EdgeInsets separatorInset_{0, 15, 0, 0};
    std::int64_t indentationLevel_ = 0;
    // Points added to the text's left edge for each indentation level.
    double indentationWidth_ = 10;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    bool showsReorderControl_ = false;
};

}  // namespace ui
