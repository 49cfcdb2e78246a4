#pragma once

// A request's client kept by the object that asked, until the reply: a client must outlive its
// request, and one that goes with its owner takes its cancelled request along.

#include <cstddef>
#include <functional>

#include "network/RVNetworkClient.h"
#include "platform/ns/Object.h"

using LZReplyHandler = std::function<void(const ns::Id& reply, const ns::Ref<ns::Error>& error)>;

// Holds the client on the owner and answers the completion to give its request: the client is let
// go and the handler runs when the reply comes, unless the owner has gone meanwhile.
NetworkCompletionBlock keepClientUntilReply(ns::Object& owner, const ns::Ref<RVNetworkClient>& client,
                                            LZReplyHandler handler);

// How many clients the owner keeps: its requests, each from the call that sent it until its reply
// has been handled.
std::size_t keptClientCount(ns::Object& owner);
