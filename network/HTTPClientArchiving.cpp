/*
 * Writes a client's settings to a property-list dictionary and reads them back, and copies a
 * client. Reading and copying both begin with initWithBaseURL, so a subclass's set-up, the
 * trailing slash, the default headers and reachability monitoring happen first. Archived or copied
 * values then overwrite them.
 */
#include "network/HTTPClient.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

constexpr const char* kBaseURLKey = "baseURL";
constexpr const char* kParameterEncodingKey = "parameterEncoding";
constexpr const char* kClassNamesKey = "registeredHTTPOperationClassNames";
constexpr const char* kDefaultHeadersKey = "defaultHeaders";

}  // namespace

ns::Ref<ns::Dictionary> HTTPClient::encodeWithCoder() const {
    auto archive = ns::make<ns::MutableDictionary>();
    // A client without a base URL archives no baseURL key.
    if (baseURL_) archive->setObject(ns::str(baseURL_->absoluteString()), kBaseURLKey);
    archive->setObject(ns::Number::withInt(parameterEncoding_), kParameterEncodingKey);
    auto names = ns::make<ns::MutableArray>();
    for (const auto& name : registeredClassNames_) names->addObject(ns::str(name));
    archive->setObject(names, kClassNamesKey);
    // A mutable copy, so later header changes on the client do not reach the archive.
    archive->setObject(defaultHeaders_->mutableCopy(), kDefaultHeadersKey);
    return archive;
}

void HTTPClient::initWithCoder(const ns::Ref<ns::Dictionary>& archive) {
    auto url = archive ? ns::cast<ns::String>(archive->objectForKey(kBaseURLKey)) : nullptr;
    // Runs even for a nil archive, which gives a client with no base URL.
    initWithBaseURL(url ? ns::URL::withString(url->str()) : nullptr);
    if (!archive) return;
    if (auto encoding = ns::cast<ns::Number>(archive->objectForKey(kParameterEncodingKey))) {
        parameterEncoding_ = static_cast<ParameterEncoding>(encoding->intValue());
    }
    // A names array replaces the list outright, even when it is empty; items that are not strings
    // are dropped and the order is kept.
    if (auto names = ns::cast<ns::Array>(archive->objectForKey(kClassNamesKey))) {
        registeredClassNames_.clear();
        for (const auto& item : *names) {
            if (auto name = ns::cast<ns::String>(item)) registeredClassNames_.push_back(name->str());
        }
    }
    if (auto headers = ns::cast<ns::Dictionary>(archive->objectForKey(kDefaultHeadersKey))) {
        // Archived headers replace the defaults that initWithBaseURL set, Accept-Language and
        // User-Agent included.
        defaultHeaders_ = headers->mutableCopy();
    }
}

ns::Ref<HTTPClient> HTTPClient::copy() const {
    // Made through this object's class record, so the copy has the same dynamic class; nil when it
    // cannot be made.
    auto client = ns::cast<HTTPClient>(objectClass().create());
    if (!client) return {};
    client->initWithBaseURL(baseURL_);
    client->parameterEncoding_ = parameterEncoding_;
    client->registeredClassNames_ = registeredClassNames_;
    client->defaultHeaders_ = defaultHeaders_->mutableCopy();
    client->reachabilityStatusBlock_ = reachabilityStatusBlock_;
    // The interceptor object is shared; the queue and reachability status belong to the new
    // client.
    client->requestInterceptor_ = requestInterceptor_;
    return client;
}
