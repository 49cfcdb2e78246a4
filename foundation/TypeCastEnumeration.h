#pragma once

// The platform's enumeration options, as the typed enumerations take them, and the walk that the
// dictionary and array enumerations share.

#include <cstddef>
#include <initializer_list>

#include "platform/ns/Object.h"

enum EnumerationOptions : unsigned {
    // A hint that the block may run on several threads at once; the typed enumerations run it in
    // order on the calling thread, which honours the hint's contract.
    kEnumerationConcurrent = 1,
    kEnumerationReverse = 2,
};

// Visits every element of a container's storage with its position, in order (reversed with the
// reverse option), until `visit` sets its stop flag. Positions are re-checked and each element is
// held while `visit` runs, so that a block that changes a mutable container cannot make the walk
// read freed memory.
template <class Items, class Visit>
void typeCastWalk(const Items& items, EnumerationOptions options, Visit&& visit) {
    const bool reverse = options & kEnumerationReverse;
    bool stop = false;
    for (std::size_t step = 0, count = items.size(); step < count && !stop; ++step) {
        std::size_t position = reverse ? count - 1 - step : step;
        if (position >= items.size()) break;
        typename Items::value_type element = items[position];
        visit(element, position, stop);
    }
}

// Whether an enumeration by classes visits anything: not when the list starts with a null.
inline bool typeCastListsClasses(std::initializer_list<const ns::ClassInfo*> classes) {
    return classes.size() != 0 && *classes.begin() != nullptr;
}

// Whether the value is a kind of one of the classes, up to the first null in the list. A guard
// of a parsed reply answers for the value it wraps.
bool typeCastIsKindOfListedClass(const ns::Object& value, std::initializer_list<const ns::ClassInfo*> classes);
