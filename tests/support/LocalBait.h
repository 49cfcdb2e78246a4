#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/platform/ns/TemporaryFolder.h"
#include "tests/support/UDPPort.h"

namespace testsupport {

// What an address of a hostile reply may name on this machine, each able to tell afterwards
// whether this process reached it: a file, watched for any opening (one opened and closed again
// is seen too); a pipe holding bytes, whose descriptor a "fd://" address names; a UDP port
// nothing is bound to; and a loopback TCP port that listens, for a streaming server's address
// ("rtsp://"), and keeps any connection made to it until asked.
class LocalBait {
public:
    LocalBait() {
        file_ = folder_.path() + "/movie.ogv";
        std::ofstream(file_) << "OggS";
        watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        port_ = freeUDPPort();
        if (!listenOnLoopback() || watch_ < 0 || ::inotify_add_watch(watch_, file_.c_str(), IN_OPEN) < 0 ||
            ::pipe2(pipe_, O_CLOEXEC) != 0 || ::write(pipe_[1], kPipeBytes, sizeof kPipeBytes) != sizeof kPipeBytes ||
            port_ == 0) {
            throw std::runtime_error("no bait can be laid");
        }
    }
    ~LocalBait() {
        ::close(watch_);
        ::close(listener_);
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    LocalBait(const LocalBait&) = delete;
    LocalBait& operator=(const LocalBait&) = delete;

    std::string fileAddress() const { return "file://" + file_; }
    std::string udpAddress() const { return "udp://0.0.0.0:" + std::to_string(port_); }
    std::string fdAddress() const { return "fd://" + std::to_string(pipe_[0]); }
    std::string rtspAddress() const { return "rtsp://127.0.0.1:" + std::to_string(tcpPort_) + "/movie"; }

    bool fileOpened() const {
        char events[4096];
        return ::read(watch_, events, sizeof events) > 0;
    }
    bool pipeRead() const {
        int waiting = 0;
        return ::ioctl(pipe_[0], FIONREAD, &waiting) != 0 || waiting != sizeof kPipeBytes;
    }
    bool portBound() const { return !bindsUDPPort(port_); }
    // A connection closed again is still waiting to be taken.
    bool connectedTo() const {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return false;
        ::close(connection);
        return true;
    }

private:
    bool listenOnLoopback() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return false;
        }
        tcpPort_ = ntohs(address.sin_port);
        return true;
    }

    static constexpr char kPipeBytes[] = "what a reader would take";

    TemporaryFolder folder_;
    std::string file_;
    int watch_ = -1;
    int pipe_[2] = {-1, -1};
    int port_ = 0;
    int listener_ = -1;
    int tcpPort_ = 0;
};

}  // namespace testsupport
