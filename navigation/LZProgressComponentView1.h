#pragma once

// One of the two image views of a progress bar: its track or its fill.

#include "platform/ui/ImageView.h"

class LZProgressComponentView1 final : public ui::ImageView {
    NS_OBJECT(LZProgressComponentView1, ui::ImageView)
public:
    using ui::ImageView::ImageView;
};
