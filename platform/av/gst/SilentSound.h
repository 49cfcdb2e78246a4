#pragma once

// On a machine without a sound output (a server, CI, a desktop without a sound card or server),
// GStreamer's automatic audio sink tries each output in turn and each sound library writes its
// errors to the terminal as it fails. There, the silent audio sink, which keeps the movie's pace,
// is ranked above them all, so that it is the one taken at once.

namespace av::gst {

// Whether this machine has a sound output: a sound server's socket, or a card ALSA lists.
bool soundOutputExists();

// Ranks the silent audio sink first when there is no sound output; GStreamer must have started.
void preferSilenceWithoutASoundOutput();

}  // namespace av::gst
