#pragma once

// Tolerant conversions of untrusted values (parsed server JSON) to typed values. Each takes the
// value (any object, or nil) and a default, and answers the converted value or the default; a
// value of the wrong type is never an error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry/Geometry.h"
#include "platform/cg/UIImage.h"
#include "platform/ns/Array.h"
#include "platform/ns/Date.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Number.h"
#include "platform/ns/Object.h"

// A number unchanged; text read by the calling thread's decimal number formatter (nil when the
// text is no number, whatever the default); anything else the default.
ns::Ref<ns::Number> typeCastNumber(const ns::Id& value, const ns::Ref<ns::Number>& defaultValue = {});
// Text unchanged; a number as its string value ("1"/"0" for booleans); anything else the default.
std::optional<std::string> typeCastString(const ns::Id& value,
                                          const std::optional<std::string>& defaultValue = std::nullopt);
// The array itself when every element is text (an empty array qualifies), else the default.
ns::Ref<ns::Array> typeCastStringArray(const ns::Id& value, const ns::Ref<ns::Array>& defaultValue = {});
ns::Ref<ns::Dictionary> typeCastDictionary(const ns::Id& value, const ns::Ref<ns::Dictionary>& defaultValue = {});
ns::Ref<ns::Array> typeCastArray(const ns::Id& value, const ns::Ref<ns::Array>& defaultValue = {});
ns::Ref<ui::Image> typeCastImage(const ns::Id& value, const ns::Ref<ui::Image>& defaultValue = {});

// Numbers and text answer these as the platform's numeric accessors do (text: leading blanks
// skipped, the leading decimal number taken, 0 when there is none, clamped to the type's range);
// anything else gives the default.
float typeCastFloat(const ns::Id& value, float defaultValue = 0);
double typeCastDouble(const ns::Id& value, double defaultValue = 0);
bool typeCastBool(const ns::Id& value, bool defaultValue = false);
std::int32_t typeCastInt(const ns::Id& value, std::int32_t defaultValue = 0);
std::int64_t typeCastLongLong(const ns::Id& value, std::int64_t defaultValue = 0);
std::int64_t typeCastInteger(const ns::Id& value, std::int64_t defaultValue = 0);
// Only numbers answer the unsigned questions; text gives the default.
std::uint32_t typeCastUnsignedInt(const ns::Id& value, std::uint32_t defaultValue = 0);
std::uint64_t typeCastUnsignedLongLong(const ns::Id& value, std::uint64_t defaultValue = 0);
std::uint64_t typeCastUnsignedInteger(const ns::Id& value, std::uint64_t defaultValue = 0);

// Non-empty text in the geometry text forms ("{x, y}", "{w, h}", "{{x, y}, {w, h}}"; other text
// gives zero values, not the default); a boxed value gives its geometry; anything else the default.
cg::Point typeCastPoint(const ns::Id& value, const cg::Point& defaultValue = {});
cg::Size typeCastSize(const ns::Id& value, const cg::Size& defaultValue = {});
cg::Rect typeCastRect(const ns::Id& value, const cg::Rect& defaultValue = {});

// Seconds since 1970 of a text (or the digits of a number) in one of the two server forms
// "Tue May 31 17:46:55 +0800 2011" and "Tue, 31 May 2011 17:46:55 +0800", the offset honoured.
// Anything else, text in neither form included, gives the default.
std::int64_t typeCastTime(const ns::Id& value, std::int64_t defaultValue);
// The current time in whole seconds, the default of the short time reads.
std::int64_t currentWholeSeconds();

// A number gives the date of its whole seconds after 1970; non-empty text the date of
// typeCastTime (now when it is in neither form); anything else nil.
ns::Ref<ns::Date> typeCastDate(const ns::Id& value);
