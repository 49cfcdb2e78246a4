/*
 * Tests and sets a scroll view's vertical position from its content offset, inset, size and
 * bounds; it keeps no state.
 */
#include "ui/ScrollViewUtilities.h"

bool isScrolledToTop(const ui::ScrollView& scrollView) {
    return scrollView.contentOffset().y <= scrollView.contentInset().top;
}

void scrollToTopAnimated(ui::ScrollView& scrollView, bool animated) {
    scrollView.setContentOffset({0, -scrollView.contentInset().top}, animated);
}

bool isScrolledToBottom(const ui::ScrollView& scrollView) {
    return scrollView.contentOffset().y >= scrollView.contentSize().height - scrollView.bounds().size.height;
}

void scrollToBottomAnimated(ui::ScrollView& scrollView, bool animated) {
    const cg::Size content = scrollView.contentSize();
    // Scrolls by making the content's last one-point-high row visible, at the current x.
    scrollView.scrollRectToVisible({{scrollView.contentOffset().x, content.height - 1}, {content.width, 1}}, animated);
}
