/*
 * Implements String's UTF-16 length and an equality that compares the UTF-8 bytes of two Strings.
 */
#include "platform/ns/String.h"

#include "platform/ns/Text.h"

namespace ns {

std::size_t String::length() const {
    return utf16Length(text_);
}

bool String::isEqual(const Object& other) const {
    auto* text = dynamic_cast<const String*>(&other);
    return text && text->text_ == text_;
}

}  // namespace ns
