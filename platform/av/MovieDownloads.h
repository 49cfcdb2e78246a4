#pragma once

// Where a movie played over the web is downloaded while it plays: one file per playback, in a
// folder of the application home's caches. A playback removes its file when it stops; a run that
// was killed leaves its file behind, which the next launch removes.

#include <cstdint>
#include <string>

namespace av {

// The most a playback downloads: about fifteen minutes of a movie made for a phone's screen
// (around a megabit a second), far more than an explanation video runs. A movie that needs more is
// refused as it reaches the bound, before the disk is filled.
inline constexpr std::uint64_t kMovieDownloadBound = 128ull << 20;

// "<home>/Library/Caches/MovieDownloads", made (the owner's alone) when missing. A link in place
// of it or of a folder above it in the home is moved aside, never followed (see ns::HomeFolder).
std::string movieDownloadsFolder();

// Removes the folder with whatever an earlier run left in it, following no link on the way or in it.
void removeLeftoverMovieDownloads();

}  // namespace av
