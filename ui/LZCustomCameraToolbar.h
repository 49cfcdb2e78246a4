#pragma once

// A camera bar that lays out nothing itself: its item views keep the frames they were given.

#include <vector>

#include "platform/ui/View.h"

class LZCustomCameraToolbar final : public ui::View {
    NS_OBJECT(LZCustomCameraToolbar, ui::View)
public:
    using ui::View::View;

    const std::vector<ns::Ref<ui::View>>& items() const { return items_; }
    // A different list takes the previous views off the bar and puts the new ones on.
    void setItems(std::vector<ns::Ref<ui::View>> items);

    void drawRect(const cg::Rect& rect) override;

private:
    std::vector<ns::Ref<ui::View>> items_;
};
