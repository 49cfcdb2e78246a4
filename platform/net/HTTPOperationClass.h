#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/net/URLRequest.h"
#include "platform/ns/Object.h"

namespace net {

class HTTPRequestOperation;

// The class-level side of an HTTP operation class: what the class says about requests and
// replies, and how it makes an unstarted operation for a request. A class registers it with
// NET_REGISTER_HTTP_OPERATION_CLASS, which also makes it known by name to ns::ClassRegistry; a
// class that does not declare one of the static functions inherits its superclass's.
struct HTTPOperationClass {
    const ns::ClassInfo* info = nullptr;
    bool (*canProcessRequest)(const ns::URLRequest& request) = nullptr;
    std::set<std::string> (*acceptableContentTypes)() = nullptr;
    std::set<int> (*acceptableStatusCodes)() = nullptr;
    ns::Ref<HTTPRequestOperation> (*makeOperation)(ns::Ref<ns::URLRequest> request) = nullptr;

    // The entry of the class, or of its nearest registered superclass; null for a class that is
    // no HTTP operation class.
    static const HTTPOperationClass* forClass(const ns::ClassInfo& info);
    // The entry of a registered class by name; null when the name is unknown or not registered.
    static const HTTPOperationClass* named(std::string_view name);

    template <class T>
    static bool add() {
        HTTPOperationClass entry;
        entry.info = &T::staticClass();
        entry.canProcessRequest = &T::canProcessRequest;
        entry.acceptableContentTypes = &T::acceptableContentTypes;
        entry.acceptableStatusCodes = &T::acceptableStatusCodes;
        entry.makeOperation = [](ns::Ref<ns::URLRequest> request) -> ns::Ref<HTTPRequestOperation> {
            return ns::make<T>(std::move(request));
        };
        ns::ClassRegistry::add(T::staticClass());
        return addEntry(entry);
    }

private:
    static bool addEntry(const HTTPOperationClass& entry);
};

}  // namespace net

// Put at namespace scope in the class's .cpp file: NET_REGISTER_HTTP_OPERATION_CLASS(LZJSONRequestOperation)
#define NET_REGISTER_HTTP_OPERATION_CLASS(Class) \
    [[maybe_unused]] static const bool net_http_operation_registered_##Class = ::net::HTTPOperationClass::add<Class>()
