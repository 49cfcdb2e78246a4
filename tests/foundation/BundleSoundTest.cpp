/*
 * Tests for playBundleSound against a temporary bundle. It plays the .wav resource of the given
 * name through the recorded system-sound layer on every call, whatever the app's sound flag says.
 * It plays nothing for missing or unreadable resources and disposes each sound once heard.
 */
#include "foundation/BundleSound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/av/SystemSound.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/Paths.h"
#include "platform/ns/UserDefaults.h"

namespace {

namespace fs = std::filesystem;

class BundleSoundTest : public ::testing::Test {
protected:
    // Each process gets its own root, with the app home and user defaults reset so the sound flag
    // starts from an empty store.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("lz-bundle-sound-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "bundle");
        fs::create_directories(root_ / "home");
        ns::setApplicationHomeDirectory((root_ / "home").string());
        ns::UserDefaults::resetStandardUserDefaults();
        ns::Bundle::setMainResourcePath((root_ / "bundle").string());
        // The length 16 is passed because the header bytes contain NULs, which would end a plain C
        // string early. broken.wav has the right name but no sound data.
        std::ofstream(root_ / "bundle" / "ding.wav", std::ios::binary) << std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
        std::ofstream(root_ / "bundle" / "ding.mp3", std::ios::binary) << "ID3";
        std::ofstream(root_ / "bundle" / "broken.wav", std::ios::binary) << "not a sound";
        av::clearPlayedSystemSounds();
    }
    void TearDown() override {
        ns::Bundle::setMainResourcePath(std::nullopt);
        ns::UserDefaults::resetStandardUserDefaults();
        ns::setApplicationHomeDirectory(std::nullopt);
        fs::remove_all(root_);
    }

    fs::path root_;
};

TEST_F(BundleSoundTest, PlaysTheWaveResourceEveryTimeWhateverTheSoundFlag) {
    playBundleSound("ding");
    ns::UserDefaults::standardUserDefaults()->setBool(false, kAppSoundFlagKey);
    playBundleSound("ding");
    ns::UserDefaults::standardUserDefaults()->setBool(true, kAppSoundFlagKey);
    playBundleSound("ding");

    const auto played = av::playedSystemSounds();
    ASSERT_EQ(played.size(), 3u);
    for (const auto& sound : played) EXPECT_EQ(fs::path(sound.path), root_ / "bundle" / "ding.wav");
}

TEST_F(BundleSoundTest, MissingOrUnreadableResourcesPlayNothing) {
    // ding.mp3 exists, yet asking for it by its full name plays nothing.
    for (const char* name : {"missing", "broken", "ding.mp3", ""}) playBundleSound(name);
    EXPECT_TRUE(av::playedSystemSounds().empty());
}

TEST_F(BundleSoundTest, EachPlayLetsGoOfItsSoundOnceHeard) {
    playBundleSound("ding");
    const auto played = av::playedSystemSounds();
    ASSERT_EQ(played.size(), 1u);
    // The recorded id is already invalid, so the sound was disposed after playing.
    EXPECT_EQ(av::disposeSystemSound(played[0].id), av::SystemSoundStatus::BadSoundID);
}

}  // namespace
