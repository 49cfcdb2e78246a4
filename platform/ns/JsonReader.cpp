/*
 * Parses JSON text into the value tree by driving nlohmann's SAX parser, with TreeBuilder as the
 * handler. CursorIterator feeds the parser bytes while advancing a cursor that
 * JSONObjectWithString owns and TreeBuilder reads, so errors the builder raises itself can carry a
 * byte offset. TreeBuilder keeps a stack of frames, one per open array or object. It collects each
 * child into the top frame and turns that frame into an Array or Dictionary when the container
 * closes; a value finished at depth zero becomes the root. A handler returning false stops the
 * parse, and the error it recorded is the one reported.
 */
#include <cmath>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Json.h"
#include "platform/ns/Null.h"
#include "platform/ns/Number.h"
#include "platform/ns/SerializationErrors.h"
#include "platform/ns/String.h"

namespace ns {

namespace {

// Reads the text through a cursor the reader can see, so that failures found while building
// the tree (not by the parser itself) can say where they are.
class CursorIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // Only the iterator built with a shared cursor advances it. An iterator with a null `shared`
    // stays at `fixed`; the end iterator and post-increment copies are made this way.
    CursorIterator(const char** shared, const char* fixed) : shared_(shared), fixed_(fixed) {}
    reference operator*() const { return *position(); }
    CursorIterator& operator++() {
        ++*shared_;
        return *this;
    }
    CursorIterator operator++(int) {
        // The copy holds the old position as a fixed pointer, so later increments of the shared
        // cursor do not move it.
        CursorIterator before(nullptr, position());
        ++*shared_;
        return before;
    }
    // Iterators compare by position, so the begin iterator equals the end iterator once the shared
    // cursor reaches the end of the text.
    bool operator==(const CursorIterator& other) const { return position() == other.position(); }
    bool operator!=(const CursorIterator& other) const { return position() != other.position(); }

private:
    const char* position() const { return shared_ ? *shared_ : fixed_; }
    const char** shared_;
    const char* fixed_;
};

// The byte offset goes into the user info under kJSONErrorIndexKey as an unsigned Number.
Ref<Error> readError(std::size_t position, std::string detail) {
    return serializationError(true, std::move(detail), {{str(kJSONErrorIndexKey), Number::withUInt(position)}});
}

class TreeBuilder {
public:
    using json = nlohmann::json;

    // `cursor` must be the same cursor the input iterator advances, because offset() reads it to
    // place errors.
    TreeBuilder(std::string_view text, const char* const* cursor, unsigned options)
        : text_(text),
          cursor_(cursor),
          mutable_((options & JSONSerialization::MutableContainers) != 0),
          fragments_((options & JSONSerialization::FragmentsAllowed) != 0) {}

    Id takeRoot() { return std::move(root_); }
    Ref<Error> takeError() { return std::move(error_); }

    bool null() { return add(Null::null()); }
    bool boolean(bool value) { return add(value ? trueValue() : falseValue()); }
    bool number_integer(json::number_integer_t value) { return add(Number::withInt(value)); }
    bool number_unsigned(json::number_unsigned_t value) {
        // Values up to INT64_MAX become signed Int numbers. Only larger ones, such as
        // 9223372036854775808, are kept as UInt.
        if (value <= static_cast<json::number_unsigned_t>(INT64_MAX)) {
            return add(Number::withInt(static_cast<std::int64_t>(value)));
        }
        return add(Number::withUInt(value));
    }
    bool number_float(json::number_float_t value, const json::string_t& raw) {
        // The parser falls back to a double for integers it cannot hold; those would lose digits.
        if (raw.find_first_of(".eE") == std::string::npos) {
            // For example, the raw token 18446744073709551616 has no '.', 'e' or 'E' and is
            // refused, while 1.5e3 is kept as a double.
            return fail(tokenStart(raw), "integer " + raw + " does not fit in 64 bits");
        }
        return add(Number::withDouble(value));
    }
    bool string(json::string_t& value) { return add(str(std::move(value))); }
    bool binary(json::binary_t&) { return fail(offset(), "binary values are not JSON"); }

    bool start_object(std::size_t) { return push(true); }
    bool key(json::string_t& text) {
        // The key waits in the top frame until its value arrives through add(), which pairs the
        // two.
        frames_[depth_ - 1].key = intern(text);
        return true;
    }
    bool end_object() {
        // Frames are reused by later containers at the same depth. After the entries are moved
        // out, the vector is cleared so the next object opened at this depth starts empty.
        Frame& frame = frames_[--depth_];
        Id dict = mutable_ ? Id(make<MutableDictionary>(std::move(frame.entries)))
                           : Id(make<Dictionary>(std::move(frame.entries)));
        frame.entries.clear();
        return add(std::move(dict));
    }
    bool start_array(std::size_t) { return push(false); }
    bool end_array() {
        Frame& frame = frames_[--depth_];
        Id array = mutable_ ? Id(make<MutableArray>(std::move(frame.items))) : Id(make<Array>(std::move(frame.items)));
        frame.items.clear();
        return add(std::move(array));
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& failure) {
        std::string message = failure.what();
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest reads well.
        if (auto close = message.find("] "); message.starts_with("[") && close != std::string::npos) {
            message.erase(0, close + 2);
        }
        // The parser's position counts the bytes it has read, so one is subtracted to point at the
        // offending byte itself, never going below zero. Returning false stops the parse.
        error_ = readError(position > 0 ? position - 1 : 0, std::move(message));
        return false;
    }

private:
    struct Frame {
        bool isObject = false;
        Id key;
        std::vector<Id> items;
        std::vector<Dictionary::Entry> entries;
    };

