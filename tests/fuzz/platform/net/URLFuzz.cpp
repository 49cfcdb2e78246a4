// A URL text alone and resolved against a base (the input split at its first newline) either
// gives no URL or one whose absolute string reads back to the same host, port and path: the
// text a request is sent to and the host it is judged by must never differ.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/URL.h"

namespace {

void checkAgreement(const ns::Ref<ns::URL>& url) {
    if (!url) return;
    auto reread = ns::URL::withString(url->absoluteString());
    if (!reread) __builtin_trap();
    if (reread->host() != url->host() || reread->port() != url->port() || reread->path() != url->path() ||
        reread->scheme() != url->scheme()) {
        __builtin_trap();
    }
    if (url->port() && (*url->port() < 0 || *url->port() > 65535)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const auto newline = input.find('\n');
    const std::string_view first = input.substr(0, newline);
    checkAgreement(ns::URL::withString(first));
    if (newline == std::string_view::npos) return 0;
    auto base = ns::URL::withString(first);
    auto resolved = ns::URL::withString(input.substr(newline + 1), base);
    checkAgreement(resolved);
    if (resolved) {
        (void)resolved->pathComponents();
        (void)resolved->lastPathComponent();
        (void)resolved->resourceSpecifier();
    }
    return 0;
}
