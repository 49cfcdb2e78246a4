/*
 * Single-line editable text field. The text is stored as UTF-8, while the insertion point and edit
 * ranges count UTF-16 units, converted with utf16Length and byteOffsetOfUnits.
 * becomeFirstResponder starts editing, shows the caret and keyboard and notifies the delegate,
 * targets and observers; resignFirstResponder undoes this. Edits go through replace, which asks
 * the delegate, splices the text, moves the insertion point, repositions the caret and announces
 * the change. updateCaret keeps a horizontal scroll offset so the caret stays visible, and
 * textOriginX and drawTextInRect apply it when the text is wider than its rect. textRectForBounds
 * takes the side views and clear button out of the bounds.
 */
#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/cg/GraphicsContext.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Used both to size the caret and as extra room the text needs before it counts as overflowing.
constexpr double kCaretWidth = CaretView::kWidth;

// Posts with the field itself as the notification object.
void postField(const char* name, TextField& field) {
    ns::NotificationCenter::defaultCenter()->postNotificationName(name, ns::retained(&field));
}
}  // namespace

TextField::TextField() : TextField(cg::rectZero) {}

// Defaults: 17-point system font, black text, not opaque, content centered vertically.
TextField::TextField(const cg::Rect& frame) : Control(frame) {
    font_ = Font::systemFontOfSize(17);
    textColor_ = Color::blackColor();
    setOpaque(false);
    setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
}

void TextField::setText(const std::string& text) {
    text_ = text;
    // Puts the insertion point at the end. It does not ask the delegate or send change actions or
    // notifications.
    insertionPoint_ = utf16Length(text_);
    setNeedsDisplay();
    if (editing_) updateCaret();
}

void TextField::setInsertionPoint(std::size_t units) {
    // Clamped so the insertion point can never pass the end of the text.
    insertionPoint_ = std::min(units, utf16Length(text_));
    if (editing_) updateCaret();
}

// Number, phone and decimal pads keep only the characters their keys can type, so "12a3" on a
// NumberPad becomes "123"; every other keyboard type passes text through unchanged.
std::string typeableText(const std::string& text, KeyboardType type) {
    std::string keys;
    switch (type) {
        case KeyboardType::NumberPad: keys = "0123456789"; break;
        case KeyboardType::PhonePad: keys = "0123456789+*#"; break;
        case KeyboardType::DecimalPad: keys = "0123456789."; break;
        default: return text;
    }
    std::string typeable;
    for (char c : text) {
        if (keys.find(c) != std::string::npos) typeable += c;
    }
    return typeable;
}

// Secure text shows one bullet per UTF-16 unit, so unit offsets index the bullets the same way
// they index the real text.
std::string TextField::shownText() const {
    if (!secure_) return text_;
    std::string bullets;
    for (std::size_t i = 0; i < utf16Length(text_); ++i) bullets += "\u2022";
    return bullets;
}

// Measures the first units of what is shown, so for secure text the caret is placed by bullet
// widths.
double TextField::widthOfShown(std::size_t units) const {
    const std::string shown = shownText();
    const std::string prefix = shown.substr(0, byteOffsetOfUnits(shown, units));
    return prefix.empty() ? 0 : sizeWithFont(prefix, *font_).width;
}

// When the text plus caret overflows, alignment is ignored and the text starts scroll_ points to
// the left; otherwise it is aligned, and right alignment keeps the caret's width free.
double TextField::textOriginX(const cg::Rect& rect) const {
    const double width = widthOfShown(utf16Length(text_));
    if (width + kCaretWidth > rect.size.width) return rect.origin.x - scroll_;
    switch (alignment_) {
        case TextAlignment::Center: return rect.origin.x + (rect.size.width - width) / 2;
        case TextAlignment::Right: return cg::maxX(rect) - width - kCaretWidth;
        default: return rect.origin.x;
    }
}

void TextField::updateCaret() {
    insertionPoint_ = std::min(insertionPoint_, utf16Length(text_));
    const cg::Rect rect = editingRectForBounds(bounds());
    const double full = widthOfShown(utf16Length(text_));
    const double at = widthOfShown(insertionPoint_);
    const double room = std::max(0.0, rect.size.width - kCaretWidth);
    // As little scrolling as keeps the caret inside, and none left over once the text fits.
    double scroll = std::clamp(scroll_, at - room, at);
    scroll = std::clamp(scroll, 0.0, std::max(0.0, full - room));
    if (scroll != scroll_) {
        scroll_ = scroll;
        setNeedsDisplay();
    }
    // The caret view is created on first use and reused afterward.
    if (!caret_) caret_ = ns::make<CaretView>();
    const double height = font_->lineHeight();
    // The caret is centered on the character boundary, except at offset 0, where it starts flush
    // with the text.
    caret_->showIn(*this, cg::makeRect(textOriginX(rect) + at - (at > 0 ? kCaretWidth / 2 : 0),
                                       rect.origin.y + (rect.size.height - height) / 2, kCaretWidth, height));
}

