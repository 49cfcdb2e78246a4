#pragma once

// The web view's scroll view and what the in-app browser changes on it (the UIWebView(Helper)
// category).

#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

// The web view's own scroll view, else its first direct subview that is a scroll view.
ns::Ref<ui::ScrollView> webScrollView(const ui::WebView& webView);
// Hides (NO) or shows (YES) the image views directly inside the scroll view: the page-edge shadows.
void setShowsShadows(ui::WebView& webView, bool shows);
bool showsVerticalScrollIndicator(const ui::WebView& webView);
void setShowsVerticalScrollIndicator(ui::WebView& webView, bool shows);
