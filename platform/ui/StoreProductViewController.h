#pragma once

#include <functional>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"
#include "platform/ui/ViewController.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class StoreProductViewController;

// Parameter key of the store item to show.
inline constexpr const char* kStoreProductParameterITunesItemIdentifier = "id";

class StoreProductViewControllerDelegate {
public:
    virtual ~StoreProductViewControllerDelegate() = default;
    virtual void productViewControllerDidFinish(StoreProductViewController& controller) = 0;
};

// The platform's page of a store item. No store stands behind it: it keeps the parameters it
// was asked to load, answers the load on the next turn of the main loop, and reports the user's
// Done (played by whoever drives it) to its delegate.
class StoreProductViewController final : public ViewController {
    NS_OBJECT_NAMED(StoreProductViewController, "SKStoreProductViewController", ViewController)
public:
    using LoadCompletion = std::function<void(bool loaded, const ns::Ref<ns::Error>& error)>;

    StoreProductViewController() = default;

    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        storeDelegate_.set(delegate.get(), static_cast<StoreProductViewControllerDelegate*>(delegate.get()));
    }
    ns::Id delegate() const { return storeDelegate_.object(); }

    // Loads the item named by the parameters; the completion (if any) hears that it loaded when
    // an item identifier is given.
    void loadProductWithParameters(const ns::Ref<ns::Dictionary>& parameters, LoadCompletion completion = {});
    const ns::Ref<ns::Dictionary>& productParameters() const { return parameters_; }

    // The page's Done button.
    void done();

private:
    ns::WeakProtocol<StoreProductViewControllerDelegate> storeDelegate_;
    ns::Ref<ns::Dictionary> parameters_;
};

}  // namespace ui
