#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

// A bare HTTP/1.1 server on 127.0.0.1 and a free port, for what the test server's library cannot
// send: a status line with a reason phrase of the test's own, and a body without end. Each
// connection reads one request and gets the answer the script gives for it: its head as written,
// then its body, piece after piece, until the body says it is done or the client goes away; then
// the connection is closed.
class ScriptedHTTPServer {
public:
    struct Answer {
        // The status line and the header lines, each ending in "\r\n"; the blank line follows.
        std::string head;
        // Fills the next piece of the body; false once there is no more.
        std::function<bool(std::string& piece)> body;
        // Each piece goes out as a chunk (the head says "Transfer-Encoding: chunked").
        bool chunked = false;
    };
    // Given the request's head as received.
    using Script = std::function<Answer(const std::string& request)>;

    explicit ScriptedHTTPServer(Script script);
    ~ScriptedHTTPServer();
    ScriptedHTTPServer(const ScriptedHTTPServer&) = delete;
    ScriptedHTTPServer& operator=(const ScriptedHTTPServer&) = delete;

    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(std::string_view path) const;

private:
    void serve(int client);
    void answer(int client);

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<int> clients_;
    std::vector<std::thread> connections_;
};

}  // namespace testsupport
