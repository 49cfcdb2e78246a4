#pragma once

// The application's sound function: short feedback sounds (pull to refresh, a code scanned).

#include <string_view>

// The user-defaults boolean that may one day silence the sounds; nothing writes it yet.
inline constexpr const char* kAppSoundFlagKey = "AppSoundFlag";

// Plays the main bundle's "<name>.wav" as a system sound, at once and every time; a missing or
// unreadable resource plays nothing. Returns before the sound has ended.
void playBundleSound(std::string_view name);
