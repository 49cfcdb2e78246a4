/*
 * Recolours the pull header for paged views. The base elements are rebuilt first, then both labels
 * get the page prompt colour and a shadow one point below.
 */
#include "ui/LZPagePullRefreshHeaderView.h"

#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"

LZPagePullRefreshHeaderView::LZPagePullRefreshHeaderView(const cg::Rect& frame) : LZPullRefreshHeaderView(frame) {
    reloadUIElements();
}

ns::Ref<ui::Image> LZPagePullRefreshHeaderView::arrowImage() const {
    return skinImageNamed("page_pulltorefresh_arrow.png");
}

void LZPagePullRefreshHeaderView::reloadUIElements() {
    LZPullRefreshHeaderView::reloadUIElements();
    const ns::Ref<ui::Color> color = skinColorForKey("PageInfoPRLMPromptTextColor");
    const ns::Ref<ui::Color> shadow = skinColorForKey("PageInfoPRLMPromptTextShadowColor");
    // Both labels get the same colour, shadow colour and offset, and a nil label is skipped.
    for (const ns::Ref<ui::Label>& label : {promptLabel(), lastUpdateTimeLabel()}) {
        if (!label) continue;
        label->setTextColor(color);
        label->setShadowColor(shadow);
        label->setShadowOffset({0, 1});
    }
}
