#pragma once

// Short system sounds made from RIFF/WAVE files and played by id. This host has no sound device:
// the player records every sound it was asked to play, in order, and plays nothing, so callers
// behave as on a phone and tests can see what would have been heard.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace av {

using SystemSoundID = std::uint32_t;

enum class SystemSoundStatus { Ok, FileNotFound, UnsupportedFile, BadSoundID };

// Registers the file as a sound and gives its id (never 0); the sound lives until disposed of.
SystemSoundStatus createSystemSound(const std::string& path, SystemSoundID& id);
SystemSoundStatus disposeSystemSound(SystemSoundID id);
// Called once each time a play of the sound has ended; an empty function removes it.
SystemSoundStatus setSystemSoundCompletion(SystemSoundID id, std::function<void(SystemSoundID)> completion);
// Returns at once; an unknown id plays nothing.
void playSystemSound(SystemSoundID id);

struct PlayedSound {
    SystemSoundID id = 0;
    std::string path;
};

// What has been played since the process started or the last clear: the latest
// kPlayedSoundsKept plays, oldest first.
inline constexpr std::size_t kPlayedSoundsKept = 256;
std::vector<PlayedSound> playedSystemSounds();
void clearPlayedSystemSounds();

}  // namespace av
