#include "platform/ns/SecretServiceStore.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ns/Keychain.h"
#include "platform/ns/KeychainErrors.h"
#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"
#include "platform/ns/SecretFile.h"
#include "tests/platform/ns/TemporaryFolder.h"
#include "tests/support/TreePaths.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Runs the program with the arguments and this process's environment, where each of the variables
// ("NAME=value") replaces its namesake and a bare "NAME" removes it; answers its pid (0 when it
// could not start). Its standard input is `input` when given.
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& variables, int input = -1) {
    auto nameOf = [](const std::string& variable) { return variable.substr(0, variable.find('=')); };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string name = nameOf(*entry);
        if (std::none_of(variables.begin(), variables.end(),
                         [&](const std::string& variable) { return nameOf(variable) == name; })) {
            environment.emplace_back(*entry);
        }
    }
    std::copy_if(variables.begin(), variables.end(), std::back_inserter(environment),
                 [](const std::string& variable) { return variable.find('=') != std::string::npos; });
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (auto& argument : args) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether a process of the session bus owns the Secret Service's name (asked without starting
// one: the bus would otherwise start a keyring daemon of its own).
bool secretServiceOwned() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    GVariant* reply =
        g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"),
                                    G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return owned;
}

std::string output(const std::string& commandLine) {
    std::string text;
    if (FILE* pipe = ::popen(commandLine.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        ::pclose(pipe);
    }
    return text;
}

// Every file under the folder whose bytes hold the text.
std::vector<std::string> filesHolding(const std::string& folder, const std::string& text) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), {});
        if (bytes.find(text) != std::string::npos) found.push_back(entry.path());
    }
    return found;
}

constexpr const char* kToken = "token-only-the-keyring-may-hold";

// Locks the keyring daemon's login collection, as a session does when it locks the screen.
bool lockLoginKeyring() {
    return output(
               "gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets "
               "--method org.freedesktop.Secret.Service.Lock \"['/org/freedesktop/secrets/collection/login']\"")
               .find("collection/login") != std::string::npos;
}

// The state letter of the process ('T' when stopped by a signal), '?' when it is gone.
char processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto command = text.rfind(')');
    return command != std::string::npos && command + 2 < text.size() ? text[command + 2] : '?';
}

// A keyring daemon on the session bus of the test, stopped by its process id whatever the test's
// outcome. With a password its login collection is made (or opened, when an earlier daemon of the
// test made it) and unlocked from the start, so that no prompt is needed; without one there is no
// collection at all.
class KeyringDaemon {
public:
    explicit KeyringDaemon(std::optional<std::string> unlockPassword) {
        int input[2];
        if (::pipe2(input, O_CLOEXEC) != 0) return;
        std::vector<std::string> command = {"gnome-keyring-daemon", "--foreground", "--components=secrets"};
        if (unlockPassword) command.emplace_back("--unlock");
        pid_ = spawn(command, {}, input[0]);
        ::close(input[0]);
        if (unlockPassword) {
            const bool written = ::write(input[1], unlockPassword->data(), unlockPassword->size()) ==
                                 static_cast<ssize_t>(unlockPassword->size());
            if (!written) ADD_FAILURE() << "the keyring's password was not handed over";
        }
        ::close(input[1]);
        waitUntil([] { return secretServiceOwned(); });
    }
    // Gone from the bus once this returns, so that another daemon can take its name.
    ~KeyringDaemon() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::kill(pid_, SIGCONT);
        waitFor(pid_);
        waitUntil([] { return !secretServiceOwned(); });
    }
    KeyringDaemon(const KeyringDaemon&) = delete;
    KeyringDaemon& operator=(const KeyringDaemon&) = delete;

    bool started() const { return pid_ > 0; }

    // Stops the daemon where it stands: what is sent to it waits unanswered until resume().
    bool stall() {
        ::kill(pid_, SIGSTOP);
        return waitUntil([this] { return processState(pid_) == 'T'; });
    }
    bool resume() {
        ::kill(pid_, SIGCONT);
        return waitUntil([this] { return processState(pid_) != 'T'; });
    }

private:
    // A limit only a broken daemon reaches.
    template <class Condition>
    static bool waitUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    pid_t pid_ = 0;
};

