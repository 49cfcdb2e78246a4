/*
 * Scales exam sizes up whenever either of the two device checks holds.
 */
#include "exam/KVNExamSizes.h"

#include <cmath>

#include "ui/DeviceHelpers.h"

bool examUsesLargeSizes() {
    return ack_isIPhone6() || ack_isIPhone6Plus();
}

double examSize(double size) {
    return examUsesLargeSizes() ? std::floor(size * 1.15) : size;
}
