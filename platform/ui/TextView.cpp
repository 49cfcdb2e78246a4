/*
 * Edits multi-line, word-wrapped text inside a scroll view, keeping the text as UTF-8 and the
 * insertion point in UTF-16 units. Every change, whether typed, pasted or deleted, goes through
 * replace. Replace asks the delegate, splices the bytes, moves the insertion point past the new
 * text, resizes the content and redraws. While the view is first responder it moves the caret,
 * then it tells the delegate and notification observers. Lines are wrapped afresh on each use and
 * hold byte offsets, so key movement and touches convert between bytes and units with the
 * TextPosition helpers.
 */
#include "platform/ui/TextView.h"

#include <algorithm>

#include "platform/ns/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Where End stops on a line: its end, or, on a line the text wraps after, the start of its last
// character, since the place after it is the start of the next line.
std::size_t endOnLine(const std::string& text, const std::vector<cg::TextLine>& lines, std::size_t index) {
    const cg::TextLine& line = lines[index];
    // The next line starting at this line's end byte marks a wrap. With lines "ab" at bytes 0 to 2
    // and "cd" at bytes 2 to 4, End on the first gives byte 1, because byte 2 would put the caret
    // on the second line.
    const bool wraps = index + 1 < lines.size() && lines[index + 1].start == line.end;
    if (!wraps || line.end == line.start) return line.end;
    std::size_t last = line.end;
    do {
        --last;
    } while (last > line.start && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80);
    return last;
}

std::size_t unitsBefore(const std::string& text, std::size_t byte) {
    return utf16Length(std::string_view(text).substr(0, byte));
}

}  // namespace

TextView::TextView() : TextView(cg::rectZero) {}

TextView::TextView(const cg::Rect& frame) : ScrollView(frame) {
    font_ = Font::systemFontOfSize(12);
    textColor_ = Color::blackColor();
    setBackgroundColor(Color::whiteColor());
}

void TextView::setText(const std::string& text) {
    text_ = text;
    insertionPoint_ = utf16Length(text_);
    updateContentSize();
    setNeedsDisplay();
    if (isFirstResponder()) updateCaret();
}

void TextView::setFont(ns::Ref<Font> font) {
    // A null font falls back to the 12-point system font; wrapping depends on the font, so the
    // content size is recomputed before the redraw.
    font_ = font ? std::move(font) : Font::systemFontOfSize(12);
    updateContentSize();
    setNeedsDisplay();
    if (isFirstResponder()) updateCaret();
}

void TextView::setInsertionPoint(std::size_t units) {
    insertionPoint_ = std::min(units, utf16Length(text_));
    if (isFirstResponder()) updateCaret();
}

void TextView::updateContentSize() {
    // The wrap width is the bounds width less the side insets, never below zero. The content keeps
    // the view's width and is as tall as the wrapped text plus the top and bottom insets.
    double width = std::max(0.0, bounds().size.width - textContainerInset_.left - textContainerInset_.right);
    auto size = sizeWithFont(text_, *font_, {width, 1e7}, LineBreakMode::WordWrap);
    setContentSize({bounds().size.width, size.height + textContainerInset_.top + textContainerInset_.bottom});
}

cg::Rect TextView::textRect() const {
    return cg::inset(cg::Rect{{0, 0}, contentSize()}, textContainerInset_);
}

std::vector<cg::TextLine> TextView::lines() const {
    return wrappedTextLines(text_, *font_, std::max(0.0, textRect().size.width), alignment_);
}

std::size_t TextView::lineOf(const std::vector<cg::TextLine>& lines, std::size_t byte) {
    std::size_t index = 0;
    while (index + 1 < lines.size() && lines[index + 1].start <= byte) ++index;
    return index;
}

double TextView::placeOnLine(const cg::TextLine& line, std::size_t byte) const {
    if (byte <= line.start) return line.frame.origin.x;
    // Measured in the view's font from the line's start, so the place is relative to the text
    // rectangle, as the line frames are.
    return line.frame.origin.x + sizeWithFont(text_.substr(line.start, byte - line.start), *font_).width;
}

