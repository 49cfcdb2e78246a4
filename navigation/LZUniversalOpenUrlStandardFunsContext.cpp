/*
 * Drives a routed screen's context from its start to its end. Starting asks the router's delegate
 * to open the screen, and each outcome the screen reports becomes a result dictionary that ends
 * the context a second later on the main queue. Suspending or stopping an exclusive routing asks
 * the delegate to close its screen.
 */
#include "navigation/LZUniversalOpenUrlStandardFunsContext.h"

#include "platform/dispatch/Queue.h"

namespace {

ns::Ref<ns::MutableDictionary> outcome(const ns::Ref<ns::Dictionary>& info, std::string_view mark) {
    // Copies the screen's info, or starts empty, and marks the outcome by setting the given key to
    // "t".
    const ns::Ref<ns::MutableDictionary> result = info ? info->mutableCopy() : ns::make<ns::MutableDictionary>();
    result->setObject(ns::str("t"), mark);
    return result;
}

}  // namespace

void LZUniversalOpenUrlStandardFunsContext::startContext() {
    LZOpenUrlContextBase::startContext();
    // The base start runs first; an invalid context reports the invalid-parameter result and
    // returns without asking for a screen.
    if (!isValid()) {
        callbackWithResult(
            ns::Dictionary::of({{"error_invalid_params", ns::str("t")}, {"sso_error_invalid_params", ns::str("t")}}));
        return;
    }
    if (const auto delegate = lockedDelegate()) delegate->handleResponseUi(*this, true);
}

void LZUniversalOpenUrlStandardFunsContext::suspendContext() {
    LZOpenUrlContextBase::suspendContext();
    closeScreenOfExclusiveRouting();
}

void LZUniversalOpenUrlStandardFunsContext::stopContext() {
    LZOpenUrlContextBase::stopContext();
    closeScreenOfExclusiveRouting();
}

void LZUniversalOpenUrlStandardFunsContext::closeScreenOfExclusiveRouting() {
    if (contextData()->invokeType() != LZOpenUrlInvokeTypeExclusive) return;
    if (const auto delegate = lockedDelegate()) delegate->handleResponseUi(*this, false);
}

void LZUniversalOpenUrlStandardFunsContext::didFinish(const ns::Ref<ns::Dictionary>& info) {
    callbackWithResult(outcome(info, "finished"));
}

void LZUniversalOpenUrlStandardFunsContext::didFail(const ns::Ref<ns::Dictionary>& info) {
    callbackWithResult(outcome(info, "failed"));
}

void LZUniversalOpenUrlStandardFunsContext::didCancel() {
    callbackWithResult(
        ns::Dictionary::of({{"user_cancelled", ns::str("t")}, {"sso_error_user_cancelled", ns::str("t")}}));
}

void LZUniversalOpenUrlStandardFunsContext::callbackWithResult(const ns::Ref<ns::Dictionary>&) {
    endContextAfter(1.0);
}

void LZUniversalOpenUrlStandardFunsContext::endContextAfter(double seconds) {
    // The block holds the context, so it lives until it has stopped, told the router its result
    // and been handed over for deletion, in that order.
    dispatch::after(seconds, dispatch::mainQueue(), [context = ns::retained(this)] {
        context->stopContext();
        context->notifyResult();
        context->willDelContext();
    });
}
