#pragma once

// What a custom modal view tells its delegate. Every method is optional: a delegate that does not
// answer a press lets the dialog close.

#include <cstdint>
#include <optional>

class LZCustomModalView;

class LZCustomModalViewDelegate {
public:
    virtual ~LZCustomModalViewDelegate() = default;
    // A button other than the cancel button was pressed; YES lets the dialog close.
    virtual std::optional<bool> modalViewClickedButtonAtIndex(LZCustomModalView&, std::int64_t buttonIndex) {
        (void)buttonIndex;
        return std::nullopt;
    }
    // The cancel button was pressed; YES lets the dialog close.
    virtual std::optional<bool> modalViewCancel(LZCustomModalView&) { return std::nullopt; }
    virtual void modalViewWillDismissWithButtonIndex(LZCustomModalView&, std::int64_t buttonIndex) {
        (void)buttonIndex;
    }
    virtual void modalViewDidDismissWithButtonIndex(LZCustomModalView&, std::int64_t buttonIndex) { (void)buttonIndex; }
};
