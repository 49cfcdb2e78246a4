/*
 * Checks the system-sound functions as a whole. createSystemSound gives a nonzero id only for an
 * existing file that starts with a RIFF/WAVE header. playSystemSound appends to a record that
 * playedSystemSounds reads back, and runs the completion set for that id. disposeSystemSound makes
 * an id unknown. Each test writes into a folder of its own and clears the shared record first.
 * Completions have run by the time playSystemSound returns, so one that plays or disposes a sound
 * takes effect at once.
 */
#include "platform/av/SystemSound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SystemSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test name go into the folder name, so different tests and runs
        // do not share files.
        dir_ = fs::temp_directory_path() /
               ("system-sound-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // The played record is process-wide, so without this, plays from earlier tests would be
        // counted here.
        av::clearPlayedSystemSounds();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& bytes) {
        fs::path path = dir_ / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // The smallest RIFF/WAVE header; the sound data does not matter to a player that plays nothing.
    std::string wave(const std::string& name) { return write(name, std::string("RIFF\x24\0\0\0WAVEfmt ", 16)); }

    fs::path dir_;
};

TEST_F(SystemSoundTest, OnlyReadableWaveFilesBecomeSounds) {
    struct Case {
        std::string path;
        av::SystemSoundStatus status;
    };
    // "RIFF" alone is too short, and the AVI case has a RIFF header whose form is not WAVE: both
    // must fail.
    const std::vector<Case> cases = {
        {wave("ok.wav"), av::SystemSoundStatus::Ok},
        {(dir_ / "missing.wav").string(), av::SystemSoundStatus::FileNotFound},
        {write("text.wav", "not a sound at all"), av::SystemSoundStatus::UnsupportedFile},
        {write("short.wav", "RIFF"), av::SystemSoundStatus::UnsupportedFile},
        {write("avi.wav", std::string("RIFF\x24\0\0\0AVI ", 12)), av::SystemSoundStatus::UnsupportedFile},
    };
    for (const Case& c : cases) {
        av::SystemSoundID id = 0;
        EXPECT_EQ(av::createSystemSound(c.path, id), c.status) << c.path;
        // The id must stay 0 on every failure and be set only on Ok.
        EXPECT_EQ(id != 0, c.status == av::SystemSoundStatus::Ok) << c.path;
    }
}

TEST_F(SystemSoundTest, PlaysAreRecordedInOrderAndEachEndsWithTheCompletion) {
    av::SystemSoundID first = 0;
    av::SystemSoundID second = 0;
    ASSERT_EQ(av::createSystemSound(wave("a.wav"), first), av::SystemSoundStatus::Ok);
    ASSERT_EQ(av::createSystemSound(wave("b.wav"), second), av::SystemSoundStatus::Ok);
    EXPECT_NE(first, second);

    std::vector<av::SystemSoundID> ended;
    // Only the first sound has a completion, so the two plays of first are the only entries
    // expected in ended.
    ASSERT_EQ(av::setSystemSoundCompletion(first, [&](av::SystemSoundID id) { ended.push_back(id); }),
              av::SystemSoundStatus::Ok);
    av::playSystemSound(first);
    av::playSystemSound(second);
    av::playSystemSound(first);

    const auto played = av::playedSystemSounds();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].id, first);
    EXPECT_EQ(fs::path(played[0].path).filename(), "a.wav");
    EXPECT_EQ(fs::path(played[1].path).filename(), "b.wav");
    EXPECT_EQ(played[2].id, first);
    EXPECT_EQ(ended, (std::vector<av::SystemSoundID>{first, first}));
}

TEST_F(SystemSoundTest, UnknownIdsPlayNothingAndTakeNoCompletion) {
    av::SystemSoundID id = 0;
    ASSERT_EQ(av::createSystemSound(wave("a.wav"), id), av::SystemSoundStatus::Ok);
    const av::SystemSoundID unknown = id + 1000;
    EXPECT_EQ(av::setSystemSoundCompletion(unknown, [](av::SystemSoundID) {}), av::SystemSoundStatus::BadSoundID);
    av::playSystemSound(unknown);
    // Zero is what a failed create leaves, so it never names a sound.
    av::playSystemSound(0);
    // Neither the unknown id nor zero adds to the record.
    EXPECT_TRUE(av::playedSystemSounds().empty());
}

TEST_F(SystemSoundTest, ACompletionMayPlayAnotherSound) {
    av::SystemSoundID first = 0;
    av::SystemSoundID second = 0;
    ASSERT_EQ(av::createSystemSound(wave("a.wav"), first), av::SystemSoundStatus::Ok);
    ASSERT_EQ(av::createSystemSound(wave("b.wav"), second), av::SystemSoundStatus::Ok);
    // second is captured by value, and the completion plays it from inside the play of first.
    av::setSystemSoundCompletion(first, [second](av::SystemSoundID) { av::playSystemSound(second); });
    av::playSystemSound(first);
    const auto played = av::playedSystemSounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].id, second);
}

TEST_F(SystemSoundTest, ADisposedSoundPlaysNothingEvenFromItsOwnCompletion) {
    av::SystemSoundID id = 0;
    ASSERT_EQ(av::createSystemSound(wave("a.wav"), id), av::SystemSoundStatus::Ok);
    // The completion disposes the id it was given, so the play that follows finds it unknown.
    av::setSystemSoundCompletion(id, [](av::SystemSoundID played) { av::disposeSystemSound(played); });
    av::playSystemSound(id);
    av::playSystemSound(id);
    // Only the first play is recorded: disposal from inside the completion takes effect before the
    // next play.
    EXPECT_EQ(av::playedSystemSounds().size(), 1u);
    // A second dispose of the same id reports BadSoundID.
    EXPECT_EQ(av::disposeSystemSound(id), av::SystemSoundStatus::BadSoundID);
}

TEST_F(SystemSoundTest, TheRecordKeepsOnlyTheLatestPlays) {
    av::SystemSoundID id = 0;
    ASSERT_EQ(av::createSystemSound(wave("a.wav"), id), av::SystemSoundStatus::Ok);
    av::SystemSoundID last = 0;
    ASSERT_EQ(av::createSystemSound(wave("b.wav"), last), av::SystemSoundStatus::Ok);
    // This fills the record to its limit, and the extra play pushes out the oldest entry. With a
    // limit of 4, for example, the plays a,a,a,a,b keep a,a,a,b.
    for (std::size_t i = 0; i < av::kPlayedSoundsKept; ++i) av::playSystemSound(id);
    av::playSystemSound(last);
    const auto played = av::playedSystemSounds();
    ASSERT_EQ(played.size(), av::kPlayedSoundsKept);
    EXPECT_EQ(played.back().id, last);
}

}  // namespace
