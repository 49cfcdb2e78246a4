/*
 * Keeps one process-wide registry of sounds behind a single mutex. Creating a sound checks the
 * file's WAVE header and takes an id from a counter. Playing appends to a bounded history instead
 * of making sound, and the sound's completion is copied out and run after the lock is released.
 * The history still names sounds after they are disposed of, until it is cleared.
 */
#include "platform/av/SystemSound.h"

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

namespace av {
namespace {

struct Sound {
    std::string path;
    std::function<void(SystemSoundID)> completion;
};

struct Registry {
    std::mutex mutex;
    SystemSoundID lastID = 0;
    std::map<SystemSoundID, Sound> sounds;
    std::vector<PlayedSound> played;
};

Registry& registry() {
    static Registry shared;
    return shared;
}

// The header of a RIFF/WAVE file: "RIFF", the chunk size, "WAVE".
bool isWaveFile(std::ifstream& file) {
    std::array<char, 12> header{};
    // A file shorter than the twelve header bytes fails the read and is not taken as WAVE.
    if (!file.read(header.data(), header.size())) return false;
    return std::memcmp(header.data(), "RIFF", 4) == 0 && std::memcmp(header.data() + 8, "WAVE", 4) == 0;
}

}  // namespace

SystemSoundStatus createSystemSound(const std::string& path, SystemSoundID& id) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return SystemSoundStatus::FileNotFound;
    if (!isWaveFile(file)) return SystemSoundStatus::UnsupportedFile;
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    // The counter starts at 0 and is incremented before use, so the first id handed out is 1.
    id = ++shared.lastID;
    shared.sounds[id] = Sound{path, {}};
    return SystemSoundStatus::Ok;
}

SystemSoundStatus disposeSystemSound(SystemSoundID id) {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    return shared.sounds.erase(id) == 1 ? SystemSoundStatus::Ok : SystemSoundStatus::BadSoundID;
}

SystemSoundStatus setSystemSoundCompletion(SystemSoundID id, std::function<void(SystemSoundID)> completion) {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    auto found = shared.sounds.find(id);
    if (found == shared.sounds.end()) return SystemSoundStatus::BadSoundID;
    found->second.completion = std::move(completion);
    return SystemSoundStatus::Ok;
}

void playSystemSound(SystemSoundID id) {
    std::function<void(SystemSoundID)> completion;
    {
        Registry& shared = registry();
        std::lock_guard lock(shared.mutex);
        auto found = shared.sounds.find(id);
        if (found == shared.sounds.end()) return;
        // At kPlayedSoundsKept entries the oldest play is dropped before the new one is added, so
        // the history never grows past that count.
        if (shared.played.size() == kPlayedSoundsKept) shared.played.erase(shared.played.begin());
        shared.played.push_back({id, found->second.path});
        // This is a copy, so the sound may be disposed of or given a new completion while this one
        // runs.
        completion = found->second.completion;
    }
    // Nothing is heard, so the play has already ended; the completion runs outside the lock so
    // that it may play or dispose of sounds itself.
    if (completion) completion(id);
}

std::vector<PlayedSound> playedSystemSounds() {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    return shared.played;
}

void clearPlayedSystemSounds() {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    shared.played.clear();
}

}  // namespace av