std::size_t TextField::insertionPointNear(double x) const {
    const cg::Rect rect = editingRectForBounds(bounds());
    const double start = textOriginX(rect);
    // Passes positionNearest the x of each unit offset, measured from the current text origin, so
    // taps follow the scroll and alignment.
    return positionNearest(text_, x, [&](std::size_t units) { return start + widthOfShown(units); });
}

// The old view is detached now; layoutSubviews adds the new one when its mode shows it.
void TextField::setLeftView(ns::Ref<View> view) {
    if (leftView_ && leftView_->superview().get() == this) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    setNeedsLayout();
}

void TextField::setRightView(ns::Ref<View> view) {
    if (rightView_ && rightView_->superview().get() == this) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    setNeedsLayout();
}

// Only an enabled field can start editing.
bool TextField::canBecomeFirstResponder() const {
    return isEnabled();
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    // Keeps the field alive if a delegate callback drops the last other reference to it.
    ns::Ref<TextField> keep = ns::retained(this);
    // The delegate can veto before the responder chain changes.
    if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldBeginEditing(*this)) return false;
    if (!Control::becomeFirstResponder()) return false;
    editing_ = true;
    // Clearing here sends no change action or notification.
    if (clearsOnBeginEditing_) text_.clear();
    insertionPoint_ = utf16Length(text_);
    updateCaret();
    Keyboard::show();
    if (auto delegate = delegate_.lock()) delegate->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    postField(TextFieldTextDidBeginEditingNotification, *this);
    setNeedsDisplay();
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    ns::Ref<TextField> keep = ns::retained(this);
    if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldEndEditing(*this)) return false;
    if (!Control::resignFirstResponder()) return false;
    editing_ = false;
    if (caret_) caret_->takeAway();
    // Out of editing the text shows from its start.
    scroll_ = 0;
    // The keyboard is hidden only when no other responder is current afterward.
    if (!Responder::currentFirstResponder()) Keyboard::hide();
    if (auto delegate = delegate_.lock()) delegate->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    postField(TextFieldTextDidEndEditingNotification, *this);
    setNeedsDisplay();
    return true;
}

bool TextField::canPerformAction(std::string_view action, const ns::Id&) const {
    bool hasSelectable = !text_.empty() && !secure_;
    // Copy and cut need visible text; select and selectAll also work on secure text; paste needs a
    // string on the pasteboard.
    if (action == "copy:" || action == "cut:") return hasSelectable && editing_;
    if (action == "select:" || action == "selectAll:") return !text_.empty() && editing_;
    if (action == "paste:") return editing_ && Pasteboard::generalPasteboard()->string().has_value();
    return false;
}

// The range is in UTF-16 units. For "ab" with range {1, 0} and "X", the text becomes "aXb" and the
// insertion point 2.
bool TextField::replace(TextRange range, const std::string& replacement) {
    ns::Ref<TextField> keep = ns::retained(this);
    if (auto delegate = delegate_.lock();
        delegate && !delegate->textFieldShouldChangeCharactersInRange(*this, range, replacement)) {
        return false;
    }
    auto start = byteOffsetOfUnits(text_, range.location);
    auto end = byteOffsetOfUnits(text_, range.location + range.length);
    text_.replace(start, end - start, replacement);
    insertionPoint_ = range.location + utf16Length(replacement);
    setNeedsDisplay();
    if (editing_) updateCaret();
    sendActionsForControlEvents(ControlEventEditingChanged);
    postField(TextFieldTextDidChangeNotification, *this);
    return true;
}

bool TextField::insertText(const std::string& text) {
    if (!editing_) return false;
    // Filtered to what the keyboard type can type; if nothing is left it returns false before the
    // delegate is asked.
    const std::string typeable = typeableText(text);
    if (typeable.empty()) return false;
    insertionPoint_ = std::min(insertionPoint_, utf16Length(text_));
    return replace({insertionPoint_, 0}, typeable);
}

