#pragma once

// One GET of the legacy shop pages to the shop service: a fresh client on the shop root, with no
// token and no account data, kept until its reply; the reply comes back on the main queue, and
// only while its owner lives.

#include <functional>
#include <optional>
#include <string>

#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

using QadixShopReplyBlock = std::function<void(const ns::Id& reply, const ns::Ref<ns::Error>& error)>;

// "ID" is left out when there is no number.
void getShopPath(ns::Object& owner, const std::string& path, const std::optional<std::string>& number,
                 QadixShopReplyBlock completion);
