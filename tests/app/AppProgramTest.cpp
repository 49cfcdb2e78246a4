#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cg/Codecs.h"
#include "tests/app/StatusBarClock.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TreePaths.h"

extern char** environ;

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The live processes (zombies left out) of the process group.
std::vector<int> processesOfGroup(pid_t group) {
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // After the command's name in parentheses: state, parent, group.
        const std::string stat = fileText(entry.path() / "stat");
        const auto end = stat.rfind(')');
        if (end == std::string::npos) continue;
        std::istringstream fields(stat.substr(end + 1));
        char state = 0;
        int parent = 0, processGroup = 0;
        if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z') {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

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
            "LZ_HOME_DIR='" + (folder_ / "home").string() + "' bash '" +
            testsupport::sourcePath("scripts/with_sample_service") + "' '" LZ_SAMPLE_SERVICE_PROGRAM "' '" +
            (folder_ / "service.sqlite").string() + "' '" + (folder_ / "service.log").string() +
            "' -- '" LZ_APP_PROGRAM "' --headless " + arguments + " > '" + (folder_ / "output.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path folder_;
};

// Ctrl-C in the terminal sends the interrupt to the run's whole process group: the wrappers, the
// virtual display, the sample service, the application and the web engine's processes. None of
// them may be left afterwards: neither with the window waiting for its person nor in the middle
// of the walk, while the web engine lays out a stem.
TEST_F(AppProgram, AnInterruptLeavesNoProcessOfTheRunBehind) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::function<bool()> running;
    };
    const auto log = folder_ / "service.log";
    const auto shots = folder_ / "run";
    const Case cases[] = {
        {"window", {}, [&] { return fileText(log).find("site_default") != std::string::npos; }},
        {"walk",
         {"--headless", "--mode", "journey", shots.string()},
         [&] { return std::filesystem::exists(shots / "03-exercise.png"); }},
    };
    ::setenv("LZ_HOME_DIR", (folder_ / "home").c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(log);
        std::vector<std::string> arguments = {"bash",
                                              testsupport::sourcePath("scripts/with_display"),
                                              "--",
                                              "bash",
                                              testsupport::sourcePath("scripts/with_sample_service"),
                                              LZ_SAMPLE_SERVICE_PROGRAM,
                                              (folder_ / "service.sqlite").string(),
                                              log.string(),
                                              "--",
                                              LZ_APP_PROGRAM};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // A group of its own, as a terminal gives the command it runs in the foreground.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        pid_t run = 0;
        ASSERT_EQ(posix_spawnp(&run, "bash", nullptr, &attributes, argv.data(), environ), 0);
        posix_spawnattr_destroy(&attributes);

        const pid_t group = run;
        EXPECT_TRUE(waitUntil(c.running, std::chrono::seconds(120))) << "the run never got going";
        ASSERT_EQ(::kill(-group, SIGINT), 0);
        bool reaped = false;
        const bool ended = waitUntil(
            [&] {
                int status = 0;
                if (!reaped && ::waitpid(run, &status, WNOHANG) == run) reaped = true;
                return reaped && processesOfGroup(group).empty();
            },
            std::chrono::seconds(30));
        const auto left = processesOfGroup(group);
        EXPECT_TRUE(ended && left.empty()) << left.size() << " processes left";
        for (int pid : left) ::kill(pid, SIGKILL);
        if (!reaped) ::waitpid(run, nullptr, 0);
    }
    ::unsetenv("LZ_HOME_DIR");
}

// What scripts/run writes to build/launch.png: the login screen of a first launch over the root.
TEST_F(AppProgram, TheLaunchShotIsTheLoginOverTheRoot) {
    const auto shot = folder_ / "launch.png";
    ASSERT_EQ(run("'" + shot.string() + "'"), 0);
    EXPECT_TRUE(testsupport::pictureMatchesReference(shot, "app/launch.png"));
    // The whole screen, status bar with its clock included.
    std::ifstream file(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    const auto picture = cg::codec::decodePng(bytes, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_GT(apptest::clockInkPixels(*picture, 2), 150);
}

// A run killed while a movie played left its download in the home's caches: the next launch
// removes it, and nothing else of the caches.
TEST_F(AppProgram, ALaunchRemovesTheMovieDownloadsAKilledRunLeft) {
    const auto caches = folder_ / "home" / "Library" / "Caches";
    std::filesystem::create_directories(caches / "MovieDownloads");
    std::ofstream(caches / "MovieDownloads" / "movie-k1LLed") << "what the killed run had downloaded";
    std::ofstream(caches / "kept") << "another cache's";
    ASSERT_EQ(run("'" + (folder_ / "launch.png").string() + "'"), 0);
    EXPECT_FALSE(std::filesystem::exists(caches / "MovieDownloads"));
    EXPECT_TRUE(std::filesystem::exists(caches / "kept"));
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

// Run alone: each answers on standard output, exits 0 and starts nothing.
TEST(AppProgramOptions, HelpAndVersionAnswerAndExitZero) {
    struct Case {
        const char* option;
        const char* expected;
    };
    const Case cases[] = {
        {"--version", "法语考试练习 1.0\n"},
        {"--help", "usage: "},
        {"--headless --help", "--mode journey FOLDER"},
        {"--help", "then do a past paper and read its report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        FILE* program = ::popen(("'" LZ_APP_PROGRAM "' " + std::string(c.option) + " 2>&1").c_str(), "r");
        ASSERT_TRUE(program);
        std::string output;
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, program)) > 0;) output.append(buffer, read);
        const int status = ::pclose(program);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_NE(output.find(c.expected), std::string::npos) << output;
    }
    // Without the file for its picture, a headless launch is still refused with status 2.
    EXPECT_EQ(WEXITSTATUS(std::system("'" LZ_APP_PROGRAM "' --headless > /dev/null 2>&1")), 2);
}

// A command line the program cannot follow as given is refused before anything runs: one line on
// standard error saying what is wrong, exit status 2, and nothing written.
TEST(AppProgramOptions, AWrongCommandLineGetsOneLineAndStatusTwo) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("app-options-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string output = (folder / "shot.png").string();
    struct Case {
        std::string arguments;
        const char* said;
    };
    const Case cases[] = {
        {"--headles " + output, "unknown option \"--headles\""},
        {"--headless --mode journy " + output, "no mode \"journy\""},
        {"--headless --mode", "--mode needs a name"},
        {"--headless --device 375x667 " + output, "not \"375x667\""},
        {"--headless --device 0x0@2 " + output, "not \"0x0@2\""},
        {"--headless --device 0x10x10@2 " + output, "not \"0x10x10@2\""},
        {"--headless --device 4096x4096@4 " + output, "16384x16384 pixels, past what a screen is drawn at"},
        {"--device 4096x4096@2 --mode window", "8192x8192 pixels"},
        {"--headless " + output + " " + output + ".2", "one output only"},
        {"--mode window", "--mode window needs a display"},
        {"--headless --mode window", "exclude each other"},
        {"--headless", "nothing to write into"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Without a display, so that a window cannot open whatever the machine offers.
        FILE* program =
            ::popen(("env -u DISPLAY -u WAYLAND_DISPLAY '" LZ_APP_PROGRAM "' " + c.arguments + " 2>&1").c_str(), "r");
        ASSERT_TRUE(program);
        std::string said;
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, program)) > 0;) said.append(buffer, read);
        const int status = ::pclose(program);
        ASSERT_TRUE(WIFEXITED(status)) << said;
        EXPECT_EQ(WEXITSTATUS(status), 2) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(output));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