std::size_t TextView::insertionPointNear(const std::vector<cg::TextLine>& lines, std::size_t index, double x) const {
    const cg::TextLine& line = lines[index];
    const std::string_view shown =
        std::string_view(text_).substr(line.start, endOnLine(text_, lines, index) - line.start);
    return unitsBefore(text_, line.start) + positionNearest(shown, x, [&](std::size_t units) {
               return placeOnLine(line, line.start + byteOffsetOfUnits(shown, units));
           });
}

cg::Rect TextView::caretFrame() {
    insertionPoint_ = std::min(insertionPoint_, utf16Length(text_));
    const auto all = lines();
    const std::size_t byte = byteOffsetOfUnits(text_, insertionPoint_);
    const cg::TextLine& line = all[lineOf(all, byte)];
    const cg::Rect text = textRect();
    const double x = text.origin.x + placeOnLine(line, byte);
    // Centers the caret on the boundary by half its width, except at the text rectangle's left
    // edge, where it starts flush with the text.
    return cg::makeRect(x - (x > text.origin.x ? CaretView::kWidth / 2 : 0), text.origin.y + line.frame.origin.y,
                        CaretView::kWidth, line.frame.size.height);
}

void TextView::updateCaret() {
    const cg::Rect frame = caretFrame();
    // Made on first use and kept; resigning only takes it away.
    if (!caret_) caret_ = ns::make<CaretView>();
    caret_->showIn(*this, frame);
    // Its line in sight, with the margins around the text.
    scrollRectToVisible(cg::makeRect(frame.origin.x, frame.origin.y - textContainerInset_.top, frame.size.width,
                                     frame.size.height + textContainerInset_.top + textContainerInset_.bottom),
                        false);
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    // Holds the view across the delegate calls, which could otherwise release it partway.
    ns::Ref<TextView> keep = ns::retained(this);
    // The delegate can refuse before anything changes. An existing first responder returns true
    // above without asking.
    if (auto delegate = textDelegate_.lock(); delegate && !delegate->textViewShouldBeginEditing(*this)) return false;
    if (!ScrollView::becomeFirstResponder()) return false;
    // Each start of editing puts the insertion point at the end of the text; a touch moves it
    // afterwards.
    insertionPoint_ = utf16Length(text_);
    updateCaret();
    Keyboard::show();
    if (auto delegate = textDelegate_.lock()) delegate->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    ns::Ref<TextView> keep = ns::retained(this);
    if (auto delegate = textDelegate_.lock(); delegate && !delegate->textViewShouldEndEditing(*this)) return false;
    if (!ScrollView::resignFirstResponder()) return false;
    if (caret_) caret_->takeAway();
    // Hides the keyboard only when no other responder has taken over first responder.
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
    // Converts the unit range to bytes. Inserting "€" at {1, 0} in "ab" gives start and end 1,
    // text "a€b" and insertion point 2.
    const std::size_t start = byteOffsetOfUnits(text_, range.location);
    const std::size_t end = byteOffsetOfUnits(text_, range.location + range.length);
    text_.replace(start, end - start, replacement);
    insertionPoint_ = range.location + utf16Length(replacement);
    updateContentSize();
    setNeedsDisplay();
    if (isFirstResponder()) updateCaret();
    if (auto delegate = textDelegate_.lock()) delegate->textViewDidChange(*this);
    ns::NotificationCenter::defaultCenter()->postNotificationName(TextViewTextDidChangeNotification, keep);
    return true;
}

bool TextView::insertText(const std::string& text) {
    // Empty text is refused before the delegate is asked; the answer is whether the delegate let
    // the change through.
    if (!isFirstResponder() || text.empty()) return false;
    insertionPoint_ = std::min(insertionPoint_, utf16Length(text_));
    return replace({insertionPoint_, 0}, text);
}

