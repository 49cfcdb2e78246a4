#pragma once

// A waybill query record, as the waybill result asks for it and the query history keeps it:
// {"com_code", "com_name", "mail_num", "com_img_url", "com_phone", "result": [{"message", "time"}]}.

#include <cstddef>

#include "platform/ns/Dictionary.h"

// The longest text of a record the history keeps, in UTF-16 units.
inline constexpr std::size_t KQWaybillHistoryTextLimit = 256;

// The record as the history keeps it: only what the history shows and the waybill result opened
// from it needs ("com_code", "com_name", "mail_num", "com_img_url", "com_phone"), each a text or
// a number, a text cut to KQWaybillHistoryTextLimit; the route is left to the next answer. The
// service's record may be of any size, and the history lives in the user defaults.
ns::Ref<ns::Dictionary> waybillRecordForHistory(const ns::Ref<ns::Dictionary>& record);

// The service's record as the waybill result takes it from an answer: its route ("result") up to
// its newest KQRouteStepLimit steps (newestRouteSteps), the rest as it is.
ns::Ref<ns::MutableDictionary> waybillRecordFromAnswer(const ns::Ref<ns::Dictionary>& record);