// Runs this program's test of the filter on a session bus of its own, with a home of its own and
// the variables; on a private display too when asked (DISPLAY emptied, so that with_display
// starts one). Answers the run's exit status.
int runOnPrivateSessionBus(const std::string& test, const std::vector<std::string>& variables, bool display) {
    TemporaryFolder home;
    const std::string runtime = home / "run";
    if (::mkdir(runtime.c_str(), 0700) != 0) return -1;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> command = {"dbus-run-session", "--", self, "--gtest_filter=" + test};
    std::vector<std::string> environment = {"HOME=" + home.path(), "XDG_DATA_HOME=" + (home / "data"),
                                            "XDG_CONFIG_HOME=" + (home / "config"), "XDG_RUNTIME_DIR=" + runtime};
    if (display) {
        command.insert(command.begin(), {"bash", testsupport::sourcePath("scripts/with_display"), "--"});
        environment.emplace_back("DISPLAY=");
    }
    environment.insert(environment.end(), variables.begin(), variables.end());
    const pid_t session = spawn(command, environment);
    return session > 0 ? waitFor(session) : -1;
}

// The first of the programs that is not installed, if any.
std::optional<std::string> missingProgram(std::initializer_list<const char*> programs) {
    for (const char* program : programs) {
        if (std::system((std::string("command -v ") + program + " >/dev/null").c_str()) != 0) return program;
    }
    return std::nullopt;
}

// The passwords go to a real keyring daemon of a session bus of the test's own: run on one by
// SecretServiceStoreTest.TheTokenIsKeptInTheSessionsKeyringAndInNoFile.
TEST(SecretServiceStoreTest, OnAPrivateSessionBus) {
    if (!std::getenv("LZ_PRIVATE_KEYRING_HOME")) GTEST_SKIP() << "run on a private session bus by the test below";
    const KeyringDaemon daemon("test keyring password");
    ASSERT_TRUE(daemon.started());

    TemporaryFolder applicationHome;
    ns::setApplicationHomeDirectory(applicationHome.path());
    EXPECT_TRUE(ns::Keychain::usesSecretService());
    ns::Ref<ns::Error> error;
    EXPECT_FALSE(ns::Keychain::password("KQAccountToken", "13800000001", &error));
    EXPECT_EQ(error ? error->code() : 0, ns::kKeychainItemNotFound);
    EXPECT_TRUE(ns::Keychain::addPassword("KQAccountToken", "13800000001", "first", &error));
    EXPECT_FALSE(ns::Keychain::addPassword("KQAccountToken", "13800000001", "again", &error));
    EXPECT_EQ(error ? error->code() : 0, ns::kKeychainDuplicateItem);
    EXPECT_TRUE(ns::Keychain::updatePassword("KQAccountToken", "13800000001", kToken, &error));
    EXPECT_FALSE(ns::Keychain::updatePassword("KQAccountToken", "13900000000", "x", &error));
    EXPECT_EQ(ns::Keychain::password("KQAccountToken", "13800000001"), kToken);

    // The keyring's own tool finds it there, and no file of the application holds it.
    EXPECT_EQ(output("secret-tool lookup service KQAccountToken account 13800000001"), kToken);
    EXPECT_TRUE(filesHolding(applicationHome.path(), kToken).empty());
    EXPECT_FALSE(std::filesystem::exists(ns::SecretFile::path()));

    EXPECT_TRUE(ns::Keychain::deletePassword("KQAccountToken", "13800000001"));
    EXPECT_EQ(output("secret-tool lookup service KQAccountToken account 13800000001"), "");
    EXPECT_FALSE(ns::Keychain::deletePassword("KQAccountToken", "13800000001", &error));
    EXPECT_EQ(error ? error->code() : 0, ns::kKeychainItemNotFound);

    // Copies an earlier version kept in the file, when it passed the keyring over, go with the
    // keyring's change of the item: a later run that passes the keyring over would read them.
    applicationHome.write("Library/Secrets/secrets.json",
                          R"({"KQAccountToken": {"13800000002": "earlier-token", "13800000003": "earlier-token"}})");
    EXPECT_TRUE(ns::Keychain::addPassword("KQAccountToken", "13800000002", "keyring-token"));
    EXPECT_EQ(ns::Keychain::password("KQAccountToken", "13800000002"), "keyring-token");
    EXPECT_TRUE(ns::Keychain::deletePassword("KQAccountToken", "13800000003"));
    EXPECT_TRUE(filesHolding(applicationHome.path(), "earlier-token").empty());
    ns::setApplicationHomeDirectory(std::nullopt);
}

