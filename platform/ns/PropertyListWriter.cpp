/*
 * Walks a value tree depth first, finding each node's kind by dynamic_cast and appending indented
 * XML lines to `out_`. `out_` already starts with the XML declaration and the opening <plist>. The
 * first node that cannot be written stops the walk and records why. The entry point appends the
 * closing </plist> only when the whole walk succeeded, and otherwise returns nothing, so partial
 * text never escapes. Depth 1 is the top value, indented by depth − 1 tabs.
 */
#include <charconv>
#include <cstdio>
#include <cmath>
#include <ctime>

#include "platform/ns/Array.h"
#include "platform/ns/Base64.h"
#include "platform/ns/Date.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Number.h"
#include "platform/ns/PropertyList.h"
#include "platform/ns/SerializationErrors.h"
#include "platform/ns/String.h"
#include "platform/ns/Utf8.h"

namespace ns {

namespace {

// Writes the XML text directly: the form is fixed and small, and a carriage return in a string
// must be written as a character reference to survive the line-end normalisation of readers.
class PropertyListTextWriter {
public:
    // The same depth limit as the reader, so any tree written here can be read back.
    bool write(const Object& value, std::size_t depth) {
        if (depth > PropertyListSerialization::kMaxDepth) {
            return fail("nesting deeper than " + std::to_string(PropertyListSerialization::kMaxDepth) + " levels");
        }
        if (auto* text = dynamic_cast<const String*>(&value)) return leaf(depth, "string", text->str());
        if (auto* number = dynamic_cast<const Number*>(&value)) return writeNumber(depth, *number);
        if (auto* date = dynamic_cast<const Date*>(&value)) return writeDate(depth, *date);
        if (auto* data = dynamic_cast<const Data*>(&value)) return leaf(depth, "data", base64Encode(*data));
        if (auto* array = dynamic_cast<const Array*>(&value)) {
            // An empty container is written as one self-closing line.
            if (array->empty()) return line(depth, "<array/>");
            line(depth, "<array>");
            for (const auto& item : *array) {
                if (!write(*item, depth + 1)) return false;
            }
            return line(depth, "</array>");
        }
        if (auto* dict = dynamic_cast<const Dictionary*>(&value)) {
            if (dict->empty()) return line(depth, "<dict/>");
            line(depth, "<dict>");
            for (const auto& [key, item] : *dict) {
                // Each key is written as a <key> leaf one level in, followed by its value at that
                // same level.
                auto* name = dynamic_cast<const String*>(key.get());
                if (!name) return fail("invalid (non-string) key " + key->className() + " in property list dictionary");
                if (!leaf(depth + 1, "key", name->str()) || !write(*item, depth + 1)) return false;
            }
            return line(depth, "</dict>");
        }
        return fail("property lists cannot hold " + value.className());
    }

    std::string& text() { return out_; }
    const std::string& failure() const { return failure_; }

private:
    bool fail(std::string why) {
        failure_ = std::move(why);
        return false;
    }

    // Depth 1 has no indent, depth 2 one tab, and so on.
    bool line(std::size_t depth, std::string_view markup) {
        out_.append(depth - 1, '\t').append(markup) += '\n';
        return true;
    }

    bool leaf(std::size_t depth, const char* name, const std::string& text) {
        if (!utf8::isValid(text)) return fail("text is not valid UTF-8");
        // A NUL cannot appear even as a character reference in XML 1.0, so no escaping could save
        // it.
        if (text.find('\0') != std::string::npos) return fail("text holds a NUL character, which XML cannot carry");
        out_.append(depth - 1, '\t').append("<").append(name).append(">");
        for (char c : text) {
            switch (c) {
                case '&': out_ += "&amp;"; break;
                case '<': out_ += "&lt;"; break;
                case '>': out_ += "&gt;"; break;
                default:
                    // Bytes 0x80 and up are negative as char but not below 0x20 once cast, so
                    // UTF-8 sequences pass through unchanged. Other control characters become
                    // numeric references, for example CR as "&#13;".
                    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                        out_ += "&#" + std::to_string(static_cast<int>(c)) + ";";
                    } else {
                        out_ += c;
                    }
            }
        }
        out_.append("</").append(name).append(">\n");
        return true;
    }

    bool writeNumber(std::size_t depth, const Number& number) {
        switch (number.kind()) {
            case Number::Kind::Bool: return line(depth, number.boolValue() ? "<true/>" : "<false/>");
            case Number::Kind::Int:
            case Number::Kind::UInt: return leaf(depth, "integer", number.stringValue());
            case Number::Kind::Double: {
                const double value = number.doubleValue();
                // These spellings are ones strtod accepts, so the reader gets NaN and the
                // infinities back.
                if (std::isnan(value)) return leaf(depth, "real", "nan");
                if (std::isinf(value)) return leaf(depth, "real", value > 0 ? "+infinity" : "-infinity");
                char buffer[40];
                // to_chars without a precision gives the shortest text that reads back to the same
                // double, for example 0.1 as "0.1" and 3.0 as "3"; 40 bytes holds any such form.
                auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
                return leaf(depth, "real", std::string(buffer, written.ptr));
            }
        }
        return false;
    }

    // YYYY-MM-DDTHH:MM:SSZ; readers take four-digit years only.
    bool writeDate(std::size_t depth, const Date& date) {
        // Fractional seconds are dropped toward minus infinity, so −0.5 is written as
        // 1969-12-31T23:59:59Z.
        const double seconds = std::floor(date.timeIntervalSince1970());
        if (!(seconds >= -62167219200.0 && seconds < 253402300800.0)) {  // years 0000 to 9999
            return fail("date " + date.description() + " is outside the years a property list can hold");
        }
        const auto whole = static_cast<std::time_t>(seconds);
        std::tm parts{};
        // Broken down in UTC to match the reader's timegm.
        gmtime_r(&whole, &parts);
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                      parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
        return leaf(depth, "date", buffer);
    }

    std::string out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    std::string failure_;
};

}  // namespace

// A null top value gets its own message, since the writer never saw it; serializationError(false,
// ...) builds the write error.
std::optional<std::string> PropertyListSerialization::stringWithPropertyList(const Id& value, Ref<Error>* error) {
    PropertyListTextWriter writer;
    if (value && writer.write(*value, 1)) return std::move(writer.text().append("</plist>\n"));
    if (error) *error = serializationError(false, value ? writer.failure() : "nil value in property list write");
    return std::nullopt;
}

Ref<Data> PropertyListSerialization::dataWithPropertyList(const Id& value, Ref<Error>* error) {
    return dataOfWrittenText(stringWithPropertyList(value, error));
}

}  // namespace ns
