#pragma once

// One value for a statement parameter, written in the call's value list:
//   db->executeUpdate(sql, {record.id, record.name, 2.5, nullptr, someNumberObject});
// Plain numbers and text bind as they are, without boxing them into objects first; an object
// binds as the database describes (nil and the JSON null bind NULL). A BindValue refers to what
// it was made from, like a view, so it lives only as long as the call's full expression.

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/ns/Object.h"

namespace db {

class BindValue {
public:
    enum class Kind { Null, Integer, Real, Text, CText, Object };

    BindValue(std::nullptr_t) noexcept {}  // NOLINT: every value converts implicitly in the list
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    BindValue(T value) noexcept : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(value)) {}  // NOLINT
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    BindValue(T value) noexcept : kind_(Kind::Real), real_(static_cast<double>(value)) {}  // NOLINT
    BindValue(const std::string& text) noexcept : kind_(Kind::Text), text_(&text) {}       // NOLINT
    // Nul-terminated text; a null pointer binds NULL.
    BindValue(const char* text) noexcept : kind_(text ? Kind::CText : Kind::Null), ctext_(text) {}  // NOLINT
    template <class T>
    BindValue(const ns::Ref<T>& object) noexcept  // NOLINT
        : kind_(object ? Kind::Object : Kind::Null), object_(object.get()) {}

    Kind kind() const noexcept { return kind_; }
    std::int64_t integer() const noexcept { return integer_; }
    double real() const noexcept { return real_; }
    const std::string& text() const noexcept { return *text_; }
    const char* ctext() const noexcept { return ctext_; }
    const ns::Object& object() const noexcept { return *object_; }

private:
    Kind kind_ = Kind::Null;
    union {
        std::int64_t integer_ = 0;
        double real_;
        const std::string* text_;
        const char* ctext_;
        const ns::Object* object_;
    };
};

}  // namespace db
