// What the browser keeps ready for subclasses without showing it itself: sharing the page, a mail
// of its link, a map over the page, and operations on the request and the cookies.

#include <algorithm>

#include "foundation/Localization.h"
#include "navigation/LZUniversalWebViewController.h"
#include "navigation/URLStringWithoutGsid.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/ui/Application.h"
#include "ui/DeviceHelpers.h"

namespace {

// A single reuse identifier serves every pin, so a dequeued view can serve any annotation.
constexpr const char* kAnnotationViewIdentifier = "LZAnnotationViewIdentifier";

}  // namespace

void LZUniversalWebViewController::retweetButtonPressed(const ns::Id&) {
    // The shared link is the page's main document URL first, then the link set for sharing, then
    // the original URL. With none of them, nothing is shared.
    auto current = webView_->request();
    ns::Ref<ns::URL> link = current ? current->mainDocumentURL() : nullptr;
    if (!link && linkForShare_) link = ns::URL::withString(*linkForShare_);
    if (!link) link = originalURL_;
    if (!link) return;
    ns::Weak<LZUniversalWebViewController> weak(this);
    // The title comes back from the page later. By then the controller may be gone, and then
    // nothing is shared; the address has its gsid removed before sharing.
    webView_->evaluateJavaScript("document.title",
                                 [weak, address = urlStringWithoutGsid(*link)](const std::string& title) {
                                     if (auto self = weak.lock()) self->shareWebpageWithTitle(title, address);
                                 });
}

void LZUniversalWebViewController::mailButtonPressed(const ns::Id&) {
    auto composer = ui::MailComposeViewController::create();
    // Without a composer no mail is offered.
    if (!composer) return;
    composer->setMailComposeDelegate(ns::retained(this));
    composer->setSubject(localizedString("分享内容", ""));
    composer->setMessageBody(urlForShare().value_or(""), false);
    presentModalViewController(composer, true);
    // After the sheet is shown or dismissed, the wrapper is put back below the status bar.
    fixWrapperPosition();
}

void LZUniversalWebViewController::mailComposeControllerDidFinishWithResult(ui::MailComposeViewController&,
                                                                            ui::MailComposeResult,
                                                                            const ns::Ref<ns::Error>&) {
    dismissModalViewControllerAnimated(true);
    fixWrapperPosition();
}

// Screens below the status bar could come back from a modal sheet moved up under it. From system
// 7 on screens lie under the status bar by design, and moving them would open a gap.
void LZUniversalWebViewController::fixWrapperPosition() {
    auto wrapper = view()->superview();
    if (!wrapper || systemMainVersion() >= 7) return;
    auto bar = ui::Application::sharedApplication()->statusBarFrame();
    // The smaller side of the status bar frame is its thickness in either orientation. For
    // example, a 320 by 20 bar gives 20: a wrapper at y 0 and 480 high becomes y 20 and 460 high,
    // so its bottom stays in place.
    double thickness = std::min(bar.size.width, bar.size.height);
    auto frame = wrapper->frame();
    frame.size.height += frame.origin.y - thickness;
    frame.origin.y = thickness;
    wrapper->setFrame(frame);
}

void LZUniversalWebViewController::setMapView(ns::Ref<ui::MapView> mapView) {
    // The old map's delegate is cleared before the map is replaced, so it no longer calls this
    // controller.
    if (mapView_) mapView_->clearDelegate();
    mapView_ = std::move(mapView);
    if (mapView_) mapView_->setDelegate(ns::retained(this));
    // Controls are updated in either case, since a map changes what back, forward and refresh do.
    updateControls();
}

void LZUniversalWebViewController::hideMap() {
    if (mapView_) {
        mapView_->clearDelegate();
        mapView_->removeFromSuperview();
        mapView_ = nullptr;
    }
    updateControls();
}

ns::Ref<ui::AnnotationView> LZUniversalWebViewController::mapViewViewForAnnotation(
    ui::MapView& mapView, const ns::Ref<ui::MapAnnotation>& annotation) {
    // Returning null for the user's own location leaves its standard marker in place.
    if (ns::cast<ui::UserLocation>(annotation)) return nullptr;
    auto pin = mapView.dequeueReusableAnnotationViewWithIdentifier(kAnnotationViewIdentifier);
    // A new pin is made only when none is free for reuse. It is red, drops with animation, has no
    // callout and cannot be selected.
    if (!pin) {
        auto made = ns::make<ui::PinAnnotationView>(annotation, kAnnotationViewIdentifier);
        made->setAnimatesDrop(true);
        made->setCanShowCallout(false);
        made->setPinColor(ui::PinAnnotationColor::Red);
        made->setEnabled(false);
        pin = made;
    }
    // A reused pin must take the new annotation, since it still holds its previous one.
    pin->setAnnotation(annotation);
    return pin;
}

void LZUniversalWebViewController::replaceRequest(const ns::Ref<ns::URLRequest>& request) {
    // The current load is stopped before the stored request is replaced and loaded.
    if (webView_) stopLoadingWebView(*webView_);
    request_ = request;
    loadWebViewRequest();
}

void LZUniversalWebViewController::cleanCookiesForURL(const ns::Ref<ns::URL>& url) {
    auto storage = ns::HTTPCookieStorage::sharedHTTPCookieStorage();
    // A URL deletes only that URL's cookies; a null URL deletes every cookie in the shared
    // storage.
    if (url) {
        storage->deleteCookiesForURL(*url);
        return;
    }
    for (const auto& cookie : storage->cookies()) storage->deleteCookie(*cookie);
}
