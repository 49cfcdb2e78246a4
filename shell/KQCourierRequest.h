#pragma once

// One request of the profile screens to the courier service: a POST on the shared courier client
// with the body {"params": {...}} and the current account's token in the query ("?token="). The
// token is escaped as a query value and added after the client has escaped the path, so that it
// reaches the service as it stands and can never be read as more of the query. The reply comes
// back on the main queue, and only while its owner lives.

#include <functional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"

struct KQCourierReply {
    // A transport failure, a reply that does not parse, or a business error of the client.
    ns::Ref<ns::Error> error;
    // The reply when it is a dictionary; nil otherwise.
    ns::Ref<ns::Dictionary> data;
};

using KQCourierReplyBlock = std::function<void(const KQCourierReply& reply)>;

// `path` is relative to the courier root and carries no query; `parameters` may be nil.
void sendCourierRequest(ns::Object& owner, const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                        KQCourierReplyBlock completion);
