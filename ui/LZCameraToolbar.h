#pragma once

// The camera screen's toolbar: the skin's dark camera bar behind the items.

#include "platform/ui/Toolbar.h"

class LZCameraToolbar final : public ui::Toolbar {
    NS_OBJECT(LZCameraToolbar, ui::Toolbar)
public:
    using ui::Toolbar::Toolbar;

    // The camera bar stretched across its middle column into the rectangle; shared with the
    // custom camera bar.
    static void drawBackgroundInRect(const cg::Rect& rect);

    void drawRect(const cg::Rect& rect) override;
};
