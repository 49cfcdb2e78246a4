#pragma once

// The state of a courier order (its "status" number) and which side of it the account is on.

#include <cstdint>
#include <optional>
#include <string>

enum KQOrderState : std::uint64_t {
    KQOrderStateWaitingPickup = 0,
    KQOrderStateInTransit = 1,
    KQOrderStateDelivering = 2,
    KQOrderStateSigned = 3,
    KQOrderStateAbnormal = 4,
    KQOrderStateCancelled = 5,
};

// The state's text; nil for a number outside the six states.
std::optional<std::string> orderStateString(std::uint64_t state);

// The "identity" of an order the account sent; any other text means the account receives it.
inline constexpr const char* KQOrderIdentitySender = "SENDER";
inline constexpr const char* KQOrderIdentityReceiver = "RECEIVER";