void TextView::deleteBackward() {
    insertionPoint_ = std::min(insertionPoint_, utf16Length(text_));
    if (!isFirstResponder() || insertionPoint_ == 0) return;
    // Removes one whole character: in "a😀" with the insertion point at 3, the range is {1, 2}.
    const std::size_t start = characterStartBefore(text_, insertionPoint_);
    replace({start, insertionPoint_ - start}, "");
}

void TextView::deleteForward() {
    insertionPoint_ = std::min(insertionPoint_, utf16Length(text_));
    if (!isFirstResponder() || insertionPoint_ == utf16Length(text_)) return;
    replace({insertionPoint_, characterEndAfter(text_, insertionPoint_) - insertionPoint_}, "");
}

void TextView::moveInsertionPoint(TextMovement movement) {
    if (!isFirstResponder()) return;
    std::size_t at = std::min(insertionPoint_, utf16Length(text_));
    if (movement == TextMovement::Left) {
        at = characterStartBefore(text_, at);
    } else if (movement == TextMovement::Right) {
        at = characterEndAfter(text_, at);
    } else {
        const auto all = lines();
        const std::size_t byte = byteOffsetOfUnits(text_, at);
        const std::size_t index = lineOf(all, byte);
        // Keeps the horizontal place from the current line, so Up and Down land nearest the same
        // x.
        const double x = placeOnLine(all[index], byte);
        switch (movement) {
            case TextMovement::Home: at = unitsBefore(text_, all[index].start); break;
            case TextMovement::End: at = unitsBefore(text_, endOnLine(text_, all, index)); break;
            // Up from the first line goes to the start of the text, and Down from the last line
            // goes to its end.
            case TextMovement::Up: at = index == 0 ? 0 : insertionPointNear(all, index - 1, x); break;
            case TextMovement::Down:
                at = index + 1 == all.size() ? utf16Length(text_) : insertionPointNear(all, index + 1, x);
                break;
            // Left and Right are handled above; they are listed only so the switch covers every
            // enumerator.
            case TextMovement::Left:
            case TextMovement::Right: break;
        }
    }
    setInsertionPoint(at);
}

void TextView::paste() {
    if (!isFirstResponder()) return;
    // Pasted text goes through insertText, so the delegate's question applies and an empty string
    // is dropped.
    if (auto text = Pasteboard::generalPasteboard()->string()) insertText(*text);
}

void TextView::returnKeyPressed() {
    // With enablesReturnKeyAutomatically and no text, return does nothing; otherwise a newline
    // goes in, and only while first responder.
    if (enablesReturnKeyAutomatically_ && text_.empty()) return;
    insertText("\n");
}

void TextView::touchesEnded(const TouchSet& touches, Event* event) {
    ScrollView::touchesEnded(touches, event);
    // The base handling runs first. becomeFirstResponder answers true when the view is already
    // editing; on a first touch it puts the point at the end before this moves it.
    if (!editable_ || !becomeFirstResponder() || touches.empty()) return;
    // The caret goes to the place nearest the touch, on the line under it.
    const cg::Point point = touches.front()->locationInView(this);
    const cg::Rect text = textRect();
    const auto all = lines();
    std::size_t index = 0;
    while (index + 1 < all.size() && all[index + 1].frame.origin.y <= point.y - text.origin.y) ++index;
    setInsertionPoint(insertionPointNear(all, index, point.x - text.origin.x));
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A new bounds width changes the wrapping, so the content size follows it.
    updateContentSize();
    // Laid out again (a new width, a scroll): the caret moves with its text, blinking on.
    if (isFirstResponder() && caret_) caret_->setFrame(caretFrame());
}

void TextView::drawRect(const cg::Rect&) {
    auto rect = textRect();
    // Nothing is drawn when the text rectangle is null.
    if (cg::isNull(rect)) return;
    drawText(text_, rect, TextStyle{font_.get(), LineBreakMode::WordWrap, alignment_, 0}, textColor_->cgColor());
}

}  // namespace ui
