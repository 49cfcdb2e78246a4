/*
 * Keeps at most one fault per route, behind one mutex; a later set for the same route replaces the
 * earlier fault. take hands each request a copy of the fault and counts down its uses. Holds are
 * kept in their own list, so clear forgets the faults while releaseHolds can still let their held
 * answers go.
 */
#include "tools/sample_service/FaultTable.h"

namespace sampleservice {

void FaultTable::set(const std::string& route, Fault fault) {
    std::lock_guard lock(mutex_);
    if (fault.hold) holds_.push_back(fault.hold);
    faults_.insert_or_assign(route, std::move(fault));
}

void FaultTable::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<Fault> FaultTable::take(const std::string& route) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(route);
    if (it == faults_.end()) return std::nullopt;
    Fault fault = it->second;
    // The copy is made before the count drops, so the last request still gets the fault. For
    // example, remaining 2 keeps the fault after the first take and erases it on the second. A
    // fault with no count stays until clear or a later set.
    if (it->second.remaining && --*it->second.remaining <= 0) faults_.erase(it);
    return fault;
}

void FaultTable::releaseHolds() {
    std::vector<std::shared_ptr<ReplyHold>> holds;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out lets the holds be released after the lock is dropped, and leaves
        // the table empty of holds.
        holds.swap(holds_);
    }
    for (const auto& hold : holds) hold->release();
}

}  // namespace sampleservice
