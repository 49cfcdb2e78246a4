/*
 * Adds the router's context classes, both screen-response managers and both browser controllers to
 * ns::ClassRegistry by their static class.
 */
#include "navigation/LZOpenUrlClasses.h"

#include "navigation/LZExternalWebViewController.h"
#include "navigation/LZOpenUrlMessageCenterContext.h"
#include "navigation/LZOpenUrlStandardFunsContext.h"
#include "navigation/LZOpenUrlStoreKitContext.h"
#include "navigation/LZUniversalOpenUrlUiResponseManager.h"

void registerOpenUrlClasses() {
    ns::ClassRegistry::add(LZUniversalOpenUrlContextBase::staticClass());
    ns::ClassRegistry::add(LZOpenUrlContextBase::staticClass());
    ns::ClassRegistry::add(LZUniversalOpenUrlStandardFunsContext::staticClass());
    ns::ClassRegistry::add(LZOpenUrlStandardFunsContext::staticClass());
    ns::ClassRegistry::add(LZOpenUrlStoreKitContext::staticClass());
    ns::ClassRegistry::add(LZOpenUrlMessageCenterContext::staticClass());
    ns::ClassRegistry::add(LZUniversalOpenUrlUiResponseManager::staticClass());
    ns::ClassRegistry::add(LZOpenUrlUiResponseManager::staticClass());
    // The browser controllers are added alongside the contexts, so the preset table can name them
    // too.
    ns::ClassRegistry::add(LZWebViewController::staticClass());
    ns::ClassRegistry::add(LZExternalWebViewController::staticClass());
}
