#include "navigation/LZExternalWebViewController.h"

#include "platform/ui/Application.h"

bool LZExternalWebViewController::allowShowMe() const {
    // The router asks through a const reference; building the request is what the question costs.
    auto request = const_cast<LZExternalWebViewController*>(this)->request();
    if (request && request->URL()) ui::Application::sharedApplication()->openURL(request->URL()->absoluteString());
    return false;
}
