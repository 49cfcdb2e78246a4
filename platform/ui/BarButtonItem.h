/*
 * Declares bar items with their style and system-item enums. A BarButtonItem holds one kind of
 * content (a title, an image, a system item or a custom view) set by its matching factory, plain
 * appearance settings changed through setters, and a target and action that sendAction uses. The
 * target is stored weakly next to a flag saying whether one was given, and the action receives the
 * item itself as sender.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ns/Object.h"
#include "platform/cg/UIImage.h"
#include "platform/ui/Color.h"

namespace ui {

class View;

enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

enum class BarButtonSystemItem {
    Done = 0,
    Cancel = 1,
    Edit = 2,
    Save = 3,
    Add = 4,
    FlexibleSpace = 5,
    FixedSpace = 6,
    Compose = 7,
    Reply = 8,
    Action = 9,
    Organize = 10,
    Bookmarks = 11,
    Search = 12,
    Refresh = 13,
    Stop = 14,
    Camera = 15,
    Trash = 16,
    Play = 17,
    Pause = 18,
    Rewind = 19,
    FastForward = 20,
};

// An item of a navigation bar or toolbar: a title, an image, a system item or a custom view,
// with a target (held weakly) and an action.
class BarButtonItem : public ns::Object {
    NS_OBJECT_NAMED(BarButtonItem, "UIBarButtonItem", ns::Object)
public:
    using Action = std::function<void(const ns::Id& sender)>;

    // Out of line: the members hold types this header only declares.
    BarButtonItem();
    ~BarButtonItem() override;
    static ns::Ref<BarButtonItem> withTitle(std::optional<std::string> title, BarButtonItemStyle style,
                                            const ns::Id& target, Action action);
    static ns::Ref<BarButtonItem> withImage(ns::Ref<Image> image, BarButtonItemStyle style, const ns::Id& target,
                                            Action action);
    static ns::Ref<BarButtonItem> withSystemItem(BarButtonSystemItem item, const ns::Id& target, Action action);
    static ns::Ref<BarButtonItem> withCustomView(ns::Ref<View> view);

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const ns::Ref<Image>& image() const { return image_; }
    void setImage(ns::Ref<Image> image) { image_ = std::move(image); }
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style) { style_ = style; }
    // Empty unless the item was made by withSystemItem; no setter changes it afterwards.
    std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
    const ns::Ref<View>& customView() const { return customView_; }
    void setCustomView(ns::Ref<View> view) { customView_ = std::move(view); }
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    // A disabled item ignores sendAction.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const ns::Ref<Color>& tintColor() const { return tintColor_; }
    void setTintColor(ns::Ref<Color> color) { tintColor_ = std::move(color); }
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    const std::optional<std::string>& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::optional<std::string> label) { accessibilityLabel_ = std::move(label); }

    // Nil both when no target was given and when it has gone; hasTarget_ alone tells the two
    // apart.
    ns::Id target() const { return target_.lock(); }
    bool hasAction() const { return static_cast<bool>(action_); }
    void setTarget(const ns::Id& target, Action action);
    // Sends the action as a tap on the item does: only while the target lives (or has none).
    void sendAction();

private:
    std::optional<std::string> title_;
    ns::Ref<Image> image_;
    // Plain unless set by withTitle, withImage or setStyle; withSystemItem leaves it as is.
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::optional<BarButtonSystemItem> systemItem_;
    ns::Ref<View> customView_;
    double width_ = 0;
    bool enabled_ = true;
    ns::Ref<Color> tintColor_;
    std::int64_t tag_ = 0;
    std::optional<std::string> accessibilityLabel_;
    ns::Weak<ns::Object> target_;
    // Set by setTarget from whether the target was non-null, and not cleared when the target goes
    // away.
    bool hasTarget_ = false;
    Action action_;
};

}  // namespace ui
