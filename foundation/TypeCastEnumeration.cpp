#include "foundation/TypeCastEnumeration.h"

#include "foundation/LZResponseObjectProxy.h"

bool typeCastIsKindOfListedClass(const ns::Object& value, std::initializer_list<const ns::ClassInfo*> classes) {
    // A guard is told apart once, not once per class.
    const auto* guard = dynamic_cast<const LZResponseObjectProxy*>(&value);
    for (const ns::ClassInfo* info : classes) {
        if (!info) return false;
        if (guard ? guard->isKindOfClass(*info) : value.isKindOfClass(*info)) return true;
    }
    return false;
}
