#pragma once

// A toolbar drawing the skin's own toolbar background, stretched across its width.

#include "platform/ui/Toolbar.h"

class LZToolbar final : public ui::Toolbar {
    NS_OBJECT(LZToolbar, ui::Toolbar)
public:
    using ui::Toolbar::Toolbar;

    void drawRect(const cg::Rect& rect) override;
};
