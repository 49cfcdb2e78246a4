#pragma once

#include <memory>

#include "scan/core/FinderPattern.h"

namespace zxing::qrcode {

// The three corner squares of one QR code, named by where they sit on an upright code.
class FinderPatternInfo {
public:
    FinderPatternInfo(std::shared_ptr<FinderPattern> bottomLeft, std::shared_ptr<FinderPattern> topLeft,
                      std::shared_ptr<FinderPattern> topRight)
        : bottomLeft_(std::move(bottomLeft)), topLeft_(std::move(topLeft)), topRight_(std::move(topRight)) {}

    const std::shared_ptr<FinderPattern>& bottomLeft() const { return bottomLeft_; }
    const std::shared_ptr<FinderPattern>& topLeft() const { return topLeft_; }
    const std::shared_ptr<FinderPattern>& topRight() const { return topRight_; }

private:
    std::shared_ptr<FinderPattern> bottomLeft_;
    std::shared_ptr<FinderPattern> topLeft_;
    std::shared_ptr<FinderPattern> topRight_;
};

}  // namespace zxing::qrcode
