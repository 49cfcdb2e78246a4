#pragma once

// Compares a rendered PNG with a committed reference: the share of pixels that differ by more than
// a tolerance in any channel (room for font rasterisation, none for a misplaced view).

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace host {
class Host;
}  // namespace host

namespace ui {
class Window;
}  // namespace ui

namespace testsupport {

inline constexpr int kReferenceChannelTolerance = 16;
inline constexpr double kReferenceDifferingShare = 0.005;

// Nil when either file cannot be read or their sizes differ; `problem` then says why.
std::optional<double> differingShare(const std::string& renderedPath, const std::string& referencePath,
                                     std::string& problem);

// `reference` is a path below tests/fixtures ("ui/pushed_screen.png"). A failure says how much
// differs, or why nothing could be compared, and where the rendering is to be looked at.

// Where this process writes its rendering for the reference: under the reference's file name, in
// a folder of the process's own (owner-only, made on first use in the test output folder), which
// no other process writes to or reads. The folder is removed when the process ends unless a
// comparison failed. Empty when the folder cannot be made.
std::string renderingPath(const std::string& reference);

// The PNG already at `renderedPath` (written by a program, say) against the reference.
testing::AssertionResult pictureMatchesReference(const std::string& renderedPath, const std::string& reference);

// The window laid out and rendered at scale 2, written to `renderingPath(reference)`.
testing::AssertionResult windowMatchesReference(host::Host& host, ui::Window& window, const std::string& reference);

// Every visible window of the screen rendered at scale 2, dialogs included, written likewise.
testing::AssertionResult screenMatchesReference(host::Host& host, const std::string& reference);

}  // namespace testsupport
