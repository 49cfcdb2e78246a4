/*
 * Writes the value tree as compact JSON text. JsonTextWriter walks the tree depth first, appending
 * to one output string, and stops at the first value it cannot write, keeping the reason in
 * failure(). stringWithJSONObject hands out the text only when the whole walk succeeded, so
 * partial output is dropped. Strings are checked as UTF-8 and escaped, numbers are written
 * according to their stored kind, and containers recurse with the depth one higher.
 */
#include <charconv>
#include <cmath>
#include <string>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Json.h"
#include "platform/ns/Null.h"
#include "platform/ns/Number.h"
#include "platform/ns/SerializationErrors.h"
#include "platform/ns/String.h"
#include "platform/ns/Utf8.h"

namespace ns {

namespace {

class JsonTextWriter {
public:
    bool write(const Object& value, std::size_t depth) {
        // The root is written at depth 0, so a value nested more than kMaxDepth levels below it is
        // refused.
        if (depth > JSONSerialization::kMaxDepth) {
            return fail("nesting deeper than " + std::to_string(JSONSerialization::kMaxDepth) + " levels");
        }
        // Types are tried in order: String, Number, Null, Array, Dictionary. Anything else fails.
        if (auto* text = dynamic_cast<const String*>(&value)) return writeString(text->str());
        if (auto* number = dynamic_cast<const Number*>(&value)) return writeNumber(*number);
        if (dynamic_cast<const Null*>(&value)) {
            out_ += "null";
            return true;
        }
        if (auto* array = dynamic_cast<const Array*>(&value)) {
            out_ += '[';
            bool first = true;
            for (const auto& item : *array) {
                // A comma goes before every item except the first.
                if (!first) out_ += ',';
                first = false;
                if (!write(*item, depth + 1)) return false;
            }
            out_ += ']';
            return true;
        }
        if (auto* dict = dynamic_cast<const Dictionary*>(&value)) {
            out_ += '{';
            bool first = true;
            for (const auto& [key, item] : *dict) {
                auto* name = dynamic_cast<const String*>(key.get());
                // A key that is not text fails before its comma is written.
                if (!name) return fail("invalid (non-string) key " + key->className() + " in JSON dictionary");
                if (!first) out_ += ',';
                first = false;
                if (!writeString(name->str())) return false;
                out_ += ':';
                if (!write(*item, depth + 1)) return false;
            }
            out_ += '}';
            return true;
        }
        return fail("invalid type in JSON write (" + value.className() + ")");
    }

    std::string& text() { return out_; }
    const std::string& failure() const { return failure_; }

private:
    bool fail(std::string why) {
        failure_ = std::move(why);
        return false;
    }

    bool writeString(const std::string& text) {
        // The text is validated before anything is appended for it.
        if (!utf8::isValid(text)) return fail("string is not valid UTF-8");
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += '"';
        // Plain characters are copied a run at a time; only quotes, backslashes and controls
        // are escaped ("/" and non-ASCII text stay as they are).
        std::size_t run = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            // `run` marks the start of the plain bytes not yet copied. Bytes 0x80 and above pass
            // through unchanged.
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            out_.append(text, run, i - run);
            run = i + 1;
            switch (c) {
                case '"': out_ += "\\\""; break;
                case '\\': out_ += "\\\\"; break;
                case '\b': out_ += "\\b"; break;
                case '\f': out_ += "\\f"; break;
                case '\n': out_ += "\\n"; break;
                case '\r': out_ += "\\r"; break;
                case '\t': out_ += "\\t"; break;
                default:
                    out_ += "\\u00";
                    out_ += kHex[c >> 4];
                    out_ += kHex[c & 0xF];
            }
        }
        out_.append(text, run, text.size() - run);
        out_ += '"';
        return true;
    }

    bool writeNumber(const Number& number) {
        // The 40 bytes hold any 64-bit integer, or any shortest double text, that to_chars writes.
        char buffer[40];
        std::to_chars_result written{};
        switch (number.kind()) {
            case Number::Kind::Bool: out_ += number.boolValue() ? "true" : "false"; return true;
            case Number::Kind::Int:
                written = std::to_chars(buffer, buffer + sizeof buffer, number.longLongValue());
                break;
            case Number::Kind::UInt:
                written = std::to_chars(buffer, buffer + sizeof buffer, number.unsignedLongLongValue());
                break;
            case Number::Kind::Double: {
                const double value = number.doubleValue();
                if (!std::isfinite(value))
                    return fail("invalid number value (" + number.stringValue() + ") in JSON write");
                // to_chars with no format writes the shortest text that reads back to the same
                // double. For example, 3.0 is written as 3, which the next step turns into 3.0,
                // while 1e+21 already has an exponent and is left alone.
                written = std::to_chars(buffer, buffer + sizeof buffer, value);
                out_.append(buffer, written.ptr);
                // Keep a double a double when the text is read back.
                if (std::string_view(buffer, written.ptr).find_first_of(".e") == std::string_view::npos) out_ += ".0";
                return true;
            }
        }
        out_.append(buffer, written.ptr);
        return true;
    }

    std::string out_;
    std::string failure_;
};

}  // namespace

std::optional<std::string> JSONSerialization::stringWithJSONObject(const Id& object, Ref<Error>* error) {
    JsonTextWriter writer;
    // A nil root fails with its own message; in every other case the writer's recorded reason is
    // reported.
    if (object && writer.write(*object, 0)) return std::move(writer.text());
    if (error) *error = serializationError(false, object ? writer.failure() : "nil object in JSON write");
    return std::nullopt;
}

Ref<Data> JSONSerialization::dataWithJSONObject(const Id& object, Ref<Error>* error) {
    // This goes through stringWithJSONObject, so it fails on the same values with the same error.
    return dataOfWrittenText(stringWithJSONObject(object, error));
}

}  // namespace ns
