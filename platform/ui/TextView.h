#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/CaretView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"

namespace ui {

class TextView;

inline constexpr const char* TextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    virtual bool textViewShouldChangeTextInRange(TextView&, TextRange range, const std::string& replacement) {
        (void)range, (void)replacement;
        return true;
    }
    virtual void textViewDidChange(TextView&) {}
};

// Several lines of text that scroll; editable while first responder, at an insertion point that
// the caret shows and that the view keeps in sight. The return key inserts a line break; when it
// is enabled only with text, it does nothing in an empty view.
class TextView : public ScrollView, public TextInput {
    NS_OBJECT_NAMED(TextView, "UITextView", ScrollView)
public:
    TextView();
    explicit TextView(const cg::Rect& frame);

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const ns::Ref<Font>& font() const { return font_; }
    void setFont(ns::Ref<Font> font);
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
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    cg::EdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(cg::EdgeInsets insets) {
        textContainerInset_ = insets;
        updateContentSize();
    }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    bool enablesReturnKeyAutomatically() const { return enablesReturnKeyAutomatically_; }
    void setEnablesReturnKeyAutomatically(bool value) { enablesReturnKeyAutomatically_ = value; }
    // The keyboard's switches, as the text field numbers them: no capitalisation is 0, no
    // correction is 1.
    int autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(int type) { autocapitalization_ = type; }
    int autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(int type) { autocorrection_ = type; }
    // The delegate also hears the scrolling when it plays that role too.
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        textDelegate_.set(delegate);
        if constexpr (std::is_convertible_v<T*, ScrollViewDelegate*>) ScrollView::setDelegate(delegate);
    }
    ns::Id textViewDelegate() const { return textDelegate_.object(); }

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Keyboard input at the insertion point, through the delegate. Up and down go to the same
    // place on the line above or below (from the first line up to the start, from the last down
    // to the end); Home and End to the start and end of the line as it shows.
    bool hasText() const override { return !text_.empty(); }
    bool insertText(const std::string& text) override;
    void deleteBackward() override;
    void deleteForward() override;
    void moveInsertionPoint(TextMovement movement) override;
    void paste() override;
    void returnKeyPressed() override;

    // The insertion point, in UTF-16 units from the start; setting the text puts it at the end.
    std::size_t insertionPoint() const { return insertionPoint_; }
    void setInsertionPoint(std::size_t units);
    // While editing: the blinking caret at the insertion point (a subview, in the content).
    const ns::Ref<CaretView>& caretView() const { return caret_; }

    void touchesEnded(const TouchSet& touches, Event* event) override;
    void layoutSubviews() override;
    void drawRect(const cg::Rect& rect) override;

private:
    bool replace(TextRange range, const std::string& replacement);
    void updateContentSize();
    // The text's rectangle in the content, and its lines as laid out there.
    cg::Rect textRect() const;
    std::vector<cg::TextLine> lines() const;
    // The line a byte of the text shows on, and how far along it the byte stands.
    static std::size_t lineOf(const std::vector<cg::TextLine>& lines, std::size_t byte);
    double placeOnLine(const cg::TextLine& line, std::size_t byte) const;
    // The insertion point nearest a place on a line.
    std::size_t insertionPointNear(const std::vector<cg::TextLine>& lines, std::size_t line, double x) const;
    // Where the caret stands at the insertion point (which it keeps within the text).
    cg::Rect caretFrame();
    // Puts the caret there, shown and blinking anew, and scrolls it into sight.
    void updateCaret();

    std::string text_;
    ns::Ref<Font> font_;
    ns::Ref<Color> textColor_;
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = true;
    bool selectable_ = true;
    cg::EdgeInsets textContainerInset_{8, 5, 8, 5};
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    KeyboardType keyboardType_ = KeyboardType::Default;
    bool enablesReturnKeyAutomatically_ = false;
    int autocapitalization_ = 2;
    int autocorrection_ = 0;
    std::size_t insertionPoint_ = 0;
    ns::Ref<CaretView> caret_;
    ns::WeakProtocol<TextViewDelegate> textDelegate_;
};

}  // namespace ui
