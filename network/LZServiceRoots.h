#pragma once

// The roots of the services the application talks to. They are configuration, not code: the
// bundle resource "ServiceRoots.json" names them, and an environment variable
// LZ_SERVICE_ROOT_<name> (e.g. LZ_SERVICE_ROOT_KVNService) replaces one, so that tests and the
// local sample services point them at loopback.

#include <string>
#include <string_view>

namespace LZServiceRoots {

inline constexpr const char* KVNService = "KVNService";
inline constexpr const char* KQCourierService = "KQCourierService";
inline constexpr const char* QadixShopService = "QadixShopService";
inline constexpr const char* CaptchaService = "CaptchaService";
inline constexpr const char* V3ADService = "V3ADService";
inline constexpr const char* UploadService = "UploadService";
inline constexpr const char* OriginAPIHost = "OriginAPIHost";
inline constexpr const char* TestServer212 = "TestServer212";
inline constexpr const char* TestServer80 = "TestServer80";
inline constexpr const char* ProductionHost = "ProductionHost";
// The microblog service's short-link prefix (an http URL of its link shortener, with a "/").
inline constexpr const char* MicroblogShortLink = "MicroblogShortLink";

// The configured root ("" when none is configured).
std::string root(std::string_view name);
// Whether an https request to a URL under this root may be sent again over http after a transport
// failure: only when the root's configuration says so (LZ_SERVICE_ROOT_<name>_ALLOWS_HTTP_FALLBACK=1
// overrides). Off by default.
bool allowsHTTPFallback(std::string_view url);
// Whether the host (any case) is the host of one of the configured service roots.
bool isServiceHost(std::string_view host);

}  // namespace LZServiceRoots

// The exam service root.
std::string kKVNServiceBaseURL();
// The courier service root (the default base URL of the application clients).
std::string kKQCourierServiceBaseURL();
// The legacy shop service root.
std::string kQadixShopServiceBaseURL();
// The captcha host.
std::string kLZCaptchaServiceBaseURL();
