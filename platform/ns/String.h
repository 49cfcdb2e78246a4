#pragma once

#include <string>
#include <string_view>

#include "platform/ns/Object.h"

namespace ns {

// An immutable text object holding UTF-8. Lengths and indexes the platform reports are in UTF-16
// code units; see Text.h for those helpers.
class String : public Object {
    NS_OBJECT_NAMED(String, "NSString", Object)
public:
    String() = default;
    explicit String(std::string text) : text_(std::move(text)) {}

    const std::string& str() const { return text_; }
    // Length in UTF-16 code units, as the platform counts characters.
    std::size_t length() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return hashOf(text_); }
    std::string description() const override { return text_; }

    // The hash a String of this text has, so that dictionaries can look up by plain text.
    static std::size_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

private:
    std::string text_;
};

inline Ref<String> str(std::string text) {
    return make<String>(std::move(text));
}

}  // namespace ns
