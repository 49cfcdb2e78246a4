#pragma once

#include <optional>
#include <string>

#include "platform/cg/UIImage.h"
#include "platform/ui/CaretView.h"
#include "platform/ui/Control.h"
#include "platform/ui/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextPosition.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class TextField;

// A range of text in UTF-16 code units, as the platform counts characters.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

inline constexpr const char* TextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* TextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* TextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldChangeCharactersInRange(TextField&, TextRange range, const std::string& replacement) {
        (void)range, (void)replacement;
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };
enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8
};
enum class ReturnKeyType {
    Default = 0,
    Go = 1,
    Google = 2,
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    Yahoo = 8,
    Done = 9,
    EmergencyCall = 10
};

// What of `text` a keyboard of the type can type: the phone's keypads offer digits on the number
// pad, digits and "+*#" on the phone pad, digits and "." on the decimal pad; the others type all.
std::string typeableText(const std::string& text, KeyboardType type);

// A single line of editable text. It edits while it is first responder; typing goes through the
// delegate's should-change question, and the return and clear keys through theirs.
class TextField : public Control, public TextInput {
    NS_OBJECT_NAMED(TextField, "UITextField", Control)
public:
    TextField();
    explicit TextField(const cg::Rect& frame);

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> placeholder) {
        placeholder_ = std::move(placeholder);
        setNeedsDisplay();
    }
    const ns::Ref<Font>& font() const { return font_; }
    void setFont(ns::Ref<Font> font) {
        font_ = font ? std::move(font) : Font::systemFontOfSize(17);
        setNeedsDisplay();
    }
    const ns::Ref<Color>& textColor() const { return textColor_; }
    void setTextColor(ns::Ref<Color> color) {
        textColor_ = color ? std::move(color) : Color::blackColor();
        setNeedsDisplay();
    }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) {
        alignment_ = alignment;
        setNeedsDisplay();
    }
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style) {
        borderStyle_ = style;
        setNeedsDisplay();
    }
    const ns::Ref<Image>& background() const { return background_; }
    void setBackground(ns::Ref<Image> image) {
        background_ = std::move(image);
        setNeedsDisplay();
    }
    const ns::Ref<View>& leftView() const { return leftView_; }
    void setLeftView(ns::Ref<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode) {
        leftViewMode_ = mode;
        setNeedsLayout();
    }
    const ns::Ref<View>& rightView() const { return rightView_; }
    void setRightView(ns::Ref<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode) {
        rightViewMode_ = mode;
        setNeedsLayout();
    }
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode) {
        clearButtonMode_ = mode;
        setNeedsLayout();
    }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) {
        secure_ = secure;
        setNeedsDisplay();
    }
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool value) { clearsOnBeginEditing_ = value; }
    bool enablesReturnKeyAutomatically() const { return enablesReturnKeyAutomatically_; }
    void setEnablesReturnKeyAutomatically(bool value) { enablesReturnKeyAutomatically_ = value; }
    int autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(int type) { autocapitalization_ = type; }
    int autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(int type) { autocorrection_ = type; }
    const ns::Ref<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(ns::Ref<View> view) { inputAccessoryView_ = std::move(view); }
    bool isEditing() const { return editing_; }
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }
    void setDelegate(ns::Object* object, TextFieldDelegate* role) { delegate_.set(object, role); }
    ns::Id delegate() const { return delegate_.object(); }

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool canPerformAction(std::string_view action, const ns::Id& sender) const override;

    // Keyboard input at the insertion point. What is typed or pasted goes through the keyboard
    // type's keys first, then through the delegate. On the one line, up and down move nowhere.
    bool hasText() const override { return !text_.empty(); }
    bool insertText(const std::string& text) override;
    void deleteBackward() override;
    void deleteForward() override;
    void moveInsertionPoint(TextMovement movement) override;
    void paste() override;
    void returnKeyPressed() override;
    // What of `text` the field's keyboard can type.
    std::string typeableText(const std::string& text) const { return ui::typeableText(text, keyboardType_); }

    // The insertion point, in UTF-16 units from the start; setting the text puts it at the end.
    std::size_t insertionPoint() const { return insertionPoint_; }
    void setInsertionPoint(std::size_t units);
    // While editing: the blinking caret at the insertion point (a subview), and how far the text
    // is scrolled to the left to keep the caret inside the text rectangle.
    const ns::Ref<CaretView>& caretView() const { return caret_; }
    double textScrollOffset() const { return scroll_; }
    // The clear button.
    void clearButtonPressed();

    virtual cg::Rect borderRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect textRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect placeholderRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect editingRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect clearButtonRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect leftViewRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect rightViewRectForBounds(const cg::Rect& bounds) const;
    virtual void drawTextInRect(const cg::Rect& rect);
    virtual void drawPlaceholderInRect(const cg::Rect& rect);

    void touchesEnded(const TouchSet& touches, Event* event) override;
    void layoutSubviews() override;
    void drawRect(const cg::Rect& rect) override;

private:
    bool replace(TextRange range, const std::string& replacement);
    bool showsView(TextFieldViewMode mode) const;
    // The text as drawn (bullets for secure entry) and the width of its first `units`.
    std::string shownText() const;
    double widthOfShown(std::size_t units) const;
    // Where the shown text starts in the rectangle, scrolled and aligned.
    double textOriginX(const cg::Rect& rect) const;
    // Scrolls to keep the insertion point in view and puts the caret there, shown, blinking anew.
    void updateCaret();
    std::size_t insertionPointNear(double x) const;

    std::string text_;
    std::optional<std::string> placeholder_;
    ns::Ref<Font> font_;
    ns::Ref<Color> textColor_;
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    ns::Ref<Image> background_;
    ns::Ref<View> leftView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    ns::Ref<View> rightView_;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool secure_ = false;
    bool clearsOnBeginEditing_ = false;
    bool enablesReturnKeyAutomatically_ = false;
    int autocapitalization_ = 2;
    int autocorrection_ = 0;
    ns::Ref<View> inputAccessoryView_;
    bool editing_ = false;
    std::size_t insertionPoint_ = 0;
    double scroll_ = 0;
    ns::Ref<CaretView> caret_;
    ns::WeakProtocol<TextFieldDelegate> delegate_;
};

}  // namespace ui