void TextField::deleteBackward() {
    insertionPoint_ = std::min(insertionPoint_, utf16Length(text_));
    if (!editing_ || insertionPoint_ == 0) return;
    // Deletes back to characterStartBefore, so the deleted range can be longer than one unit.
    const std::size_t start = characterStartBefore(text_, insertionPoint_);
    replace({start, insertionPoint_ - start}, "");
}

void TextField::deleteForward() {
    insertionPoint_ = std::min(insertionPoint_, utf16Length(text_));
    if (!editing_ || insertionPoint_ == utf16Length(text_)) return;
    replace({insertionPoint_, characterEndAfter(text_, insertionPoint_) - insertionPoint_}, "");
}

void TextField::moveInsertionPoint(TextMovement movement) {
    if (!editing_) return;
    const std::size_t length = utf16Length(text_);
    std::size_t at = std::min(insertionPoint_, length);
    switch (movement) {
        case TextMovement::Home: at = 0; break;
        case TextMovement::End: at = length; break;
        case TextMovement::Right: at = characterEndAfter(text_, at); break;
        case TextMovement::Left: at = characterStartBefore(text_, at); break;
        // A single line has no other line to move to, so Up and Down do nothing.
        case TextMovement::Up:
        case TextMovement::Down: return;
    }
    setInsertionPoint(at);
}

void TextField::paste() {
    if (!editing_) return;
    // Goes through insertText, so keyboard filtering and the delegate apply to pasted text.
    if (auto text = Pasteboard::generalPasteboard()->string()) insertText(*text);
}

void TextField::returnKeyPressed() {
    if (!editing_) return;
    ns::Ref<TextField> keep = ns::retained(this);
    // The delegate can veto; otherwise the field only sends the action and does not resign itself.
    if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldReturn(*this)) return;
    sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
}

void TextField::clearButtonPressed() {
    ns::Ref<TextField> keep = ns::retained(this);
    // Works whether or not the field is editing, and sends the same change action and notification
    // as an edit.
    if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldClear(*this)) return;
    text_.clear();
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingChanged);
    postField(TextFieldTextDidChangeNotification, *this);
}

void TextField::touchesEnded(const TouchSet& touches, Event* event) {
    Control::touchesEnded(touches, event);
    if (!isEnabled()) return;
    auto p = touches.front()->locationInView(this);
    // A tap on the visible clear button clears the text and does not move the caret.
    if (showsView(clearButtonMode_) && !text_.empty() && cg::contains(clearButtonRectForBounds(bounds()), p)) {
        clearButtonPressed();
        return;
    }
    if (!cg::contains(bounds(), p)) return;
    // A tap inside starts editing if needed, then moves the caret to the tapped position; if
    // editing cannot start, nothing more happens.
    if (editing_ || becomeFirstResponder()) setInsertionPoint(insertionPointNear(p.x));
}

bool TextField::showsView(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Never: return false;
        case TextFieldViewMode::WhileEditing: return editing_;
        case TextFieldViewMode::UnlessEditing: return !editing_;
        case TextFieldViewMode::Always: return true;
    }
    return false;
}

cg::Rect TextField::borderRectForBounds(const cg::Rect& bounds) const {
    return bounds;
}

cg::Rect TextField::leftViewRectForBounds(const cg::Rect& bounds) const {
    if (!leftView_) return cg::rectZero;
    auto size = leftView_->frame().size;
    return {{bounds.origin.x, bounds.origin.y + (bounds.size.height - size.height) / 2}, size};
}

cg::Rect TextField::rightViewRectForBounds(const cg::Rect& bounds) const {
    if (!rightView_) return cg::rectZero;
    auto size = rightView_->frame().size;
    return {{cg::maxX(bounds) - size.width, bounds.origin.y + (bounds.size.height - size.height) / 2}, size};
}

cg::Rect TextField::clearButtonRectForBounds(const cg::Rect& bounds) const {
    // A 19x19 button, 5 points from the right edge (24 - 19), centered vertically.
    return {{cg::maxX(bounds) - 24, bounds.origin.y + (bounds.size.height - 19) / 2}, {19, 19}};
}

