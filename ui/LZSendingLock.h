#pragma once

// One request at a time from a screen: from the moment a request is sent (once the user has
// confirmed it) to its reply, the buttons that would send it again take no tap, whatever the
// inputs allow. A failure gives them back as the inputs allow; after a success they stay off
// while the screen leaves.

#include <vector>

#include "platform/ui/Button.h"

class LZSendingLock final {
public:
    // The button follows the lock from now on; `allowed`: whether the inputs let it send.
    void addButton(const ns::Ref<ui::Button>& button, bool allowed = true);
    // What the inputs allow the button; it stays off all the same while the lock is taken.
    void setAllowed(const ui::Button& button, bool allowed);
    // Takes the lock for a request: NO while one runs or has succeeded.
    bool lock();
    // The request failed or was dropped: the buttons take taps again.
    void unlock();
    bool isLocked() const { return locked_; }

private:
    struct Entry {
        ns::Ref<ui::Button> button;
        bool allowed = true;
    };
    void apply() const;

    std::vector<Entry> entries_;
    bool locked_ = false;
};
