#pragma once

// Scroll positions (the UIScrollView(Utilities) category).

#include "platform/ui/ScrollView.h"

// The content offset's y is at most the content inset's top.
bool isScrolledToTop(const ui::ScrollView& scrollView);
void scrollToTopAnimated(ui::ScrollView& scrollView, bool animated);
// The content offset's y is at least the content height less the bounds height.
bool isScrolledToBottom(const ui::ScrollView& scrollView);
void scrollToBottomAnimated(ui::ScrollView& scrollView, bool animated);
