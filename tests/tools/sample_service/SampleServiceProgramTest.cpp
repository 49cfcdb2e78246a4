/*
 * Runs the sample service as a real program, alone and through the with_sample_service shell
 * wrapper, checking what the process prints, logs and leaves running. startProgram spawns it with
 * its stdout on a pipe and reads name=value root lines up to "ready"; the tests then talk to it
 * over HTTP at those roots, stop it with SIGTERM and read its log file, one JSON line per request.
 * The wrapper tests find leftover processes by scanning /proc for command lines that name the
 * fixture's temporary folder, where every path given to the service and the wrapper lives.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/tools/sample_service/SampleServiceTestSupport.h"
#include "tests/support/TreePaths.h"

using namespace sampleservicetest;

// The spawned processes get the test's own environment through this.
extern char** environ;

namespace {

// A file that cannot be read, such as the cmdline of a process that has just exited, yields an
// empty string.
std::string contents(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Every process whose command line mentions the text (the test's own temporary folder).
std::vector<int> processesMentioning(const std::string& text) {
    std::vector<int> found;
    // Only entries named wholly by digits are processes; cmdline holds the arguments separated by
    // NUL bytes, which find searches across.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string commandLine = contents(entry.path() / "cmdline");
        if (commandLine.find(text) != std::string::npos) found.push_back(std::stoi(name));
    }
    return found;
}

// The exit status of a shell command line.
int run(const std::string& commandLine) {
    // A command ended by a signal rather than an exit gives -1.
    int status = std::system(commandLine.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program started with a database and a log in the test's folder, once it printed "ready".
struct StartedProgram {
    // Stays 0 when the pipe or the spawn fails, and the tests stop on it.
    pid_t pid = 0;
    std::map<std::string, std::string> roots;
};

StartedProgram startProgram(const std::string& database, const std::string& log) {
    StartedProgram program;
    int output[2];
    // Without a pipe nothing is spawned and the program comes back with pid 0 and no roots.
    if (pipe(output) != 0) return program;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // The child writes to the pipe on its stdout and does not keep the read end.
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const char* arguments[] = {
        LZ_SAMPLE_SERVICE_PROGRAM, "--database", database.c_str(), "--log", log.c_str(), nullptr};
    // A failed spawn still falls through to reading the pipe, which then ends at once because the
    // write end is closed below.
    if (posix_spawn(&program.pid, LZ_SAMPLE_SERVICE_PROGRAM, &actions, nullptr, const_cast<char**>(arguments),
                    environ) != 0)
        program.pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so the read sees end of file if the child exits before
    // "ready", instead of waiting for ever.
    close(output[1]);
    FILE* lines = fdopen(output[0], "r");
    char buffer[512];
    while (fgets(buffer, sizeof buffer, lines)) {
        std::string line(buffer);
        line.pop_back();
        if (line == "ready") break;
        auto equals = line.find('=');
        // Each line before "ready" is split at its first '=' into a root's name and its address.
        program.roots[line.substr(0, equals)] = line.substr(equals + 1);
    }
    fclose(lines);
    return program;
}

class SampleServiceProgram : public ::testing::Test {
protected:
    // Every file a test names lives in the fixture's temporary folder, which is what
    // processesMentioning searches for.
    std::string path(const char* name) const { return (folder.path() / name).string(); }

    TemporaryFolder folder;
};

}  // namespace

TEST_F(SampleServiceProgram, PrintsItsRootsLogsMaskedLinesAndStopsOnTERM) {
    std::string log = path("requests.log");
    auto [pid, roots] = startProgram(path("state.sqlite"), log);
    ASSERT_GT(pid, 0);
    // All four service roots must be printed, and the exam root must end in /api/.
    ASSERT_EQ(roots.size(), 4u);
    const std::string& exam = roots["LZ_SERVICE_ROOT_KVNService"];
    EXPECT_TRUE(exam.starts_with("http://127.0.0.1:") && exam.ends_with("/api/")) << exam;
    // Dropping the last four characters, "api/", from the exam root leaves the shared origin with
    // its trailing slash, so each service root is that origin plus its own prefix, or nothing for
    // the captcha service.
    EXPECT_EQ(roots["LZ_SERVICE_ROOT_KQCourierService"], exam.substr(0, exam.size() - 4) + "customer/");
    EXPECT_EQ(roots["LZ_SERVICE_ROOT_QadixShopService"], exam.substr(0, exam.size() - 4) + "json/");
    EXPECT_EQ(roots["LZ_SERVICE_ROOT_CaptchaService"], exam.substr(0, exam.size() - 4));

    auto account = postJSON(exam + "user/login", {{"phone_number", "13800000001"}, {"password", "bonjour123"}}).json();
    std::string token = account.at("access_token");
    // The token goes in a header here and in the query below, and the password in both bodies, so
    // each place the log must mask is used.
    send("GET", exam + "q/C/exercise_status", {}, {"HTTP-AUTHORIZATION: " + token});
    postJSON(roots["LZ_SERVICE_ROOT_KQCourierService"] + "mine/edit_pwd?token=" + token,
             {{"params", {{"old_pwd", "bonjour123"}, {"new_pwd", "bonjour123"}}}});

    // SIGTERM must make the program exit by itself with status 0.
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The log is read only after the program has exited.
    std::string written = contents(log);
    // Neither the password nor the token may appear anywhere in the file.
    for (const std::string& secret : {std::string("bonjour123"), token}) {
        EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    }
    std::vector<Json> entries;
    std::istringstream stream(written);
    for (std::string line; std::getline(stream, line);) entries.push_back(Json::parse(line));
    // Three requests give three JSON lines, in the order they were sent.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].at("route"), "POST /api/user/login");
    EXPECT_EQ(Json::parse(entries[0].at("body").get<std::string>()).at("password"), "***");
    EXPECT_EQ(entries[1].at("route"), "GET /api/q/{exam}/exercise_status");
    EXPECT_EQ(entries[2].at("query"), "token=***");
}

// Hostile requests to the logging program: a body nested a hundred thousand levels deep is logged
// without the masking running out of stack, and bodies past the payload limit are answered 413
// unread, whether their length is announced or not.
TEST_F(SampleServiceProgram, SurvivesDeepAndOversizedBodies) {
    std::string log = path("requests.log");
    auto [pid, roots] = startProgram(path("state.sqlite"), log);
    ASSERT_GT(pid, 0);
    const std::string& exam = roots["LZ_SERVICE_ROOT_KVNService"];

    // The deep array is only opening brackets, so it is not valid JSON; the deep object is, with a
    // hundred thousand levels.
    const std::string deep(100000, '[');
    const std::string deepObject = [] {
        std::string text;
        for (int i = 0; i < 100000; ++i) text += "{\"a\":";
        return text + "1" + std::string(100000, '}');
    }();
    // Both deep bodies must be answered rather than cutting the connection.
    for (const auto& body : {deep, deepObject})
        EXPECT_EQ(send("POST", exam + "user/login", body, {kJSONType}).code, CURLE_OK) << "answered";
    // One byte past the program's payload limit.
    const std::string oversized(sampleservice::SampleService::kMaximumRequestBodyBytes + 1, ' ');
    EXPECT_EQ(send("POST", exam + "user/login", oversized, {kJSONType}).status, 413);
    EXPECT_EQ(send("POST", exam + "user/login", oversized, {kJSONType, "Transfer-Encoding: chunked"}).status, 413);
    // The announced length alone, above the limit, is refused although the body sent is tiny.
    EXPECT_EQ(send("POST", exam + "user/login", "{}", {kJSONType, "Content-Length: 314572800"}).status, 413);

    // A normal login afterwards shows that the process survived the bodies above.
    auto account = postJSON(exam + "user/login", {{"phone_number", "13800000001"}, {"password", "bonjour123"}});
    EXPECT_EQ(account.status, 200) << "the service is still answering";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::vector<Json> entries;
    std::istringstream stream(contents(log));
    for (std::string line; std::getline(stream, line);) entries.push_back(Json::parse(line));
    // The deep bodies and the last login are the only lines; the three refused requests left none.
    ASSERT_EQ(entries.size(), 3u) << "the refused bodies reach no route";
    // Each deep body is logged exactly as sent.
    EXPECT_EQ(entries[0].at("body"), deep);
    EXPECT_EQ(entries[1].at("body"), deepObject);
    EXPECT_EQ(entries[2].at("status"), 200);
}

TEST_F(SampleServiceProgram, TheRunWrapperLeavesNoProcessBehind) {
    std::string script = testsupport::sourcePath("scripts/with_sample_service");
    // The wrapper takes the program, its database and its log, then the command to run after "--".
    std::string prefix = "bash " + script + " " + LZ_SAMPLE_SERVICE_PROGRAM + " " + path("state.sqlite") + " " +
                         path("requests.log") + " -- ";
    // The command asks the service over bash's own TCP redirection, so that it needs no client.
    std::string ask =
        "bash -c 'port=${LZ_SERVICE_ROOT_CaptchaService#http://127.0.0.1:}; port=${port%/}; "
        "exec 3<>/dev/tcp/127.0.0.1/$port; "
        "printf \"GET /api/site_default HTTP/1.0\\r\\nCLIENT-VERSION: 1\\r\\n\\r\\n\" >&3; "
        "cat <&3 > " +
        path("reply.txt") + "; env | grep ^LZ_SERVICE_ROOT_ | sort > " + path("roots.txt") + "'";
    // The ask command derives the port by stripping the captcha root's scheme, host and trailing
    // slash, sends an HTTP/1.0 request on descriptor 3, saves the reply, and writes out the
    // exported root variables; the wrapper must exit with the command's status, 0.
    EXPECT_EQ(run(prefix + ask), 0);
    EXPECT_NE(contents(path("reply.txt")).find("\"hide_trial_button\":false"), std::string::npos)
        << contents(path("reply.txt"));
    std::string exported = contents(path("roots.txt"));
    // The wrapper exports the four roots to the command, one per line.
    EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 4) << exported;
    // Once the wrapper has returned, no process naming the test's folder is left, so the service
    // has stopped too.
    EXPECT_TRUE(processesMentioning(folder.path().string()).empty());

    // The wrapper hands back the command's own exit status.
    EXPECT_EQ(run(prefix + "bash -c 'exit 3'"), 3) << "the command's status";
    EXPECT_TRUE(processesMentioning(folder.path().string()).empty());
    // A wrapper run with nothing after "--" must fail.
    EXPECT_NE(run(prefix), 0) << "no command";
}

TEST_F(SampleServiceProgram, StoppingTheRunWrapperStopsTheCommandAndTheService) {
    std::string script = testsupport::sourcePath("scripts/with_sample_service");
    std::string database = path("state.sqlite"), log = path("requests.log"), started = path("started");
    // The command marks that it runs (the service is up by then) and waits for ever.
    std::string command = "touch " + started + " && exec tail -f " + started;
    const char* arguments[] = {"bash", script.c_str(), LZ_SAMPLE_SERVICE_PROGRAM, database.c_str(), log.c_str(), "--",
                               "bash", "-c",           command.c_str(),           nullptr};
    pid_t wrapper = 0;
    // posix_spawnp finds bash on the PATH; with no file actions the wrapper shares the test's
    // output.
    ASSERT_EQ(posix_spawnp(&wrapper, "bash", nullptr, nullptr, const_cast<char**>(arguments), environ), 0);
    // The bound is for a fault only: a loaded machine takes seconds to start the service.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every 20 milliseconds until the command's marker file appears or the minute runs out.
    while (!std::filesystem::exists(started) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(std::filesystem::exists(started));
    // A process caught between fork and exec can show no command line for a moment: look again.
    std::size_t running = 0;
    // The same deadline bounds the wait for all three processes to show in /proc.
    while ((running = processesMentioning(folder.path().string()).size()) < 3 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(running, 3u) << "the wrapper, the service and the command";

    // The signal goes only to the wrapper; it must pass the stop on to the command and the
    // service.
    ASSERT_EQ(kill(wrapper, SIGTERM), 0);
    int status = 0;
    // The wrapper waits for the service to stop; on a busy machine that can take seconds.
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // WNOHANG lets the loop poll the wrapper's exit without blocking past the deadline.
    while (waitpid(wrapper, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto left = processesMentioning(folder.path().string());
    EXPECT_TRUE(left.empty()) << "the wrapper waited for its command instead of stopping it";
    // Leftovers are killed so that they do not outlive the test, and the final waitpid then reaps
    // the wrapper.
    for (int pid : left) kill(pid, SIGKILL);
    waitpid(wrapper, &status, 0);
}