TEST(SecretServiceStoreTest, TheTokenIsKeptInTheSessionsKeyringAndInNoFile) {
    if (std::getenv("LZ_PRIVATE_KEYRING_HOME")) GTEST_SKIP();
    if (auto missing = missingProgram({"dbus-run-session", "gnome-keyring-daemon", "secret-tool"}))
        GTEST_SKIP() << *missing << " is not installed (scripts/setup installs it)";
    EXPECT_EQ(
        runOnPrivateSessionBus("SecretServiceStoreTest.OnAPrivateSessionBus", {"LZ_PRIVATE_KEYRING_HOME=1"}, false), 0);
}

// A keyring that would ask the user: without a default collection (storing makes one, asking for
// its password), or with it locked after the first use (unlocking asks). On a display the prompt
// would wait for good; the store gives the keyring up and keeps the token in the owner-only file,
// saying why. Run on a private session bus and display by the test below.
TEST(SecretServiceStoreTest, AKeyringThatWouldAskOnAPrivateSessionBus) {
    const char* keyring = std::getenv("LZ_PROMPTING_KEYRING");
    if (!keyring) GTEST_SKIP() << "run on a private session bus by the test below";
    const bool locksLater = std::string(keyring) == "locked";
    const KeyringDaemon daemon(locksLater ? std::optional<std::string>("test keyring password") : std::nullopt);
    ASSERT_TRUE(daemon.started());

    TemporaryFolder applicationHome;
    ns::setApplicationHomeDirectory(applicationHome.path());
    ns::log::Capture log;
    EXPECT_EQ(ns::Keychain::usesSecretService(), locksLater);
    if (locksLater) {
        EXPECT_TRUE(ns::Keychain::addPassword("KQAccountToken", "13800000000", "first"));
        EXPECT_TRUE(lockLoginKeyring());
    } else {
        EXPECT_TRUE(log.contains("the Secret Service has no default keyring"))
            << testing::PrintToString(log.messages());
    }

    EXPECT_TRUE(ns::Keychain::addPassword("KQAccountToken", "13800000001", kToken));
    EXPECT_FALSE(ns::Keychain::usesSecretService());
    EXPECT_EQ(ns::Keychain::password("KQAccountToken", "13800000001"), kToken);
    EXPECT_EQ(filesHolding(applicationHome.path(), kToken), std::vector<std::string>{ns::SecretFile::path()});
    if (locksLater) {
        EXPECT_TRUE(log.contains("asking for a keyring's password")) << testing::PrintToString(log.messages());
    }
    ns::setApplicationHomeDirectory(std::nullopt);
}

TEST(SecretServiceStoreTest, AKeyringThatWouldAskIsNeverWaitedFor) {
    if (std::getenv("LZ_PROMPTING_KEYRING")) GTEST_SKIP();
    if (auto missing = missingProgram({"dbus-run-session", "gnome-keyring-daemon", "gdbus", "Xvfb"}))
        GTEST_SKIP() << *missing << " is not installed (scripts/setup installs it)";
    for (const char* keyring : {"none", "locked"}) {
        EXPECT_EQ(runOnPrivateSessionBus("SecretServiceStoreTest.AKeyringThatWouldAskOnAPrivateSessionBus",
                                         {std::string("LZ_PROMPTING_KEYRING=") + keyring}, true),
                  0)
            << keyring;
    }
}

constexpr const char* kTokenService = "KQAccountToken";
constexpr const char* kFirstAccount = "13800000001";
constexpr const char* kSecondAccount = "13800000002";

// Keeps the token as the account's token store does: over the item, else as a new one.
bool keepToken(const std::string& account, const std::string& token) {
    return ns::Keychain::updatePassword(kTokenService, account, token) ||
           ns::Keychain::addPassword(kTokenService, account, token);
}

std::string keyringToken(const std::string& account) {
    return output("secret-tool lookup service " + std::string(kTokenService) + " account " + account);
}

// Runs ALaunchOnTheSameSessionBus, a later launch of the application on the home, with the steps;
// answers its exit status.
int launch(const std::string& applicationHome, const std::string& steps) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const pid_t child = spawn({self, "--gtest_filter=SecretServiceStoreTest.ALaunchOnTheSameSessionBus"},
                              {"LZ_KEYRING_LAUNCH=" + steps, "LZ_KEYRING_LAUNCH_HOME=" + applicationHome});
    return child > 0 ? waitFor(child) : -1;
}

