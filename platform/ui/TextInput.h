#pragma once

#include <string>

namespace ui {

// What the keyboard talks to: the first responder, when it takes text.
class TextInput {
public:
    virtual ~TextInput() = default;
    virtual bool hasText() const = 0;
    // Inserts at the insertion point, as one key press; answers whether the text changed.
    virtual bool insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    // The return key.
    virtual void returnKeyPressed() = 0;
};

}  // namespace ui
