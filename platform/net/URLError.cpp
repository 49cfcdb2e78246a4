/*
 * Builds error objects in the URL error domain, each with a localized description that is either
 * given or chosen from the code. When a URL is passed, the error also holds that URL and its
 * absolute string under the failing-URL keys.
 */
#include "platform/net/URLError.h"

namespace ns {
namespace {

// Codes without a case here get "unknown error", such as URLErrorZeroByteResource or any code
// outside the enumeration; the untrusted and unknown-root certificate codes share one text.
std::string descriptionFor(int code) {
    switch (code) {
        case URLErrorCancelled: return "cancelled";
        case URLErrorBadURL: return "bad URL";
        case URLErrorTimedOut: return "The request timed out.";
        case URLErrorUnsupportedURL: return "unsupported URL";
        case URLErrorCannotFindHost: return "A server with the specified hostname could not be found.";
        case URLErrorCannotConnectToHost: return "Could not connect to the server.";
        case URLErrorNetworkConnectionLost: return "The network connection was lost.";
        case URLErrorHTTPTooManyRedirects: return "too many HTTP redirects";
        case URLErrorNotConnectedToInternet: return "The Internet connection appears to be offline.";
        case URLErrorBadServerResponse: return "bad server response";
        case URLErrorCannotDecodeContentData: return "cannot decode content data";
        case URLErrorFileDoesNotExist: return "The requested URL was not found on this server.";
        case URLErrorFileIsDirectory: return "file is directory";
        case URLErrorNoPermissionsToReadFile: return "no permission to read file";
        case URLErrorDataLengthExceedsMaximum: return "resource exceeds maximum size";
        case URLErrorSecureConnectionFailed:
            return "An SSL error has occurred and a secure connection to the server cannot be made.";
        case URLErrorServerCertificateUntrusted:
        case URLErrorServerCertificateHasUnknownRoot: return "The certificate for this server is invalid.";
        case URLErrorServerCertificateHasBadDate: return "The certificate for this server has expired.";
        default: return "unknown error";
    }
}

}  // namespace

Ref<Error> makeURLError(int code, const Ref<URL>& failingURL) {
    // The description is worked out from the code, so makeURLError(URLErrorTimedOut, url) carries
    // "The request timed out."
    return makeURLError(code, failingURL, descriptionFor(code));
}

Ref<Error> makeURLError(int code, const Ref<URL>& failingURL, std::string description) {
    auto info = make<MutableDictionary>();
    info->setObject(str(std::move(description)), kLocalizedDescriptionKey);
    // A null URL leaves both failing-URL keys out, so the dictionary then holds the description
    // alone.
    if (failingURL) {
        info->setObject(failingURL, kURLErrorFailingURLErrorKey);
        info->setObject(str(failingURL->absoluteString()), kURLErrorFailingURLStringErrorKey);
    }
    return Error::make(kURLErrorDomain, code, info);
}

}  // namespace ns