// A later launch of the application on the session bus and home of the test that started it,
// taking the steps of LZ_KEYRING_LAUNCH in order: "read <account> <token>" (a token of "-": none),
// "keep <account> <token>" or "delete <account>".
TEST(SecretServiceStoreTest, ALaunchOnTheSameSessionBus) {
    const char* steps = std::getenv("LZ_KEYRING_LAUNCH");
    if (!steps) GTEST_SKIP() << "started by the keyring tests";
    ns::setApplicationHomeDirectory(std::string(std::getenv("LZ_KEYRING_LAUNCH_HOME")));
    std::istringstream lines(steps);
    for (std::string line; std::getline(lines, line, ';');) {
        std::istringstream words(line);
        std::string step, account, token;
        words >> step >> account >> token;
        if (step == "read") {
            EXPECT_EQ(ns::Keychain::password(kTokenService, account).value_or("-"), token) << line;
        } else if (step == "keep") {
            EXPECT_TRUE(keepToken(account, token)) << line;
        } else if (step == "delete") {
            EXPECT_TRUE(ns::Keychain::deletePassword(kTokenService, account)) << line;
        } else {
            ADD_FAILURE() << "no such step: " << line;
        }
    }
    ns::setApplicationHomeDirectory(std::nullopt);
}

// No file of the application home holds any of the tokens.
void expectNoTokenInFiles(const TemporaryFolder& applicationHome, std::initializer_list<const char*> tokens) {
    for (const char* token : tokens) EXPECT_EQ(filesHolding(applicationHome.path(), token), std::vector<std::string>{});
}

// The keyring stalls under a change, which goes to the file; the keyring may carry the change out
// once it answers again, and then holds a copy changed after the file's older ones. The next
// launch, the keyring answering, reads the newest token and not that copy, and its delete clears
// both stores. Run on a private session bus by TheNewestTokenIsReadWhateverTheKeyringDid.
TEST(SecretServiceStoreTest, AStalledKeyringOnAPrivateSessionBus) {
    if (!std::getenv("LZ_STALLED_KEYRING")) GTEST_SKIP() << "run on a private session bus by the test below";
    KeyringDaemon daemon("test keyring password");
    ASSERT_TRUE(daemon.started());
    TemporaryFolder applicationHome;
    ns::setApplicationHomeDirectory(applicationHome.path());
    ASSERT_TRUE(ns::Keychain::usesSecretService());
    ASSERT_TRUE(keepToken(kFirstAccount, "first-token-A"));
    ASSERT_TRUE(keepToken(kSecondAccount, "second-token-A"));

    ASSERT_TRUE(daemon.stall());
    {
        ns::log::Capture log;
        EXPECT_TRUE(keepToken(kFirstAccount, "first-token-B"));
        EXPECT_FALSE(ns::Keychain::usesSecretService());
        EXPECT_TRUE(log.contains("The Secret Service is slow")) << testing::PrintToString(log.messages());
        EXPECT_FALSE(log.contains("asking")) << testing::PrintToString(log.messages());
    }
    ASSERT_TRUE(daemon.resume());
    // The keyring answers in the order it was asked: once it answers this, it has carried out or
    // dropped what the change had sent, and holds what a late reply leaves, whichever it did.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    ns::Ref<ns::Error> error;
    while (!ns::SecretServiceStore::updatePassword(kTokenService, kFirstAccount, "first-token-B", &error)) {
        ASSERT_EQ(error->code(), ns::kKeychainInteractionNotAllowed) << error->localizedDescription();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the keyring never answered again";
    }

    EXPECT_TRUE(keepToken(kFirstAccount, "first-token-C"));
    ns::Keychain::deletePassword(kTokenService, kSecondAccount);
    EXPECT_EQ(ns::Keychain::password(kTokenService, kFirstAccount), "first-token-C");

    EXPECT_EQ(launch(applicationHome.path(), "read 13800000001 first-token-C; read 13800000002 -"), 0);
    EXPECT_EQ(keyringToken(kFirstAccount), "first-token-C") << "the keyring takes the newer copy when it can";
    EXPECT_EQ(launch(applicationHome.path(), "delete 13800000001; read 13800000001 -"), 0);
    EXPECT_EQ(keyringToken(kFirstAccount), "");
    EXPECT_EQ(keyringToken(kSecondAccount), "");
    expectNoTokenInFiles(applicationHome, {"first-token", "second-token"});
    ns::setApplicationHomeDirectory(std::nullopt);
}

