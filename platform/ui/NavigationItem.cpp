/*
 * Holds what a navigation bar shows for one controller and reports each change to the bar last
 * given to setNavigationBar, through changed. Title writes go through a process-wide TitleSetter
 * when one is installed, and straight to setTitleDirectly otherwise.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/NavigationBar.h"

namespace ui {

namespace {
NavigationItem::TitleSetter& titleSetter() {
    // It is empty until setTitleSetter is called, and every item shares it.
    static NavigationItem::TitleSetter setter;
    return setter;
}
}  // namespace

NavigationItem::NavigationItem() = default;
NavigationItem::NavigationItem(std::optional<std::string> title) : title_(std::move(title)) {}
NavigationItem::~NavigationItem() = default;

void NavigationItem::setTitleSetter(TitleSetter setter) {
    titleSetter() = std::move(setter);
}

const ns::Ref<BarButtonItem>& NavigationItem::none() {
    // The getters return a reference, so an empty list needs a lasting null to refer to.
    static const ns::Ref<BarButtonItem> empty;
    return empty;
}

void NavigationItem::setTitle(const std::optional<std::string>& title) {
    if (auto& setter = titleSetter()) {
        // The copy lets the installed setter replace itself through setTitleSetter while it is
        // still running.
        auto copy = setter;
        copy(*this, title);
        return;
    }
    setTitleDirectly(title);
}

void NavigationItem::setTitleDirectly(std::optional<std::string> title) {
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(ns::Ref<View> view) {
    titleView_ = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItem(const ns::Ref<BarButtonItem>& item, bool) {
    // A single item replaces the whole list, and a null one leaves it empty. The animated flag is
    // ignored.
    left_.clear();
    if (item) left_.push_back(item);
    changed();
}

void NavigationItem::setRightBarButtonItem(const ns::Ref<BarButtonItem>& item, bool) {
    right_.clear();
    if (item) right_.push_back(item);
    changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<ns::Ref<BarButtonItem>> items, bool) {
    left_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<ns::Ref<BarButtonItem>> items, bool) {
    right_ = std::move(items);
    changed();
}

void NavigationItem::setBackBarButtonItem(ns::Ref<BarButtonItem> item) {
    back_ = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool) {
    hidesBackButton_ = hides;
    changed();
}

void NavigationItem::setNavigationBar(NavigationBar* bar) {
    // Weak, so an item never keeps its bar alive.
    bar_ = ns::Weak<NavigationBar>(bar);
}

void NavigationItem::changed() {
    // With no bar, or with the bar gone, changes are only stored.
    if (auto bar = bar_.lock()) bar->itemDidChange(*this);
}

}  // namespace ui
