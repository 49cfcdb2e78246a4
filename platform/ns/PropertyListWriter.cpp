#include <charconv>
#include <cmath>
#include <ctime>

#include <pugixml.hpp>

#include "platform/ns/Array.h"
#include "platform/ns/Base64.h"
#include "platform/ns/Date.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Number.h"
#include "platform/ns/PropertyList.h"
#include "platform/ns/String.h"
#include "platform/ns/Utf8.h"

namespace ns {

namespace {

class Writer {
public:
    bool write(pugi::xml_node parent, const Object& value, std::size_t depth) {
        if (depth > PropertyListSerialization::kMaxDepth) {
            return fail("nesting deeper than " + std::to_string(PropertyListSerialization::kMaxDepth) + " levels");
        }
        if (auto* text = dynamic_cast<const String*>(&value)) return leaf(parent, "string", text->str());
        if (auto* number = dynamic_cast<const Number*>(&value)) return writeNumber(parent, *number);
        if (auto* date = dynamic_cast<const Date*>(&value)) return leaf(parent, "date", isoText(*date));
        if (auto* data = dynamic_cast<const Data*>(&value)) return leaf(parent, "data", base64Encode(*data));
        if (auto* array = dynamic_cast<const Array*>(&value)) {
            auto node = parent.append_child("array");
            for (const auto& item : *array) {
                if (!write(node, *item, depth + 1)) return false;
            }
            return true;
        }
        if (auto* dict = dynamic_cast<const Dictionary*>(&value)) {
            auto node = parent.append_child("dict");
            for (const auto& [key, item] : *dict) {
                auto* name = dynamic_cast<const String*>(key.get());
                if (!name) return fail("invalid (non-string) key " + key->className() + " in property list dictionary");
                if (!leaf(node, "key", name->str()) || !write(node, *item, depth + 1)) return false;
            }
            return true;
        }
        return fail("property lists cannot hold " + value.className());
    }

    const std::string& failure() const { return failure_; }

private:
    bool fail(std::string why) {
        failure_ = std::move(why);
        return false;
    }

    bool leaf(pugi::xml_node parent, const char* name, const std::string& text) {
        if (!utf8::isValid(text)) return fail("text is not valid UTF-8");
        if (text.find('\0') != std::string::npos) return fail("text holds a NUL character, which XML cannot carry");
        parent.append_child(name).append_child(pugi::node_pcdata).set_value(text.c_str());
        return true;
    }

    bool writeNumber(pugi::xml_node parent, const Number& number) {
        switch (number.kind()) {
            case Number::Kind::Bool:
                parent.append_child(number.boolValue() ? "true" : "false");
                return true;
            case Number::Kind::Int:
            case Number::Kind::UInt:
                return leaf(parent, "integer", number.stringValue());
            case Number::Kind::Double: {
                const double value = number.doubleValue();
                if (std::isnan(value)) return leaf(parent, "real", "nan");
                if (std::isinf(value)) return leaf(parent, "real", value > 0 ? "+infinity" : "-infinity");
                char buffer[40];
                auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
                return leaf(parent, "real", std::string(buffer, written.ptr));
            }
        }
        return false;
    }

    static std::string isoText(const Date& date) {
        const auto seconds = static_cast<std::time_t>(std::floor(date.timeIntervalSince1970()));
        std::tm parts{};
        gmtime_r(&seconds, &parts);
        char buffer[32];
        const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
        return std::string(buffer, length);
    }

    std::string failure_;
};

struct StringSink : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::optional<std::string> PropertyListSerialization::stringWithPropertyList(const Id& value, Ref<Error>* error) {
    pugi::xml_document document;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    auto plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";

    Writer writer;
    if (value && writer.write(plist, *value, 1)) {
        StringSink sink;
        document.save(sink, "\t", pugi::format_indent, pugi::encoding_utf8);
        return std::move(sink.text);
    }
    if (error) {
        auto info = make<Dictionary>(std::vector<Dictionary::Entry>{
            {str(kLocalizedDescriptionKey), str("The data couldn\u2019t be written because it isn\u2019t in the correct format.")},
            {str(kDebugDescriptionErrorKey), str(value ? writer.failure() : "nil value in property list write")},
        });
        *error = Error::make(kCocoaErrorDomain, kPropertyListWriteInvalidError, std::move(info));
    }
    return std::nullopt;
}

Ref<Data> PropertyListSerialization::dataWithPropertyList(const Id& value, Ref<Error>* error) {
    auto text = stringWithPropertyList(value, error);
    if (!text) return {};
    return make<Data>(std::vector<std::uint8_t>(text->begin(), text->end()));
}

}  // namespace ns
