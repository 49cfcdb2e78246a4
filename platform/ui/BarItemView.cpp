/*
 * Turns a bar button item into the view a bar shows for it. A custom view is used as it stands.
 * Otherwise a system button is built whose title colour, image or title, font, enabled state and
 * accessibility label come from the item, and whose touch-up sends the item's action through a
 * weak reference. The button is then sized to its content plus 10 points, or to the item's width
 * if that is larger, and made 30 points tall.
 */
#include "platform/ui/BarItemView.h"

#include "platform/ui/Button.h"

namespace ui {

namespace {
// The text shown for a system item that has no image; the two space kinds, and any value outside
// the cases, give an empty title.
const char* systemItemTitle(BarButtonSystemItem item) {
    switch (item) {
        case BarButtonSystemItem::Done: return "Done";
        case BarButtonSystemItem::Cancel: return "Cancel";
        case BarButtonSystemItem::Edit: return "Edit";
        case BarButtonSystemItem::Save: return "Save";
        case BarButtonSystemItem::Add: return "+";
        case BarButtonSystemItem::Compose: return "Compose";
        case BarButtonSystemItem::Reply: return "Reply";
        case BarButtonSystemItem::Action: return "Action";
        case BarButtonSystemItem::Organize: return "Organize";
        case BarButtonSystemItem::Bookmarks: return "Bookmarks";
        case BarButtonSystemItem::Search: return "Search";
        case BarButtonSystemItem::Refresh: return "Refresh";
        case BarButtonSystemItem::Stop: return "Stop";
        case BarButtonSystemItem::Camera: return "Camera";
        case BarButtonSystemItem::Trash: return "Trash";
        case BarButtonSystemItem::Play: return "Play";
        case BarButtonSystemItem::Pause: return "Pause";
        case BarButtonSystemItem::Rewind: return "Rewind";
        case BarButtonSystemItem::FastForward: return "Forward";
        case BarButtonSystemItem::FlexibleSpace:
        case BarButtonSystemItem::FixedSpace: break;
    }
    return "";
}
}  // namespace

ns::Ref<View> viewForBarItem(const ns::Ref<BarButtonItem>& item) {
    // A custom view is returned untouched, so none of the styling, sizing or action wiring below
    // applies to it.
    if (item->customView()) return item->customView();
    auto button = Button::buttonWithType(ButtonType::System);
    if (item->tintColor()) button->setTitleColor(item->tintColor(), ControlStateNormal);
    // An image wins over a system item, and a system item wins over the plain title.
    if (item->image()) {
        button->setImage(item->image(), ControlStateNormal);
    } else if (item->systemItem()) {
        button->setTitle(std::string(systemItemTitle(*item->systemItem())), ControlStateNormal);
    } else {
        button->setTitle(item->title(), ControlStateNormal);
    }
    if (item->style() == BarButtonItemStyle::Done) button->titleLabel()->setFont(Font::boldSystemFontOfSize(15));
    button->setEnabled(item->isEnabled());
    // Falls back to the item's title when no accessibility label is set.
    button->setAccessibilityLabel(item->accessibilityLabel() ? item->accessibilityLabel() : item->title());
    // The button holds the item only weakly, so it never keeps the item alive; once the item is
    // gone a tap does nothing.
    ns::Weak<BarButtonItem> weak(item);
    button->addTarget(
        {}, "sendAction",
        [weak](const ns::Id&, Event*) {
            if (auto target = weak.lock()) target->sendAction();
        },
        ControlEventTouchUpInside);
    button->sizeToFit();
    auto frame = button->frame();
    // For example, a title 40 points wide gives a width of 50, unless the item asks for more.
    frame.size.width = std::max(frame.size.width + 10, item->width());
    frame.size.height = 30;
    button->setFrame(frame);
    return button;
}

}  // namespace ui
