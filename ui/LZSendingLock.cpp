/*
 * Ties a group of buttons to one lock: a button is enabled only while its own allowance holds and
 * the lock is free. Each change runs apply over every entry.
 */
#include "ui/LZSendingLock.h"

void LZSendingLock::addButton(const ns::Ref<ui::Button>& button, bool allowed) {
    entries_.push_back({button, allowed});
    apply();
}

void LZSendingLock::setAllowed(const ui::Button& button, bool allowed) {
    for (Entry& entry : entries_) {
        if (entry.button.get() == &button) entry.allowed = allowed;
    }
    apply();
}

bool LZSendingLock::lock() {
    // A second lock fails and changes nothing.
    if (locked_) return false;
    locked_ = true;
    apply();
    return true;
}

void LZSendingLock::unlock() {
    locked_ = false;
    apply();
}

void LZSendingLock::apply() const {
    for (const Entry& entry : entries_) entry.button->setEnabled(entry.allowed && !locked_);
}
