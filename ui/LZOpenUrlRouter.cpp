/*
 * Holds the process-wide router and gives the base class a default that takes nothing, so every
 * request answers not taken, NO or nil until a subclass is registered.
 */
#include "ui/LZOpenUrlRouter.h"

namespace {

ns::Ref<LZOpenUrlRouter>& registeredRouter() {
    // The reference is allocated once and never freed, so no destructor runs for it at process
    // exit.
    static ns::Ref<LZOpenUrlRouter>* const router = new ns::Ref<LZOpenUrlRouter>;  // lives as long as the process
    return *router;
}

}  // namespace

ns::Ref<LZOpenUrlRouter> LZOpenUrlRouter::sharedRouter() {
    ns::Ref<LZOpenUrlRouter>& router = registeredRouter();
    // A default is made lazily on the first ask and again after setSharedRouter(nil), so this
    // never returns nil.
    if (!router) router = ns::make<LZOpenUrlRouter>();
    return router;
}

void LZOpenUrlRouter::setSharedRouter(ns::Ref<LZOpenUrlRouter> router) {
    registeredRouter() = std::move(router);
}

std::int64_t LZOpenUrlRouter::addContextByString(const std::optional<std::string>&, const ns::Ref<ui::ViewController>&,
                                                 std::int64_t, std::int64_t, const ns::Ref<ns::MutableDictionary>&) {
    return kLinkNotTaken;
}

bool LZOpenUrlRouter::didFinish(const ns::Id&, const ns::Ref<ui::ViewController>&, const ns::Ref<ns::Dictionary>&) {
    return false;
}

bool LZOpenUrlRouter::openUrlOrDownload(const std::optional<std::string>&, const std::optional<std::string>&) {
    return false;
}

ns::Ref<ui::ViewController> LZOpenUrlRouter::webViewController(const ns::Ref<ns::URL>&, const ns::Ref<ns::Dictionary>&,
                                                               bool) {
    return {};
}
