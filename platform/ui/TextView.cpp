#include "platform/ui/TextView.h"

#include "platform/ns/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {

TextView::TextView() : TextView(cg::rectZero) {}

TextView::TextView(const cg::Rect& frame) : ScrollView(frame) {
    font_ = Font::systemFontOfSize(12);
    textColor_ = Color::blackColor();
    setBackgroundColor(Color::whiteColor());
}

void TextView::setText(const std::string& text) {
    text_ = text;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setFont(ns::Ref<Font> font) {
    font_ = font ? std::move(font) : Font::systemFontOfSize(12);
    updateContentSize();
    setNeedsDisplay();
}

void TextView::updateContentSize() {
    double width = std::max(0.0, bounds().size.width - textContainerInset_.left - textContainerInset_.right);
    auto size = sizeWithFont(text_, *font_, {width, 1e7}, LineBreakMode::WordWrap);
    setContentSize({bounds().size.width, size.height + textContainerInset_.top + textContainerInset_.bottom});
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    ns::Ref<TextView> keep = ns::retained(this);
    if (auto delegate = textDelegate_.lock(); delegate && !delegate->textViewShouldBeginEditing(*this)) return false;
    if (!ScrollView::becomeFirstResponder()) return false;
    Keyboard::show();
    if (auto delegate = textDelegate_.lock()) delegate->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    ns::Ref<TextView> keep = ns::retained(this);
    if (auto delegate = textDelegate_.lock(); delegate && !delegate->textViewShouldEndEditing(*this)) return false;
    if (!ScrollView::resignFirstResponder()) return false;
    if (!Responder::currentFirstResponder()) Keyboard::hide();
    if (auto delegate = textDelegate_.lock()) delegate->textViewDidEndEditing(*this);
    return true;
}

bool TextView::replace(TextRange range, const std::string& replacement) {
    ns::Ref<TextView> keep = ns::retained(this);
    if (auto delegate = textDelegate_.lock();
        delegate && !delegate->textViewShouldChangeTextInRange(*this, range, replacement)) {
        return false;
    }
    std::size_t start = 0, units = 0;
    while (start < text_.size() && units < range.location) {
        auto lead = static_cast<unsigned char>(text_[start]);
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        units += length == 4 ? 2 : 1;
        start += length;
    }
    std::size_t end = start;
    units = 0;
    while (end < text_.size() && units < range.length) {
        auto lead = static_cast<unsigned char>(text_[end]);
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        units += length == 4 ? 2 : 1;
        end += length;
    }
    text_.replace(start, std::min(end, text_.size()) - start, replacement);
    updateContentSize();
    setNeedsDisplay();
    if (auto delegate = textDelegate_.lock()) delegate->textViewDidChange(*this);
    ns::NotificationCenter::defaultCenter()->postNotificationName(TextViewTextDidChangeNotification, keep);
    return true;
}

bool TextView::insertText(const std::string& text) {
    if (!isFirstResponder()) return false;
    return replace({utf16Length(text_), 0}, text);
}

void TextView::deleteBackward() {
    if (!isFirstResponder() || text_.empty()) return;
    auto lastLead = text_.size();
    while (lastLead > 0 && (static_cast<unsigned char>(text_[lastLead - 1]) & 0xC0) == 0x80) --lastLead;
    if (lastLead > 0) --lastLead;
    auto units = utf16Length(text_.substr(lastLead));
    replace({utf16Length(text_) - units, units}, "");
}

void TextView::returnKeyPressed() {
    if (enablesReturnKeyAutomatically_ && text_.empty()) return;
    insertText("\n");
}

void TextView::touchesEnded(const TouchSet& touches, Event* event) {
    ScrollView::touchesEnded(touches, event);
    if (editable_) becomeFirstResponder();
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    updateContentSize();
}

void TextView::drawRect(const cg::Rect&) {
    auto rect = cg::inset(cg::Rect{{0, 0}, contentSize()}, textContainerInset_);
    if (cg::isNull(rect)) return;
    drawText(text_, rect, TextStyle{font_.get(), LineBreakMode::WordWrap, alignment_, 0}, textColor_->cgColor());
}

}  // namespace ui
