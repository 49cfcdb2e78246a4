#pragma once

// The route a courier record keeps, [{"message", "time"}] with the current step first, whether it
// comes from a reply or from the account's table: a route is far shorter than the bound, and one
// of any length would be laid out on the main thread.

#include <cstddef>

#include "platform/ns/Array.h"

// The most route steps a record keeps, the newest ones.
inline constexpr std::size_t KQRouteStepLimit = 100;

// The route as it is when it holds at most KQRouteStepLimit steps; else its first (newest) ones.
ns::Ref<ns::Array> newestRouteSteps(const ns::Ref<ns::Array>& route);