    // The bytes consumed so far: the shared cursor's distance from the start of the text.
    std::size_t offset() const { return static_cast<std::size_t>(*cursor_ - text_.data()); }

    // Where a token that was just read began: the parser has read one byte past it unless the
    // token ends the text.
    std::size_t tokenStart(std::string_view token) const {
        std::size_t end = offset();
        // For [123456789012345678901234], the cursor stands at 26 after the parser has read the
        // closing bracket. Stepping back gives 25, the token's end, and 25 minus the token's 24
        // bytes gives 1. A fragment that ends the text needs no step back.
        if (!(end == text_.size() && text_.ends_with(token)) && end > 0) --end;
        return end >= token.size() ? end - token.size() : 0;
    }

    bool fail(std::size_t position, std::string detail) {
        error_ = readError(position, std::move(detail));
        return false;
    }

    bool push(bool isObject) {
        if (depth_ >= JSONSerialization::kMaxDepth) {
            // With 512 frames open, the next container is refused, and the error points at the
            // opening bracket just read.
            return fail(offset() > 0 ? offset() - 1 : 0,
                        "nesting deeper than " + std::to_string(JSONSerialization::kMaxDepth) + " levels");
        }
        // A new frame is allocated only the first time this depth is reached; otherwise the frame
        // an earlier container used is reused.
        if (frames_.size() == depth_) frames_.emplace_back();
        frames_[depth_].isObject = isObject;
        ++depth_;
        return true;
    }

    bool add(Id value) {
        // A value completed at depth zero is the value of the whole text. Without
        // FragmentsAllowed, a scalar there is refused with offset 0.
        if (depth_ == 0) {
            if (!fragments_ && !isContainer(*value)) {
                return fail(0, "JSON text did not start with array or object and option to allow fragments not set.");
            }
            root_ = std::move(value);
            return true;
        }
        Frame& frame = frames_[depth_ - 1];
        // In an object, the value is paired with the key that key() left in the frame.
        if (frame.isObject) {
            frame.entries.emplace_back(std::move(frame.key), std::move(value));
        } else {
            frame.items.push_back(std::move(value));
        }
        return true;
    }

    static bool isContainer(const Object& value) {
        return dynamic_cast<const Array*>(&value) || dynamic_cast<const Dictionary*>(&value);
    }

    // Replies repeat the same keys thousands of times; one immutable String per distinct key
    // saves an allocation for each repetition.
    Id intern(const std::string& text) {
        auto found = keys_.find(text);
        if (found != keys_.end()) return found->second;
        auto key = str(text);
        keys_.emplace(text, key);
        return key;
    }

    const Ref<Number>& trueValue() {
        // The Number is created on first use and then shared by every boolean in this parse.
        if (!true_) true_ = Number::withBool(true);
        return true_;
    }
    const Ref<Number>& falseValue() {
        if (!false_) false_ = Number::withBool(false);
        return false_;
    }

    std::string_view text_;
    const char* const* cursor_;
    bool mutable_;
    bool fragments_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    std::unordered_map<std::string, Ref<String>> keys_;
    Ref<Number> true_;
    Ref<Number> false_;
    Id root_;
    Ref<Error> error_;
};

}  // namespace

Id JSONSerialization::JSONObjectWithString(std::string_view text, unsigned options, Ref<Error>* error) {
    const char* cursor = text.data();
    // The builder and the first iterator share `cursor`, while the end iterator is fixed at the
    // end of the text. The trailing arguments ask for strict parsing (nothing but white space
    // after the value) and do not skip comments.
    TreeBuilder builder(text, &cursor, options);
    CursorIterator first(&cursor, nullptr);
    CursorIterator last(nullptr, text.data() + text.size());
    const bool parsed =
        nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json, true, false);
    auto failure = builder.takeError();
    // The parser takes a NUL byte for the end of the text; JSON text never holds one, so one
    // after a complete value is text after the value.
    if (parsed && !failure) {
        // Example: for [1] followed by a NUL and more bytes, the parser stops at the NUL and
        // succeeds, and this step reports offset 3.
        if (auto nul = text.find('\0'); nul != std::string_view::npos) {
            failure = readError(nul, "unexpected text after the JSON value");
        }
    }
    // The root is handed over only on success; any failure returns nil.
    if (parsed && !failure) return builder.takeRoot();
    // This fallback covers a failed parse for which the handler recorded no error; the offset is
    // wherever the cursor stopped.
    if (!failure) failure = readError(static_cast<std::size_t>(cursor - text.data()), "invalid JSON text");
    if (error) *error = std::move(failure);
    return {};
}

Id JSONSerialization::JSONObjectWithData(const Data& data, unsigned options, Ref<Error>* error) {
    // The data's bytes are read as text, with the same options and the same errors.
    return JSONObjectWithString(data.view(), options, error);
}

}  // namespace ns
