/*
 * Caps a record's route at KQRouteStepLimit steps by keeping the first, newest ones.
 */
#include "courier/model/KQRouteSteps.h"

#include "courier/model/KQReplyList.h"

ns::Ref<ns::Array> newestRouteSteps(const ns::Ref<ns::Array>& route) {
    return boundedReplyList(route, KQRouteStepLimit);
}