// The keyring is locked under changes (the screen locked), which go to the file; a later launch
// with the keyring unlocked (the next session) reads the newest tokens and not the keyring's older
// copies, and so does one after a launch that found the keyring locked from the start. Run on a
// private session bus and display by TheNewestTokenIsReadWhateverTheKeyringDid.
TEST(SecretServiceStoreTest, ALockedKeyringOnAPrivateSessionBus) {
    if (!std::getenv("LZ_LOCKED_KEYRING")) GTEST_SKIP() << "run on a private session bus by the test below";
    std::optional<KeyringDaemon> daemon;
    daemon.emplace("test keyring password");
    ASSERT_TRUE(daemon->started());
    TemporaryFolder applicationHome;
    ns::setApplicationHomeDirectory(applicationHome.path());
    ASSERT_TRUE(ns::Keychain::usesSecretService());
    ASSERT_TRUE(keepToken(kFirstAccount, "first-token-A"));
    ASSERT_TRUE(keepToken(kSecondAccount, "second-token-A"));

    ASSERT_TRUE(lockLoginKeyring());
    {
        ns::log::Capture log;
        EXPECT_TRUE(ns::Keychain::deletePassword(kTokenService, kSecondAccount));
        EXPECT_FALSE(ns::Keychain::usesSecretService());
        EXPECT_TRUE(keepToken(kFirstAccount, "first-token-B"));
        EXPECT_TRUE(log.contains("asking for a keyring's password")) << testing::PrintToString(log.messages());
        EXPECT_FALSE(log.contains("slow")) << testing::PrintToString(log.messages());
    }

    daemon.reset();
    daemon.emplace("test keyring password");
    EXPECT_EQ(launch(applicationHome.path(), "read 13800000001 first-token-B; read 13800000002 -"), 0);
    EXPECT_EQ(keyringToken(kFirstAccount), "first-token-B");
    EXPECT_EQ(keyringToken(kSecondAccount), "");

    ASSERT_TRUE(lockLoginKeyring());
    EXPECT_EQ(launch(applicationHome.path(), "keep 13800000001 first-token-C; read 13800000001 first-token-C"), 0);
    daemon.reset();
    daemon.emplace("test keyring password");
    EXPECT_EQ(launch(applicationHome.path(), "read 13800000001 first-token-C; delete 13800000001"), 0);
    EXPECT_EQ(keyringToken(kFirstAccount), "");
    expectNoTokenInFiles(applicationHome, {"first-token", "second-token"});
    ns::setApplicationHomeDirectory(std::nullopt);
}

TEST(SecretServiceStoreTest, TheNewestTokenIsReadWhateverTheKeyringDid) {
    if (std::getenv("LZ_STALLED_KEYRING") || std::getenv("LZ_LOCKED_KEYRING") || std::getenv("LZ_KEYRING_LAUNCH")) {
        GTEST_SKIP();
    }
    if (auto missing = missingProgram({"dbus-run-session", "gnome-keyring-daemon", "gdbus", "secret-tool", "Xvfb"}))
        GTEST_SKIP() << *missing << " is not installed (scripts/setup installs it)";
    EXPECT_EQ(runOnPrivateSessionBus("SecretServiceStoreTest.AStalledKeyringOnAPrivateSessionBus",
                                     {"LZ_STALLED_KEYRING=1"}, false),
              0);
    EXPECT_EQ(runOnPrivateSessionBus("SecretServiceStoreTest.ALockedKeyringOnAPrivateSessionBus",
                                     {"LZ_LOCKED_KEYRING=1"}, true),
              0);
}

constexpr const char* kDeviceIdService = "kKeyChainAuthService";
constexpr const char* kDeviceIdAccount = "kKeyChainUDID";

