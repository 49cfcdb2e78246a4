/*
 * Finds a web view's scroll view and changes its scroll indicator and the visibility of the image
 * views directly inside it.
 */
#include "ui/WebViewHelper.h"

#include "platform/ui/ImageView.h"

ns::Ref<ui::ScrollView> webScrollView(const ui::WebView& webView) {
    // Falls back to a direct subview scan only when the web view gives no scroll view; deeper
    // views are not searched.
    if (ns::Ref<ui::ScrollView> own = webView.scrollView()) return own;
    for (const ns::Ref<ui::View>& subview : webView.subviews()) {
        if (auto scrollView = ns::cast<ui::ScrollView>(subview)) return scrollView;
    }
    return {};
}

void setShowsShadows(ui::WebView& webView, bool shows) {
    const ns::Ref<ui::ScrollView> scrollView = webScrollView(webView);
    if (!scrollView) return;
    for (const ns::Ref<ui::View>& subview : scrollView->subviews()) {
        if (ns::cast<ui::ImageView>(subview)) subview->setHidden(!shows);
    }
}

bool showsVerticalScrollIndicator(const ui::WebView& webView) {
    const ns::Ref<ui::ScrollView> scrollView = webScrollView(webView);
    // False when no scroll view is found.
    return scrollView && scrollView->showsVerticalScrollIndicator();
}

void setShowsVerticalScrollIndicator(ui::WebView& webView, bool shows) {
    if (const ns::Ref<ui::ScrollView> scrollView = webScrollView(webView))
        scrollView->setShowsVerticalScrollIndicator(shows);
}
