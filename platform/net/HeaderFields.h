#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ns/Dictionary.h"

namespace ns {

// HTTP header fields in the order they were first set, looked up without regard to case.
class HeaderFields {
public:
    using Field = std::pair<std::string, std::string>;

    std::optional<std::string> value(std::string_view name) const;
    // Replaces the field's value, keeping the name's first spelling; nothing removes it.
    void set(std::string_view name, std::optional<std::string> value);
    // Appends to an existing value with ", " between, as HTTP allows for repeated fields.
    void add(std::string_view name, std::string_view value);
    void clear() { fields_.clear(); }

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    Ref<Dictionary> dictionary() const;
    static HeaderFields fromDictionary(const Dictionary* dictionary);

private:
    std::vector<Field>::iterator find(std::string_view name);
    std::vector<Field>::const_iterator find(std::string_view name) const;
    std::vector<Field> fields_;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace ns
