/*
 * Fills a new context's data from the router's parameter dictionary, then reads the calling
 * application's key and callback URI out of the link. initWithParaDict ends by calling
 * parseUrlAndRefreshValues, so a subclass override of that method runs during initialisation.
 * notifyResult and willDelContext only pass the call on to the weak delegate, when it is still
 * alive.
 */
#include "navigation/LZUniversalOpenUrlContextBase.h"

#include "foundation/DictionaryTypeCast.h"
#include "foundation/URLUtilities.h"
#include "navigation/LZOpenUrlManager.h"

void LZUniversalOpenUrlContextBase::initWithParaDict(const ns::Ref<ns::Dictionary>& paraDict) {
    // The delegate is set before the nil check, so even a context made without parameters reports
    // to the shared manager.
    setDelegate(LZOpenUrlManager::sharedManager());
    if (!paraDict) return;
    // The preset values are applied first; the url, base controller, para and invoke type set
    // after them take their place.
    contextData_->setValuesFromPresetData(ns::cast<LZOpenUrlData>(paraDict->objectForKey("presetData")));
    contextData_->setUrl(lz_stringForKey(paraDict, "url"));
    contextData_->setBasicViewController(ns::cast<ui::ViewController>(paraDict->objectForKey("baseVC")));
    const ns::Ref<ns::MutableDictionary> para = ns::cast<ns::MutableDictionary>(paraDict->objectForKey("para"));
    if (para) {
        contextData_->setParentViewController(ns::cast<ui::ViewController>(para->objectForKey("parentVC")));
        // The parent controller is removed from the caller's dictionary itself, so it is not kept
        // in para. A para that is not a mutable dictionary casts to nil, and nil is stored.
        para->removeObjectForKey("parentVC");
    }
    contextData_->setPara(para);
    if (const ns::Ref<ns::Number> invokeType = lz_numberForKey(paraDict, "invokeType")) {
        contextData_->setInvokeType(invokeType->intValue());
    }
    parseUrlAndRefreshValues(std::nullopt);
}

void LZUniversalOpenUrlContextBase::notifyResult() {
    if (const auto delegate = lockedDelegate()) delegate->notifyResult(*this, {});
}

void LZUniversalOpenUrlContextBase::willDelContext() {
    if (const auto delegate = lockedDelegate()) delegate->willDelContext(*this);
}

bool LZUniversalOpenUrlContextBase::reciveNotifyResult(LZUniversalOpenUrlManager&, LZUniversalOpenUrlContextBase&,
                                                       const ns::Id&) {
    return false;
}

void LZUniversalOpenUrlContextBase::parseUrlAndRefreshValues(const std::optional<std::string>& link) {
    // With no link given, the data's own url is parsed; an empty or missing text changes nothing.
    const std::optional<std::string> text = link ? link : contextData_->url();
    if (!text || text->empty()) return;
    contextData_->setAppKey(urlQueryValueForKey(*text, "appkey"));
    contextData_->setCallbackURI(urlQueryValueForKey(*text, "callbackurl"));
    if (const std::optional<std::string> uri = urlQueryValueForKey(*text, "callback_uri"); uri && !uri->empty()) {
        contextData_->setCallbackURI(uri->find("://") == std::string::npos ? *uri + "://" : *uri);
    }
    // A non-empty client_id likewise replaces the value read from appkey.
    if (const std::optional<std::string> clientId = urlQueryValueForKey(*text, "client_id");
        clientId && !clientId->empty()) {
        contextData_->setAppKey(clientId);
    }
}
