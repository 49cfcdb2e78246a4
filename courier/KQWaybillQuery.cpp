#include "courier/KQWaybillQuery.h"

#include "platform/ns/Array.h"
#include "platform/ns/Null.h"

namespace {

ns::Id withoutNulls(const ns::Id& value) {
    if (auto dictionary = ns::cast<ns::Dictionary>(value)) {
        auto kept = ns::make<ns::MutableDictionary>();
        auto keys = dictionary->allKeys();
        for (std::size_t i = 0; i < keys->count(); ++i) {
            const ns::Id key = keys->objectAtIndex(i);
            const ns::Id member = dictionary->objectForKey(key);
            if (!ns::isNull(member)) kept->setObject(withoutNulls(member), key);
        }
        return kept;
    }
    if (auto array = ns::cast<ns::Array>(value)) {
        auto kept = ns::make<ns::MutableArray>();
        for (std::size_t i = 0; i < array->count(); ++i) {
            const ns::Id element = array->objectAtIndex(i);
            if (!ns::isNull(element)) kept->addObject(withoutNulls(element));
        }
        return kept;
    }
    return value;
}

}  // namespace

ns::Ref<ns::Dictionary> waybillRecordForHistory(const ns::Ref<ns::Dictionary>& record) {
    return ns::cast<ns::Dictionary>(withoutNulls(record));
}
