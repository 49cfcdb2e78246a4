#pragma once

#include "platform/ns/Object.h"

namespace ns {

// The one null object, standing for JSON null and for "no value" inside collections.
class Null : public Object {
    NS_OBJECT_NAMED(Null, "NSNull", Object)
public:
    static const Ref<Null>& null();
    std::string description() const override { return "<null>"; }
    bool isEqual(const Object& other) const override { return dynamic_cast<const Null*>(&other); }
    std::size_t hash() const override { return 0x4e756c6c; }

    Null() = default;  // public for make(); use null()
};

inline bool isNull(const Id& value) {
    return dynamic_cast<const Null*>(value.get()) != nullptr;
}

}  // namespace ns