cg::Rect TextField::textRectForBounds(const cg::Rect& bounds) const {
    // Horizontal inset of 7 for RoundedRect, 0 for None and 3 for the other border styles.
    double inset = borderStyle_ == TextBorderStyle::RoundedRect ? 7 : (borderStyle_ == TextBorderStyle::None ? 0 : 3);
    auto rect = cg::inset(bounds, inset, 0);
    // If the inset leaves nothing, a zero-width rect at the bounds origin is returned.
    if (cg::isNull(rect)) return {bounds.origin, {0, bounds.size.height}};
    if (leftView_ && showsView(leftViewMode_)) {
        double left = cg::maxX(leftViewRectForBounds(bounds));
        rect.size.width -= left - rect.origin.x;
        rect.origin.x = left;
    }
    // A visible right view bounds the text on the right; the clear button does so only when there
    // is no visible right view and there is text.
    if (rightView_ && showsView(rightViewMode_))
        rect.size.width = cg::minX(rightViewRectForBounds(bounds)) - rect.origin.x;
    else if (showsView(clearButtonMode_) && !text_.empty())
        rect.size.width = cg::minX(clearButtonRectForBounds(bounds)) - rect.origin.x;
    // Overlapping side views could make the width negative, so it is clamped to 0.
    rect.size.width = std::max(0.0, rect.size.width);
    return rect;
}

cg::Rect TextField::placeholderRectForBounds(const cg::Rect& bounds) const {
    return textRectForBounds(bounds);
}
cg::Rect TextField::editingRectForBounds(const cg::Rect& bounds) const {
    return textRectForBounds(bounds);
}

void TextField::layoutSubviews() {
    // Each layout attaches or detaches the side views according to their modes and the current
    // editing state.
    if (leftView_) {
        if (showsView(leftViewMode_)) {
            leftView_->setFrame(leftViewRectForBounds(bounds()));
            if (leftView_->superview().get() != this) addSubview(leftView_);
        } else if (leftView_->superview().get() == this) {
            leftView_->removeFromSuperview();
        }
    }
    if (rightView_) {
        if (showsView(rightViewMode_)) {
            rightView_->setFrame(rightViewRectForBounds(bounds()));
            if (rightView_->superview().get() != this) addSubview(rightView_);
        } else if (rightView_->superview().get() == this) {
            rightView_->removeFromSuperview();
        }
    }
}

void TextField::drawTextInRect(const cg::Rect& rect) {
    const std::string shown = shownText();
    auto height = font_->lineHeight();
    // A one-line band of the font's line height, centered vertically in the rect.
    cg::Rect line{{rect.origin.x, rect.origin.y + (rect.size.height - height) / 2}, {rect.size.width, height}};
    const double width = widthOfShown(utf16Length(text_));
    auto context = cg::currentContext();
    // When not editing, when the text fits, or with no context, the text is drawn clipped and
    // aligned in place.
    if (!editing_ || width + kCaretWidth <= rect.size.width || !context) {
        drawText(shown, line, TextStyle{font_.get(), LineBreakMode::Clip, alignment_, 1}, textColor_->cgColor());
        return;
    }
    // Longer than the field while editing: the text scrolled to keep the caret in view.
    context->saveGState();
    context->clipToRect(rect);
    line.origin.x = textOriginX(rect);
    // Widened by the caret width so Clip keeps the last character; the text is drawn left aligned
    // from the scrolled origin and cut to the rect.
    line.size.width = width + kCaretWidth;
    drawText(shown, line, TextStyle{font_.get(), LineBreakMode::Clip, TextAlignment::Left, 1}, textColor_->cgColor());
    context->restoreGState();
}

void TextField::drawPlaceholderInRect(const cg::Rect& rect) {
    if (!placeholder_) return;
    auto height = font_->lineHeight();
    cg::Rect line{{rect.origin.x, rect.origin.y + (rect.size.height - height) / 2}, {rect.size.width, height}};
    // The placeholder is drawn in light gray with the field's font and alignment.
    drawText(*placeholder_, line, TextStyle{font_.get(), LineBreakMode::Clip, alignment_, 1}, cg::Color::white(0.7));
}

void TextField::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
    // A background image takes priority over the drawn border. RoundedRect fills white first, and
    // the 1-point stroke is inset by 0.5 so it stays inside the bounds.
    if (background_) {
        background_->drawInRect(borderRectForBounds(bounds()));
    } else if (context && borderStyle_ != TextBorderStyle::None) {
        if (borderStyle_ == TextBorderStyle::RoundedRect) {
            context->setFillColor(cg::Color::white(1));
            context->fillRect(bounds());
        }
        context->setStrokeColor(cg::Color::white(0.75));
        context->setLineWidth(1);
        context->strokeRect(cg::inset(bounds(), 0.5, 0.5));
    }
    // The placeholder shows whenever the text is empty, even while editing.
    if (text_.empty()) {
        drawPlaceholderInRect(placeholderRectForBounds(bounds()));
    } else {
        drawTextInRect(editing_ ? editingRectForBounds(bounds()) : textRectForBounds(bounds()));
    }
}

}  // namespace ui
