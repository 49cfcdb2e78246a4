#pragma once

// Where a movie played over the web is downloaded while it plays: one file per playback, in a
// folder of the application home's caches. A playback removes its file when it stops; a run that
// was killed leaves its file behind, which the next launch removes.

#include <cstdint>
#include <string>

#include "platform/ns/HomeFolder.h"

namespace av {

// The most a playback downloads: about fifteen minutes of a movie made for a phone's screen
// (around a megabit a second), far more than an explanation video runs. A movie that needs more is
// refused as it reaches the bound, before the disk is filled.
inline constexpr std::uint64_t kMovieDownloadBound = 128ull << 20;

// "<home>/Library/Caches/MovieDownloads", open, made (the owner's alone) when missing. A link in
// place of it or of a folder above it in the home is moved aside, never followed (see
// ns::HomeFolder). Not open (and logged) when it cannot be made.
ns::HomeFolder openMovieDownloadsFolder();
// Its path, for messages and tests.
std::string movieDownloadsFolder();

// The template of a download's name (as mkstemp takes it) for the open folder, handed to GStreamer,
// which creates the file, and removes it, by that name: the folder's descriptor in /proc
// ("/proc/self/fd/N/movie-XXXXXX"), which names the very folder opened for as long as it is held
// open, wherever it was moved and whatever was put in its place in the home since. A path through
// the home would be walked again at each use, and follow a link swapped in after the walk.
std::string movieDownloadTemplate(const ns::HomeFolder& downloads);

// Removes the folder with whatever an earlier run left in it, following no link on the way or in it.
void removeLeftoverMovieDownloads();

}  // namespace av
