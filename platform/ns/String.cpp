#include "platform/ns/String.h"

namespace ns {

std::size_t String::length() const {
    std::size_t units = 0;
    for (unsigned char c : text_) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += c >= 0xF0 ? 2 : 1;        // four-byte sequences are surrogate pairs
    }
    return units;
}

bool String::isEqual(const Object& other) const {
    auto* text = dynamic_cast<const String*>(&other);
    return text && text->text_ == text_;
}

}  // namespace ns
