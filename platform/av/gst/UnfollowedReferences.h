#pragma once

// A movie may name another to play instead (a QuickTime reference movie). The demuxer that meets one
// posts a "redirect" message and then an error whose details carry the other address, and the
// playback bin follows it by itself: playbin switches to the address on the demuxer's own thread,
// while the engine of a page, hearing the redirect on its bus, sets the address on the same bin
// from its main thread. The two followers race (a page process aborted on a lock playbin's switch
// had taken from under the engine's setter), and what is followed reaches whatever the address
// names. So neither is given anything to follow: in the playback bins the redirect becomes the
// movie's failure, and the failure no longer carries the address.

#include <gst/gst.h>

namespace av::gst {

// Makes the playback bins (playbin, playbin3) of this process fail a reference instead of
// following it. Once per process, after GStreamer has started and before any such bin is made.
void refuseReferences();

// Whether an error message is a reference refused in a playback bin.
bool isRefusedReference(GstMessage* error);

}  // namespace av::gst
