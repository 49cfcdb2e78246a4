#pragma once

// What a text-input modal view tells its owner of its two buttons. Both methods are optional; an
// answer of YES lets the dialog close.

#include <optional>

class LZCustomTextInputModalView;

class LZCustomTextInputModalViewDelegate {
public:
    virtual ~LZCustomTextInputModalViewDelegate() = default;
    virtual std::optional<bool> didPressOkButtonInCustomTextInputModalView(LZCustomTextInputModalView&) {
        return std::nullopt;
    }
    virtual std::optional<bool> didPressCancelButtonInCustomTextInputModalView(LZCustomTextInputModalView&) {
        return std::nullopt;
    }
};
