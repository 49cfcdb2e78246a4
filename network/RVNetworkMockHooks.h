#pragma once

// Where canned replies meet real requests: a URL request carries the description of the request
// a mock is meant for and, once answered, the chosen response; the interceptor made here, held by
// a client, finishes an operation after the response's delay with its reply, text or error
// instead of opening a connection.

#include "network/RVNetworkMock.h"
#include "platform/net/HTTPRequestOperation.h"
#include "platform/net/URLRequest.h"

// The description of the request a mock is meant for, attached to a URL request.
ns::Ref<RVNetworkMockRequest> rvnetworkmock_boundRequest(const ns::URLRequest& request);
void rvnetworkmock_bindRequest(ns::URLRequest& request, const ns::Ref<RVNetworkMockRequest>& description);

// The response chosen for a URL request.
ns::Ref<RVNetworkMockResponse> mockedResponse(const ns::URLRequest& request);
void mockWithResponse(ns::URLRequest& request, const ns::Ref<RVNetworkMockResponse>& response);
void removeMockedResponse(ns::URLRequest& request);

// The registered response for the description attached to the URL request; nil without one.
ns::Ref<RVNetworkMockResponse> mockedResponseOfRequet(const ns::URLRequest& request);

// Replaces the operation's connection start: a request with a valid mocked response finishes
// after the response's delay, on the queue that started it, without a connection.
void mock_startConnection(net::HTTPRequestOperation& operation);
// The attached reply object; a reply text becomes the operation's body and an error goes to
// `setMockedError`, after which the response is detached and nil answered, so that the
// operation's own reply getter parses the body or reports the error.
ns::Id mockedResponseObject(net::HTTPRequestOperation& operation);
// Sets the JSON or XML error of the operation; a plain operation has none to set.
void setMockedError(net::HTTPRequestOperation& operation, const ns::Ref<ns::Error>& error);

// The interceptor that answers with `mock_startConnection` and `mockedResponseObject`: a client
// holding it (HTTPClient::setRequestInterceptor) answers registered requests with their canned
// replies; every other client keeps the network.
ns::Ref<net::HTTPRequestInterceptor> rvnetworkmock_operationInterceptor();
