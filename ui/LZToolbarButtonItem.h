#pragma once

// A bar button item whose custom view is one toolbar button: image, highlighted image and a title
// in the skin's toolbar colour.

#include <optional>
#include <string>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"
#include "ui/LZToolbarButton.h"

class LZToolbarButtonItem final : public ui::BarButtonItem {
    NS_OBJECT(LZToolbarButtonItem, ui::BarButtonItem)
public:
    static constexpr cg::Rect kDefaultFrame{{0, 0}, {50, 44}};

    // Without a target or an action the button gets no action.
    LZToolbarButtonItem(const ns::Id& target, ui::Control::Action action, const std::optional<std::string>& title,
                        const ns::Ref<ui::Image>& image, const ns::Ref<ui::Image>& highlightedImage,
                        const cg::Rect& frame = kDefaultFrame);
    // The names are looked up as skin images.
    static ns::Ref<LZToolbarButtonItem> toolbarButtonItem(const ns::Id& target, ui::Control::Action action,
                                                          const std::optional<std::string>& title,
                                                          std::string_view imageName,
                                                          std::string_view highlightedImageName,
                                                          const cg::Rect& frame = kDefaultFrame);

    ns::Ref<LZToolbarButton> button() const { return ns::cast<LZToolbarButton>(customView()); }
};
