/*
 * Builds the callback link from the context's callback URI with the result escaped into a GET
 * query, opens it only when the router accepts it as a link of the calling application, and ends
 * the context according to whether it opened.
 */
#include "navigation/LZOpenUrlStandardFunsContext.h"

#include "foundation/URLUtilities.h"
#include "navigation/LZOpenUrlManager.h"
#include "platform/ui/Application.h"

void LZOpenUrlStandardFunsContext::callbackWithResult(const ns::Ref<ns::Dictionary>& result) {
    bool opened = false;
    const std::optional<std::string> callback =
        urlStringWithEscapedParameters(contextData()->callbackURI(), result, std::string("GET"));
    if (callback && LZOpenUrlManager::sharedManager()->isCallingApplicationLink(*callback)) {
        opened = ui::Application::sharedApplication()->openURL(*callback);
    }
    endContextAfter(opened ? 1.0 : 0.0);
}
