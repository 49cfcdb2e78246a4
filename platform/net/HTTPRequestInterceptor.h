#pragma once

#include "platform/ns/Object.h"

namespace net {

class HTTPRequestOperation;

// A stand-in for the network (canned replies) that takes over the operations of whoever holds it:
// an HTTP client hands its interceptor to every operation it makes, so two clients can answer the
// same request differently in one process. Called on the thread that runs the step.
class HTTPRequestInterceptor : public ns::Object {
    NS_OBJECT(HTTPRequestInterceptor, ns::Object)
public:
    // Replaces the step that opens the connection once `start` has marked the operation executing:
    // it either calls `operation.startConnection()` or later ends the operation with
    // `operation.finishWithoutConnection()`.
    virtual void startConnection(HTTPRequestOperation& operation) = 0;
    // A ready reply object, asked before the operation parses its own body; nil lets it parse.
    virtual ns::Id replyObject(HTTPRequestOperation& operation) = 0;
};

}  // namespace net
