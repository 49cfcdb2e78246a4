#pragma once

#include <cstdint>
#include <vector>

namespace zxing {

// A two-dimensional array of bits in 32-bit words, row after row; a set bit is a dark pixel.
// Column x of a row lives in word x >> 5 of the row, bit x & 31.
class BitMatrix {
public:
    BitMatrix(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int wordsPerRow() const { return wordsPerRow_; }

    bool get(int x, int y) const {
        return (bits_[static_cast<std::size_t>(y) * wordsPerRow_ + (x >> 5)] >> (x & 31)) & 1u;
    }
    void set(int x, int y) { bits_[static_cast<std::size_t>(y) * wordsPerRow_ + (x >> 5)] |= 1u << (x & 31); }
    void flip(int x, int y) { bits_[static_cast<std::size_t>(y) * wordsPerRow_ + (x >> 5)] ^= 1u << (x & 31); }
    // The first word of row y.
    const std::uint32_t* row(int y) const { return bits_.data() + static_cast<std::size_t>(y) * wordsPerRow_; }
    std::uint32_t* row(int y) { return bits_.data() + static_cast<std::size_t>(y) * wordsPerRow_; }

private:
    int width_;
    int height_;
    int wordsPerRow_;
    std::vector<std::uint32_t> bits_;
};

}  // namespace zxing
