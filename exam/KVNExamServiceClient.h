#pragma once

// The client of one exam-service request: a fresh client on the exam service root that carries
// the current account's token. The caller keeps it until its request has finished.

#include <optional>
#include <string>

#include "network/LZNetworkClient.h"

ns::Ref<LZNetworkClient> makeExamServiceClient();

// The message of a reply that the exam service marks as failed ("error"."message", an empty
// text included), or the parse error's text for a reply that is not an object ([], "ok", null),
// which carries none of the data a screen reads; nothing for a reply taken as a success.
std::optional<std::string> examReplyFailureMessage(const ns::Id& reply);