// The file keeps a token newer than the keyring's, and an older copy of the device id that an
// earlier version kept there. Handing the token over to the keyring stalls, and the keyring answers
// again: the token's mark names the token only, so the device id is still the keyring's. Run on a
// private session bus by ATokensMarkLeavesTheDeviceIdToTheKeyring.
TEST(SecretServiceStoreTest, AStalledHandoverOnAPrivateSessionBus) {
    if (!std::getenv("LZ_STALLED_HANDOVER")) GTEST_SKIP() << "run on a private session bus by the test below";
    KeyringDaemon daemon("test keyring password");
    ASSERT_TRUE(daemon.started());
    TemporaryFolder applicationHome;
    ns::setApplicationHomeDirectory(applicationHome.path());
    ASSERT_TRUE(ns::Keychain::usesSecretService());
    ASSERT_TRUE(ns::Keychain::addPassword(kDeviceIdService, kDeviceIdAccount, "device-id-of-the-keyring"));
    applicationHome.write("Library/Secrets/secrets.json", R"({
        "KQAccountToken": {"13800000001": "token-of-the-file"},
        "newer than the keyring: KQAccountToken": {"13800000001": "newer"},
        "kKeyChainAuthService": {"kKeyChainUDID": "device-id-of-the-file"}})");

    ASSERT_TRUE(daemon.stall());
    EXPECT_EQ(ns::Keychain::password(kTokenService, kFirstAccount), "token-of-the-file");
    ASSERT_TRUE(daemon.resume());
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    ns::Ref<ns::Error> error;
    while (!ns::SecretServiceStore::password(kDeviceIdService, kDeviceIdAccount, &error)) {
        ASSERT_EQ(error->code(), ns::kKeychainInteractionNotAllowed) << error->localizedDescription();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the keyring never answered again";
    }

    EXPECT_EQ(ns::Keychain::password(kDeviceIdService, kDeviceIdAccount), "device-id-of-the-keyring");
    EXPECT_TRUE(ns::Keychain::updatePassword(kDeviceIdService, kDeviceIdAccount, "device-id-of-the-keyring"));
    EXPECT_FALSE(ns::SecretFile::isNewerThanSecretService(kDeviceIdService, kDeviceIdAccount));
    EXPECT_EQ(ns::Keychain::password(kTokenService, kFirstAccount), "token-of-the-file")
        << "the token's newer copy stays in the file";
    ns::setApplicationHomeDirectory(std::nullopt);
}

TEST(SecretServiceStoreTest, ATokensMarkLeavesTheDeviceIdToTheKeyring) {
    if (std::getenv("LZ_STALLED_HANDOVER")) GTEST_SKIP();
    if (auto missing = missingProgram({"dbus-run-session", "gnome-keyring-daemon"}))
        GTEST_SKIP() << *missing << " is not installed (scripts/setup installs it)";
    EXPECT_EQ(runOnPrivateSessionBus("SecretServiceStoreTest.AStalledHandoverOnAPrivateSessionBus",
                                     {"LZ_STALLED_HANDOVER=1"}, false),
              0);
}

// Without a Secret Service on the session bus the items go to the owner-only file.
TEST(SecretServiceStoreTest, WithoutASessionBusTheFileKeepsThem) {
    if (!std::getenv("LZ_NO_SESSION_BUS")) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const pid_t child = spawn({self, "--gtest_filter=SecretServiceStoreTest.WithoutASessionBusTheFileKeepsThem"},
                                  {"LZ_NO_SESSION_BUS=1", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"});
        ASSERT_GT(child, 0);
        EXPECT_EQ(waitFor(child), 0);
        return;
    }
    TemporaryFolder applicationHome;
    ns::setApplicationHomeDirectory(applicationHome.path());
    EXPECT_FALSE(ns::Keychain::usesSecretService());
    ASSERT_TRUE(ns::Keychain::addPassword("KQAccountToken", "13800000001", kToken));
    EXPECT_EQ(filesHolding(applicationHome.path(), kToken), std::vector<std::string>{ns::SecretFile::path()});
    struct stat file {};
    ASSERT_EQ(::stat(ns::SecretFile::path().c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    ns::setApplicationHomeDirectory(std::nullopt);
}

// Without a session bus none is started to ask for the secrets, as GLib would where a display is
// set (dbus-launch): the stand-in first on the PATH marks that it was started.
TEST(SecretServiceStoreTest, WithoutASessionBusNoneIsStarted) {
    if (std::getenv("LZ_LAUNCH_MARK")) {
        std::string whyNot;
        EXPECT_FALSE(ns::SecretServiceStore::isAvailable(&whyNot));
        EXPECT_EQ(whyNot, "no session bus");
        return;
    }
    TemporaryFolder folder;
    const std::string launcher = folder.write("bin/dbus-launch", "#!/bin/sh\ntouch \"$LZ_LAUNCH_MARK\"\nexit 1\n");
    ASSERT_EQ(::chmod(launcher.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((folder / "run").c_str(), 0700), 0);
    const char* path = std::getenv("PATH");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const pid_t child =
        spawn({self, "--gtest_filter=SecretServiceStoreTest.WithoutASessionBusNoneIsStarted"},
              {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR=" + (folder / "run"), "DISPLAY=:0",
               "PATH=" + (folder / "bin") + ":" + (path ? path : ""), "LZ_LAUNCH_MARK=" + (folder / "launched")});
    ASSERT_GT(child, 0);
    EXPECT_EQ(waitFor(child), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "launched")) << "a session bus was started";
}

}  // namespace
