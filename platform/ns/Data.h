/*
 * Data holds bytes fixed at construction and exposes them as a vector, a pointer or a string_view;
 * MutableData adds appending and resizing through the protected vector.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ns/Object.h"

namespace ns {

// An immutable byte buffer.
class Data : public Object {
    NS_OBJECT_NAMED(Data, "NSData", Object)
public:
    Data() = default;
    explicit Data(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    static Ref<Data> fromString(std::string_view text) {
        return make<Data>(std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t length() const { return bytes_.size(); }
    // A view of the same bytes, not a copy; it is invalid once a MutableData changes its bytes.
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

    // dynamic_cast makes a MutableData equal a Data with the same bytes, and hash hashes the same
    // view, so equal objects hash alike.
    bool isEqual(const Object& other) const override {
        auto* data = dynamic_cast<const Data*>(&other);
        return data && data->bytes_ == bytes_;
    }
    std::size_t hash() const override { return std::hash<std::string_view>{}(view()); }

protected:
    std::vector<std::uint8_t> bytes_;
};

class MutableData : public Data {
    NS_OBJECT_NAMED(MutableData, "NSMutableData", Data)
public:
    using Data::Data;
    void append(const void* bytes, std::size_t length) {
        auto* p = static_cast<const std::uint8_t*>(bytes);
        bytes_.insert(bytes_.end(), p, p + length);
    }
    void append(std::string_view text) { append(text.data(), text.size()); }
    // Growing fills the new bytes with zero.
    void setLength(std::size_t length) { bytes_.resize(length); }
    std::vector<std::uint8_t>& mutableBytes() { return bytes_; }
};

}  // namespace ns
