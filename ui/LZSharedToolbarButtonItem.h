#pragma once

// A toolbar item of the "shared" look: its button shows the image on its avatar.

#include "ui/LZSharedToolbarButton.h"
#include "ui/LZToolbarButtonItem.h"

class LZSharedToolbarButtonItem final : public LZToolbarButtonItem {
    NS_OBJECT(LZSharedToolbarButtonItem, LZToolbarButtonItem)
public:
    LZSharedToolbarButtonItem(const ns::Id& target, ui::Control::Action action, const std::optional<std::string>& title,
                              const ns::Ref<ui::Image>& image, const cg::Rect& frame);

    ns::Ref<LZSharedToolbarButton> sharedButton() const { return ns::cast<LZSharedToolbarButton>(customView()); }
};
