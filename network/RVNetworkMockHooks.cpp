/*
 * Attaches two things to URL requests as associated objects: the description a mock is meant for,
 * and the response chosen for it. It also makes the interceptor that sends an operation's
 * connection start and its reply getter through these attachments. `mock_startConnection` looks up
 * the registered response for the bound description and, if there is one, attaches it and
 * schedules a finish without a connection. `mockedResponseObject` later reads that attachment, so
 * it can find a response only after `mock_startConnection` has attached one to the same request.
 */
#include "network/RVNetworkMockHooks.h"

#include "network/RVXMLRequestOperation.h"
#include "platform/dispatch/Queue.h"
#include "platform/net/JSONRequestOperation.h"

namespace {

// The association keys are the addresses of these texts.
constexpr char kBindingKey[] = "RVNetworkMockRequestBindingKey";
constexpr char kResponseKey[] = "mock_response";

ns::URLRequest& mutableRequest(const ns::URLRequest& request) {
    // Attachments are bookkeeping beside the request's own values, which stay untouched.
    return const_cast<ns::URLRequest&>(request);
}

// Sends both interceptor hooks to the free functions below, so a client holding this object gets
// canned replies in place of the connection and the reply getter.
class MockInterceptor final : public net::HTTPRequestInterceptor {
    NS_OBJECT(MockInterceptor, net::HTTPRequestInterceptor)
public:
    void startConnection(net::HTTPRequestOperation& operation) override { mock_startConnection(operation); }
    ns::Id replyObject(net::HTTPRequestOperation& operation) override { return mockedResponseObject(operation); }
};

}  // namespace

ns::Ref<RVNetworkMockRequest> rvnetworkmock_boundRequest(const ns::URLRequest& request) {
    return ns::cast<RVNetworkMockRequest>(request.associatedObject(kBindingKey));
}

void rvnetworkmock_bindRequest(ns::URLRequest& request, const ns::Ref<RVNetworkMockRequest>& description) {
    request.setAssociatedObject(kBindingKey, description);
}

ns::Ref<RVNetworkMockResponse> mockedResponse(const ns::URLRequest& request) {
    return ns::cast<RVNetworkMockResponse>(request.associatedObject(kResponseKey));
}

void mockWithResponse(ns::URLRequest& request, const ns::Ref<RVNetworkMockResponse>& response) {
    request.setAssociatedObject(kResponseKey, response);
}

void removeMockedResponse(ns::URLRequest& request) {
    request.setAssociatedObject(kResponseKey, ns::Id());
}

ns::Ref<RVNetworkMockResponse> mockedResponseOfRequet(const ns::URLRequest& request) {
    return RVNetworkMock::mockedResponseOfRequest(rvnetworkmock_boundRequest(request));
}

void mock_startConnection(net::HTTPRequestOperation& operation) {
    auto response = mockedResponseOfRequet(*operation.request());
    // With no registered response, or one holding no text, object or error, the operation opens
    // its real connection as usual.
    if (!response || !response->valid()) {
        operation.startConnection();
        return;
    }
    // The response must be attached before the delayed finish, because `mockedResponseObject`
    // reads it from the request rather than from the registry.
    mockWithResponse(mutableRequest(*operation.request()), response);
    // The captured reference keeps the operation alive until the delayed finish runs; with no
    // delay set, this is half a second later on the queue that started it.
    dispatch::after(response->delay(), dispatch::currentQueue(),
                    [self = ns::retained(&operation)] { self->finishWithoutConnection(); });
}

ns::Id mockedResponseObject(net::HTTPRequestOperation& operation) {
    auto& request = mutableRequest(*operation.request());
    auto response = mockedResponse(request);
    if (!response) return {};
    // An object reply is returned and stays attached, so every later call answers the same object.
    if (response->responseObject()) return response->responseObject();
    if (const auto& text = response->responseString()) {
        // Reaching this point means no object was found, so the reply is the text or the error.
        operation.setResponseData(*ns::Data::fromString(*text));
    } else {
        setMockedError(operation, response->error());
    }
    // Once detached, a second call answers nil and leaves the body and error that were already set
    // untouched.
    removeMockedResponse(request);
    return {};
}

void setMockedError(net::HTTPRequestOperation& operation, const ns::Ref<ns::Error>& error) {
    // An operation that is neither JSON nor XML has nothing set, so its error is silently lost.
    if (auto* json = dynamic_cast<net::JSONRequestOperation*>(&operation)) {
        json->setJSONError(error);
    } else if (auto* xml = dynamic_cast<RVXMLRequestOperation*>(&operation)) {
        xml->setXMLError(error);
    }
}

ns::Ref<net::HTTPRequestInterceptor> rvnetworkmock_operationInterceptor() {
    return ns::make<MockInterceptor>();
}
