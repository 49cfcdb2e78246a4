/*
 * Shapes waybill records in two ways: a trimmed copy for the query history, and a copy for the
 * waybill result whose route is cut to its newest steps.
 */
#include "courier/KQWaybillQuery.h"

#include "courier/model/KQRouteSteps.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ns/Text.h"

namespace {

constexpr const char* kWaybillHistoryMembers[] = {"com_code", "com_name", "mail_num", "com_img_url", "com_phone"};

}  // namespace

ns::Ref<ns::Dictionary> waybillRecordForHistory(const ns::Ref<ns::Dictionary>& record) {
    auto kept = ns::make<ns::MutableDictionary>();
    if (!record) return kept;
    // Only the listed keys are copied. A key whose value is neither text nor number is left out of
    // the copy.
    for (const char* key : kWaybillHistoryMembers) {
        const ns::Id value = record->objectForKey(key);
        if (auto text = ns::cast<ns::String>(value)) {
            const std::string& whole = text->str();
            // Length is counted in UTF-16 units. For example, a 300-unit name is cut to its first
            // 256 units, while a 256-unit one is kept as the same object.
            kept->setObject(ns::utf16Length(whole) > KQWaybillHistoryTextLimit
                                ? ns::str(ns::substringToIndex(whole, KQWaybillHistoryTextLimit))
                                : value,
                            key);
        } else if (ns::cast<ns::Number>(value)) {
            kept->setObject(value, key);
        }
    }
    return kept;
}

ns::Ref<ns::MutableDictionary> waybillRecordFromAnswer(const ns::Ref<ns::Dictionary>& record) {
    auto taken = record->mutableCopy();
    if (auto route = ns::cast<ns::Array>(taken->objectForKey("result")))
        taken->setObject(newestRouteSteps(route), "result");
    return taken;
}
