#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ns/Data.h"
#include "platform/ns/Object.h"

namespace ns {

// A stream of bytes read once from start to end; request bodies are given this way.
class InputStream : public Object {
    NS_OBJECT_NAMED(InputStream, "NSInputStream", Object)
public:
    explicit InputStream(Ref<Data> data) : data_(data ? std::move(data) : make<Data>()) {}
    static Ref<InputStream> withData(Ref<Data> data) { return make<InputStream>(std::move(data)); }

    void open() { open_ = true; }
    void close() { open_ = false; }
    bool hasBytesAvailable() const { return open_ && position_ < data_->length(); }
    // Copies up to `maxLength` bytes; answers how many, 0 at the end, -1 when not open.
    std::int64_t read(std::uint8_t* buffer, std::size_t maxLength);

private:
    Ref<Data> data_;
    std::size_t position_ = 0;
    bool open_ = false;
};

}  // namespace ns
