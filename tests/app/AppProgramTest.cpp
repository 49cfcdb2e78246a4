#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/ReferenceImage.h"

namespace {

// The built program, run as scripts/run runs it: in a fresh home, with the sample services around it.
class AppProgram : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("app-program-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "home");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The program's exit status, or -1 when it did not exit.
    int run(const std::string& arguments) const {
        const std::string command =
            "LZ_HOME_DIR='" + (folder_ / "home").string() +
            "' bash '" LZ_SOURCE_DIR "/scripts/with_sample_service' '" LZ_SAMPLE_SERVICE_PROGRAM "' '" +
            (folder_ / "service.sqlite").string() + "' '" + (folder_ / "service.log").string() +
            "' -- '" LZ_APP_PROGRAM "' --headless " + arguments + " > '" + (folder_ / "output.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path folder_;
};

// What scripts/run writes to build/launch.png: the login screen of a first launch over the root.
TEST_F(AppProgram, TheLaunchShotIsTheLoginOverTheRoot) {
    const auto shot = folder_ / "launch.png";
    ASSERT_EQ(run("'" + shot.string() + "'"), 0);
    EXPECT_TRUE(testsupport::pictureMatchesReference(shot, "shell/login_first_launch.png"));
}

TEST_F(AppProgram, TheJourneyWalksFromLoginToTheAnalysisWritingEveryScreen) {
    const auto shots = folder_ / "run";
    ASSERT_EQ(run("--mode journey '" + shots.string() + "'"), 0);
    for (const char* name : {"01-login", "02-home", "03-exercise", "04-answer-sheet", "05-report", "06-analysis",
                             "07-past-paper", "08-past-paper-sheet", "09-past-paper-report"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(shots / (std::string(name) + ".png"))) << name;
    }
    // The service saw the sample account log in and the answers handed in.
    std::string log;
    if (FILE* file = std::fopen((folder_ / "service.log").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) log.append(buffer, read);
        std::fclose(file);
    }
    EXPECT_NE(log.find(R"("route":"POST /api/user/login")"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("route":"POST /api/q/{code}/exercise")"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("route":"POST /api/q/{exam}/{set}")"), std::string::npos) << log;
}

}  // namespace
