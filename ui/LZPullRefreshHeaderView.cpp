/*
 * Adapts the pull-to-refresh header to the skin and the language. It supplies the skin's arrow
 * image and a last-update text made of a localized label and a day-relative time. reloadUIElements
 * applies the arrow and the skin's header text colour, and the constructor calls it once.
 * appLanguageDidChange redraws the prompt and, if visible, the time from the owning table
 * wrapper's last refresh.
 */
#include "ui/LZPullRefreshHeaderView.h"

#include "foundation/DayRelativeTime.h"
#include "foundation/Localization.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/PRLMTableViewWrapper.h"

LZPullRefreshHeaderView::LZPullRefreshHeaderView(const cg::Rect& frame) : PRLMHeaderView(frame) {
    reloadUIElements();
}

ns::Ref<ui::Image> LZPullRefreshHeaderView::arrowImage() const {
    return skinImageNamed("tableview_pulltorefresh_arrow.png");
}

std::string LZPullRefreshHeaderView::localizedLastUpdateTimeText(const ns::Date& date) const {
    // The date becomes seconds since 1970 for the day-relative formatter.
    return localizedStringNoComment("最后更新") + ": " + dayRelativeTimeString(date.timeIntervalSince1970());
}

void LZPullRefreshHeaderView::reloadUIElements() {
    const ns::Ref<ui::Image> arrow = arrowImage();
    // Without the skin image the layer's contents are cleared rather than left showing the old
    // arrow.
    arrowImageLayer()->setContents(arrow ? arrow->cgImage() : ns::Ref<cg::Image>());
    const ns::Ref<ui::Color> color = skinColorForKey("TableViewHeaderTextColor");
    // Either label may be absent, so each is checked before use.
    if (promptLabel()) {
        promptLabel()->setTextColor(color);
        promptLabel()->setText(localizedPromptText());
    }
    if (lastUpdateTimeLabel()) lastUpdateTimeLabel()->setTextColor(color);
}

void LZPullRefreshHeaderView::appLanguageDidChange() {
    if (promptLabel()) promptLabel()->setText(localizedPromptText());
    // A hidden time label is left alone; it gets new text only when it shows.
    if (!lastUpdateTimeLabel() || lastUpdateTimeLabel()->isHidden()) return;
    const ns::Ref<PRLMTableViewWrapper> wrapper = owner();
    // The time label is rewritten only when both the owner and its last refresh time exist.
    if (wrapper && wrapper->lastPullRefreshTime())
        lastUpdateTimeLabel()->setText(localizedLastUpdateTimeText(*wrapper->lastPullRefreshTime()));
}
