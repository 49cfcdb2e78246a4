/*
 * Runs a loopback HTTP server whose acceptor thread starts one thread per connection, each reading
 * one request head, asking the script for an answer and writing it out. `mutex_` guards the client
 * list and thread list shared with the destructor. The destructor raises `stopping_` and shuts
 * every socket down, so blocked accepts, reads and body loops return before the threads are
 * joined.
 */
#include "tests/support/ScriptedHTTPServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace testsupport {

namespace {

bool sendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a departed client into an error rather than a SIGPIPE.
        const ssize_t written = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Hex length and CRLF of a chunk: 26 bytes give "1a\r\n".
std::string chunkSize(std::size_t size) {
    char text[32];
    std::snprintf(text, sizeof text, "%zx\r\n", size);
    return text;
}

}  // namespace

ScriptedHTTPServer::ScriptedHTTPServer(Script script) : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the kernel picks a free one, which getsockname then reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("scripted server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] {
        for (;;) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) return;
            // Taken before checking `stopping_`, so no client is added after the destructor has
            // shut the others down.
            std::lock_guard lock(mutex_);
            if (stopping_) {
                ::close(client);
                return;
            }
            clients_.push_back(client);
            connections_.emplace_back([this, client] { serve(client); });
        }
    });
}

ScriptedHTTPServer::~ScriptedHTTPServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Wakes the acceptor and every writer: a body without end stops only here.
        ::shutdown(listener_, SHUT_RDWR);
        for (int client : clients_) ::shutdown(client, SHUT_RDWR);
    }
    acceptor_.join();
    for (auto& connection : connections_) connection.join();
    // Descriptors are closed only after every thread is joined, so no number is reused while a
    // thread still uses it.
    for (int client : clients_) ::close(client);
    ::close(listener_);
}

std::string ScriptedHTTPServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void ScriptedHTTPServer::serve(int client) {
    answer(client);
    // One request a connection: the client asks again on a new one.
    ::shutdown(client, SHUT_RDWR);
}

void ScriptedHTTPServer::answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t received = ::recv(client, buffer, sizeof buffer, 0);
        if (received <= 0) return;
        request.append(buffer, static_cast<std::size_t>(received));
    }
    // The script gets the head up to the last header's CRLF, without the blank line; bytes after
    // it are ignored.
    Answer reply = script_(request.substr(0, request.find("\r\n\r\n") + 2));
    if (!sendAll(client, reply.head + "\r\n")) return;
    std::string piece;
    while (!stopping_ && reply.body) {
        piece.clear();
        const bool more = reply.body(piece);
        if (!piece.empty()) {
            const bool written =
                reply.chunked ? sendAll(client, chunkSize(piece.size()) + piece + "\r\n") : sendAll(client, piece);
            if (!written) return;
        }
        if (!more) break;
    }
    // Not reached when a write failed, so a broken chunked body gets no terminating chunk.
    if (reply.chunked) sendAll(client, "0\r\n\r\n");
}

}  // namespace testsupport
