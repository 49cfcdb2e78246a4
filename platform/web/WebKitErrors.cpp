/*
 * Turns a GLib error from a WebKit load failure into a URL-domain error, first by the error's
 * domain and then by its code. It also picks out the policy interruption that the platform does
 * not report as a failure.
 */
#include "platform/web/WebKitErrors.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include "platform/net/URLError.h"

namespace web {

namespace {

// Within the network, policy and IO domains, any code not listed gives URLErrorUnknown, as does
// any other domain. For example, a G_IO_ERROR with G_IO_ERROR_HOST_NOT_FOUND gives
// URLErrorCannotFindHost.
int urlErrorCode(const GError& failure) {
    if (failure.domain == WEBKIT_NETWORK_ERROR) {
        switch (failure.code) {
            case WEBKIT_NETWORK_ERROR_CANCELLED: return ns::URLErrorCancelled;
            case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL: return ns::URLErrorUnsupportedURL;
            case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST: return ns::URLErrorFileDoesNotExist;
            default: return ns::URLErrorUnknown;
        }
    }
    // A URI the view cannot show maps like an unknown protocol, to an unsupported URL.
    if (failure.domain == WEBKIT_POLICY_ERROR) {
        if (failure.code == WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI) return ns::URLErrorUnsupportedURL;
        if (failure.code == WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT) return ns::URLErrorCannotConnectToHost;
        return ns::URLErrorUnknown;
    }
    if (failure.domain == G_IO_ERROR) {
        switch (failure.code) {
            case G_IO_ERROR_CONNECTION_REFUSED:
            case G_IO_ERROR_HOST_UNREACHABLE: return ns::URLErrorCannotConnectToHost;
            case G_IO_ERROR_NETWORK_UNREACHABLE: return ns::URLErrorNotConnectedToInternet;
            case G_IO_ERROR_TIMED_OUT: return ns::URLErrorTimedOut;
            case G_IO_ERROR_CANCELLED: return ns::URLErrorCancelled;
            case G_IO_ERROR_BROKEN_PIPE: return ns::URLErrorNetworkConnectionLost;
            case G_IO_ERROR_HOST_NOT_FOUND: return ns::URLErrorCannotFindHost;
            default: return ns::URLErrorUnknown;
        }
    }
    // Resolver and TLS errors map by domain alone, whatever their code.
    if (failure.domain == G_RESOLVER_ERROR) return ns::URLErrorCannotFindHost;
    if (failure.domain == G_TLS_ERROR) return ns::URLErrorSecureConnectionFailed;
    return ns::URLErrorUnknown;
}

}  // namespace

ns::Ref<ns::Error> urlErrorForLoadFailure(const GError& failure, const ns::Ref<ns::URL>& failingURL) {
    return ns::makeURLError(urlErrorCode(failure), failingURL);
}

// Only an interruption by a policy change matches; other policy errors still count as failures.
bool isPolicyInterruption(const GError& failure) {
    return failure.domain == WEBKIT_POLICY_ERROR &&
           failure.code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE;
}

}  // namespace web
