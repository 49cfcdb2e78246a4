#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ns/Object.h"
#include "platform/ui/BarButtonItem.h"

namespace ui {

class View;
class NavigationBar;

// What a navigation bar shows for one controller: a title or title view, left and right items
// and the back item that the next controller's bar shows.
class NavigationItem : public ns::Object {
    NS_OBJECT_NAMED(NavigationItem, "UINavigationItem", ns::Object)
public:
    // A replacement for every item's title setter (the application's own title view); it gets
    // the item and the new title.
    using TitleSetter = std::function<void(NavigationItem& item, const std::optional<std::string>& title)>;
    static void setTitleSetter(TitleSetter setter);

    // Out of line: the members hold types this header only declares.
    NavigationItem();
    ~NavigationItem() override;
    explicit NavigationItem(std::optional<std::string> title) : title_(std::move(title)) {}

    const std::optional<std::string>& title() const { return title_; }
    // Goes through the installed title setter when there is one.
    void setTitle(const std::optional<std::string>& title);
    // The platform's own setter, for the installed replacement to call.
    void setTitleDirectly(std::optional<std::string> title);
    const std::optional<std::string>& prompt() const { return prompt_; }
    void setPrompt(std::optional<std::string> prompt) { prompt_ = std::move(prompt); }

    const ns::Ref<View>& titleView() const { return titleView_; }
    void setTitleView(ns::Ref<View> view);
    const ns::Ref<BarButtonItem>& leftBarButtonItem() const { return left_.empty() ? none() : left_.front(); }
    void setLeftBarButtonItem(const ns::Ref<BarButtonItem>& item, bool animated = false);
    const ns::Ref<BarButtonItem>& rightBarButtonItem() const { return right_.empty() ? none() : right_.front(); }
    void setRightBarButtonItem(const ns::Ref<BarButtonItem>& item, bool animated = false);
    const std::vector<ns::Ref<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<ns::Ref<BarButtonItem>> items, bool animated = false);
    const std::vector<ns::Ref<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<ns::Ref<BarButtonItem>> items, bool animated = false);
    const ns::Ref<BarButtonItem>& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(ns::Ref<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, bool animated = false);
    bool leftItemsSupplementBackButton() const { return leftItemsSupplementBackButton_; }
    void setLeftItemsSupplementBackButton(bool value) { leftItemsSupplementBackButton_ = value; }

    // The bar that shows the item, told of every change.
    void setNavigationBar(NavigationBar* bar);

private:
    static const ns::Ref<BarButtonItem>& none();
    void changed();

    std::optional<std::string> title_;
    std::optional<std::string> prompt_;
    ns::Ref<View> titleView_;
    std::vector<ns::Ref<BarButtonItem>> left_;
    std::vector<ns::Ref<BarButtonItem>> right_;
    ns::Ref<BarButtonItem> back_;
    bool hidesBackButton_ = false;
    bool leftItemsSupplementBackButton_ = false;
    ns::Weak<NavigationBar> bar_;
};

}  // namespace ui
