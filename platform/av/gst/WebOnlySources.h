#pragma once

// GStreamer opens an address with whichever source of its registry takes the address's scheme, and
// not only where a pipeline of ours asks: a demuxer may name another address (a QuickTime reference
// movie, a playlist) and whatever follows it makes the source there, out of any check of ours. So a
// process that plays what the web serves keeps in its registry only the sources that reach the web:
// a file, a port, a device or the standard input then has no source at all, whatever asks for it.

#include <string>
#include <vector>

namespace av::gst {

// Starts GStreamer in this process (once) and takes out of its registry every source that takes an
// address other than an http(s) one, but for the sources named in `kept`, which the process's own
// code makes by name (the web engine feeds application sources of its own); the sound goes to the
// silent sink on a machine without a sound output (SilentSound.h). False when GStreamer cannot
// start here. A source registered later (one a plugin brings back as it loads, or one of the
// process's own, as the web engine registers its own) is taken out as it is registered, unless
// `kept` names it. The playback bins fail a reference movie instead of following it
// (UnfollowedReferences.h).
bool startWithWebSourcesOnly(const std::vector<std::string>& kept = {});

}  // namespace av::gst
