// A Set-Cookie line from the server of the URL on its first line either is refused or gives a
// cookie that applies to that very URL's host, never to a whole public suffix, and from an IP
// address only to that address.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/HTTPCookieStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const auto newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    auto url = ns::URL::withString(input.substr(0, newline));
    if (!url) return 0;
    auto cookie = ns::HTTPCookie::fromSetCookie(input.substr(newline + 1), *url);
    if (!cookie) return 0;
    if (cookie->name().empty() || !cookie->domainMatches(url->host())) __builtin_trap();
    for (const char* suffix : {".com", ".uk", ".co.uk", ".github.io"}) {
        if (cookie->domain() == suffix) __builtin_trap();
    }
    const std::string host = url->host();
    const bool isAddress =
        host.find(':') != std::string::npos || host.find_first_not_of("0123456789.") == std::string::npos;
    if (isAddress && cookie->domain().front() == '.') __builtin_trap();
    (void)cookie->description();
    return 0;
}
