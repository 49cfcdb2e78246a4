/*
 * Checks that web::urlErrorForLoadFailure turns engine load failures from the GIO, resolver,
 * WebKit network and TLS domains into ns::kURLErrorDomain codes, and that
 * web::isPolicyInterruption is true for a policy-change interruption but false for each of those
 * failures.
 */
#include <gtest/gtest.h>

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include "platform/net/URLError.h"
#include "platform/web/WebKitErrors.h"

namespace {

// One table row: a GError domain and code, and the URL error code it must become.
struct Case {
    GQuark domain;
    int code;
    int expected;
};

TEST(WebKitErrors, LoadFailuresBecomeTheURLLoadingSystemsCodes) {
    const Case cases[] = {
        {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, ns::URLErrorCannotConnectToHost},
        {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, ns::URLErrorTimedOut},
        {G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, ns::URLErrorCannotFindHost},
        {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, ns::URLErrorCannotFindHost},
        {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, ns::URLErrorCancelled},
        {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, ns::URLErrorUnsupportedURL},
        {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, ns::URLErrorUnknown},
        {G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, ns::URLErrorSecureConnectionFailed},
    };
    // One URL serves every row; only the error's domain and code change between cases.
    auto url = ns::URL::withString("http://127.0.0.1:9/page");
    for (const auto& c : cases) {
        GError* failure = g_error_new_literal(c.domain, c.code, "failure");
        auto error = web::urlErrorForLoadFailure(*failure, url);
        // The quark's name and code go into each failure message so a failing row can be told
        // apart.
        EXPECT_EQ(error->domain(), ns::kURLErrorDomain) << g_quark_to_string(c.domain) << " " << c.code;
        EXPECT_EQ(error->code(), c.expected) << g_quark_to_string(c.domain) << " " << c.code;
        EXPECT_FALSE(web::isPolicyInterruption(*failure));
        // Freed on each pass, since g_error_new_literal allocates a new error for every row.
        g_error_free(failure);
    }
}

TEST(WebKitErrors, ARefusalByThePolicyAnswerIsNoFailure) {
    GError* failure =
        g_error_new_literal(WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, "x");
    EXPECT_TRUE(web::isPolicyInterruption(*failure));
    g_error_free(failure);
}

}  // namespace
