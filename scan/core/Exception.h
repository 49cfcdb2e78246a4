#pragma once

#include <stdexcept>
#include <string>

namespace zxing {

// The root of every error the reading layer throws; the scanner catches exactly these.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zxing
