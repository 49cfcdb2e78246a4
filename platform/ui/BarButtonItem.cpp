/*
 * Builds bar items through factories that each fill in one kind of content and the target, and
 * delivers their action. A separate flag records whether a target was ever given, so sendAction
 * can tell an item with no target, whose action still runs, from one whose target has gone, whose
 * action is dropped.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/View.h"

namespace ui {

BarButtonItem::BarButtonItem() = default;
BarButtonItem::~BarButtonItem() = default;

ns::Ref<BarButtonItem> BarButtonItem::withTitle(std::optional<std::string> title, BarButtonItemStyle style,
                                                const ns::Id& target, Action action) {
    auto item = ns::make<BarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    item->setTarget(target, std::move(action));
    return item;
}

ns::Ref<BarButtonItem> BarButtonItem::withImage(ns::Ref<Image> image, BarButtonItemStyle style, const ns::Id& target,
                                                Action action) {
    auto item = ns::make<BarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    item->setTarget(target, std::move(action));
    return item;
}

ns::Ref<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem systemItem, const ns::Id& target,
                                                     Action action) {
    auto item = ns::make<BarButtonItem>();
    item->systemItem_ = systemItem;
    item->setTarget(target, std::move(action));
    return item;
}

ns::Ref<BarButtonItem> BarButtonItem::withCustomView(ns::Ref<View> view) {
    auto item = ns::make<BarButtonItem>();
    item->customView_ = std::move(view);
    // A custom-view item gets no target or action, so sendAction does nothing for it until
    // setTarget is called.
    return item;
}

void BarButtonItem::setCustomView(ns::Ref<View> view) {
    customView_ = std::move(view);
}

void BarButtonItem::setTarget(const ns::Id& target, Action action) {
    target_ = ns::Weak<ns::Object>(target.get());
    hasTarget_ = static_cast<bool>(target);
    action_ = std::move(action);
}

void BarButtonItem::sendAction() {
    if (!action_ || !enabled_) return;
    ns::Id hold;
    if (hasTarget_) {
        // The locked reference keeps the target alive while the action runs.
        hold = target_.lock();
        if (!hold) return;
    }
    // Copied so the action can replace the item's own action through setTarget while running
    // without destroying itself.
    auto action = action_;
    action(ns::retained(this));
}

}  // namespace ui
