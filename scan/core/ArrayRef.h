#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace zxing {

// A counted array: copies share the same elements, which live as long as the last copy.
template <class T>
class ArrayRef {
public:
    ArrayRef() = default;
    explicit ArrayRef(std::size_t size) : values_(std::make_shared<std::vector<T>>(size)) {}

    bool empty() const { return !values_ || values_->empty(); }
    std::size_t size() const { return values_ ? values_->size() : 0; }
    T* data() { return values_ ? values_->data() : nullptr; }
    const T* data() const { return values_ ? values_->data() : nullptr; }
    T& operator[](std::size_t i) { return (*values_)[i]; }
    const T& operator[](std::size_t i) const { return (*values_)[i]; }

private:
    std::shared_ptr<std::vector<T>> values_;
};

}  // namespace zxing
