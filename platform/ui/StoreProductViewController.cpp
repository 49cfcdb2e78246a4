/*
 * Records load parameters, answers loads on a later main-loop turn, and passes Done to the
 * delegate if it still exists.
 */
#include "platform/ui/StoreProductViewController.h"

#include <utility>

#include "platform/ui/Scheduler.h"

namespace ui {

void StoreProductViewController::loadProductWithParameters(const ns::Ref<ns::Dictionary>& parameters,
                                                           LoadCompletion completion) {
    parameters_ = parameters;
    if (!completion) return;
    bool named = parameters && parameters->objectForKey(kStoreProductParameterITunesItemIdentifier);
    // Deferred, so the completion never runs inside this call; it hears loaded only when the
    // identifier key is present.
    runAfter(0, [named, completion = std::move(completion)] { completion(named, {}); });
}

void StoreProductViewController::done() {
    // The controller stays alive while the delegate runs, even if the delegate drops its last
    // reference.
    auto keep = ns::retained(this);
    if (auto delegate = storeDelegate_.lock()) delegate->productViewControllerDidFinish(*this);
}

}  // namespace ui
