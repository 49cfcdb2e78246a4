#pragma once

#include <string>

namespace ui {

// Where an arrow, Home or End key moves the insertion point: by a character, by a line (up and
// down, keeping as near the same place on the line as it has), or to the start or end of the
// line it is on.
enum class TextMovement { Left, Right, Up, Down, Home, End };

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
    // A hardware keyboard's Delete, arrows, Home and End, and a paste of the general pasteboard's
    // text at the insertion point, which goes in as typing does.
    virtual void deleteForward() = 0;
    virtual void moveInsertionPoint(TextMovement movement) = 0;
    virtual void paste() = 0;
};

}  // namespace ui
