/*
 * Keeps one process-wide table from class info to HTTPOperationClass entries. The registration
 * macro fills it, and lookups read it by class, walking up to the nearest registered superclass,
 * or by exact name.
 */
#include "platform/net/HTTPOperationClass.h"

#include <map>
#include <mutex>

namespace net {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<const ns::ClassInfo*, HTTPOperationClass> entries;
};

Registry& registry() {
    // The table is allocated once and never deleted, so registrations made from static
    // initializers and lookups made during exit both find a live table.
    static Registry* shared = new Registry();
    return *shared;
}

}  // namespace

bool HTTPOperationClass::addEntry(const HTTPOperationClass& entry) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // A second registration for the same class replaces the first. Returning true lets the result
    // initialize the macro's static bool.
    r.entries[entry.info] = entry;
    return true;
}

const HTTPOperationClass* HTTPOperationClass::forClass(const ns::ClassInfo& info) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // A class without its own entry gets its nearest registered ancestor's entry. Map nodes do not
    // move, so the returned pointer stays valid after later registrations.
    for (const ns::ClassInfo* c = &info; c; c = c->superclass()) {
        if (auto it = r.entries.find(c); it != r.entries.end()) return &it->second;
    }
    return nullptr;
}

// Unlike forClass, this matches only the named class itself and does not fall back to a
// superclass.
const HTTPOperationClass* HTTPOperationClass::named(std::string_view name) {
    const ns::ClassInfo* info = ns::ClassRegistry::classNamed(name);
    if (!info) return nullptr;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.entries.find(info);
    return it == r.entries.end() ? nullptr : &it->second;
}

}  // namespace net
