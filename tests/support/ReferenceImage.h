#pragma once

// Compares a rendered PNG with a committed reference: the share of pixels that differ by more than
// a tolerance in any channel (room for font rasterisation, none for a misplaced view).

#include <optional>
#include <string>

namespace testsupport {

inline constexpr int kReferenceChannelTolerance = 16;
inline constexpr double kReferenceDifferingShare = 0.005;

// Nil when either file cannot be read or their sizes differ; `problem` then says why.
std::optional<double> differingShare(const std::string& renderedPath, const std::string& referencePath,
                                     std::string& problem);

}  // namespace testsupport
