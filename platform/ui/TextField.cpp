#include "platform/ui/TextField.h"

#include "platform/cg/GraphicsContext.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"

namespace ui {

std::size_t utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

namespace {
// Byte offset of a UTF-16 position in UTF-8 text (clamped to the end).
std::size_t byteOffset(const std::string& text, std::size_t units) {
    std::size_t i = 0, seen = 0;
    while (i < text.size() && seen < units) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        seen += length == 4 ? 2 : 1;
        i += length;
    }
    return std::min(i, text.size());
}

void postField(const char* name, TextField& field) {
    ns::NotificationCenter::defaultCenter()->postNotificationName(name, ns::retained(&field));
}
}  // namespace

TextField::TextField() : TextField(cg::rectZero) {}

TextField::TextField(const cg::Rect& frame) : Control(frame) {
    font_ = Font::systemFontOfSize(17);
    textColor_ = Color::blackColor();
    setOpaque(false);
    setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
}

void TextField::setText(const std::string& text) {
    text_ = text;
    setNeedsDisplay();
}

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

bool TextField::canBecomeFirstResponder() const {
    return isEnabled();
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    ns::Ref<TextField> keep = ns::retained(this);
    if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldBeginEditing(*this)) return false;
    if (!Control::becomeFirstResponder()) return false;
    editing_ = true;
    if (clearsOnBeginEditing_) text_.clear();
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
    if (!Responder::currentFirstResponder()) Keyboard::hide();
    if (auto delegate = delegate_.lock()) delegate->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    postField(TextFieldTextDidEndEditingNotification, *this);
    setNeedsDisplay();
    return true;
}

bool TextField::canPerformAction(std::string_view action, const ns::Id&) const {
    bool hasSelectable = !text_.empty() && !secure_;
    if (action == "copy:" || action == "cut:") return hasSelectable && editing_;
    if (action == "select:" || action == "selectAll:") return !text_.empty() && editing_;
    if (action == "paste:") return editing_ && Pasteboard::generalPasteboard()->string().has_value();
    return false;
}

bool TextField::replace(TextRange range, const std::string& replacement) {
    ns::Ref<TextField> keep = ns::retained(this);
    if (auto delegate = delegate_.lock();
        delegate && !delegate->textFieldShouldChangeCharactersInRange(*this, range, replacement)) {
        return false;
    }
    auto start = byteOffset(text_, range.location);
    auto end = byteOffset(text_, range.location + range.length);
    text_.replace(start, end - start, replacement);
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingChanged);
    postField(TextFieldTextDidChangeNotification, *this);
    return true;
}

bool TextField::insertText(const std::string& text) {
    if (!editing_) return false;
    return replace({utf16Length(text_), 0}, text);
}

void TextField::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    auto length = utf16Length(text_);
    // The last character may be a surrogate pair.
    auto lastLead = text_.size();
    while (lastLead > 0 && (static_cast<unsigned char>(text_[lastLead - 1]) & 0xC0) == 0x80) --lastLead;
    if (lastLead > 0) --lastLead;
    auto units = utf16Length(text_.substr(lastLead));
    replace({length - units, units}, "");
}

void TextField::returnKeyPressed() {
    if (!editing_) return;
    ns::Ref<TextField> keep = ns::retained(this);
    if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldReturn(*this)) return;
    sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
}

void TextField::clearButtonPressed() {
    ns::Ref<TextField> keep = ns::retained(this);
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
    if (showsView(clearButtonMode_) && !text_.empty() && cg::contains(clearButtonRectForBounds(bounds()), p)) {
        clearButtonPressed();
        return;
    }
    if (cg::contains(bounds(), p)) becomeFirstResponder();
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
    return {{cg::maxX(bounds) - 24, bounds.origin.y + (bounds.size.height - 19) / 2}, {19, 19}};
}

cg::Rect TextField::textRectForBounds(const cg::Rect& bounds) const {
    double inset = borderStyle_ == TextBorderStyle::RoundedRect ? 7 : (borderStyle_ == TextBorderStyle::None ? 0 : 3);
    auto rect = cg::inset(bounds, inset, 0);
    if (cg::isNull(rect)) return {bounds.origin, {0, bounds.size.height}};
    if (leftView_ && showsView(leftViewMode_)) {
        double left = cg::maxX(leftViewRectForBounds(bounds));
        rect.size.width -= left - rect.origin.x;
        rect.origin.x = left;
    }
    if (rightView_ && showsView(rightViewMode_))
        rect.size.width = cg::minX(rightViewRectForBounds(bounds)) - rect.origin.x;
    else if (showsView(clearButtonMode_) && !text_.empty())
        rect.size.width = cg::minX(clearButtonRectForBounds(bounds)) - rect.origin.x;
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
    std::string shown = text_;
    if (secure_) {
        shown.clear();
        for (std::size_t i = 0; i < utf16Length(text_); ++i) shown += "\u2022";
    }
    auto height = font_->lineHeight();
    cg::Rect line{{rect.origin.x, rect.origin.y + (rect.size.height - height) / 2}, {rect.size.width, height}};
    drawText(shown, line, TextStyle{font_.get(), LineBreakMode::Clip, alignment_, 1}, textColor_->cgColor());
}

void TextField::drawPlaceholderInRect(const cg::Rect& rect) {
    if (!placeholder_) return;
    auto height = font_->lineHeight();
    cg::Rect line{{rect.origin.x, rect.origin.y + (rect.size.height - height) / 2}, {rect.size.width, height}};
    drawText(*placeholder_, line, TextStyle{font_.get(), LineBreakMode::Clip, alignment_, 1}, cg::Color::white(0.7));
}

void TextField::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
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
    if (text_.empty()) {
        drawPlaceholderInRect(placeholderRectForBounds(bounds()));
    } else {
        drawTextInRect(editing_ ? editingRectForBounds(bounds()) : textRectForBounds(bounds()));
    }
}

}  // namespace ui
