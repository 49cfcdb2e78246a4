#pragma once

// One request of the account screens and the launch to the exam service: a fresh client on the
// exam service root carrying the token and the version header only when asked, kept until its
// reply; the reply comes back on the main queue, and only while its owner lives.

#include <functional>
#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"

// How an account reply reads: a transport or client error, or a reply that is not a dictionary
// (which reads as the parse error); a reply carrying "error"."message" (an empty text included),
// which is a failure; or the data.
struct KQAccountReply {
    ns::Ref<ns::Error> error;
    std::optional<std::string> message;
    // The reply; never nil without an error.
    ns::Ref<ns::Dictionary> data;

    bool failed() const { return error || message; }
};

enum class KQAccountRequestMethod { Get, Post };

struct KQAccountRequestOptions {
    KQAccountRequestMethod method = KQAccountRequestMethod::Post;
    // Adds "CLIENT-VERSION" with the bundle version.
    bool sendsVersion = false;
    // Adds "HTTP-AUTHORIZATION" with the token.
    std::optional<std::string> authorizationToken;
};

using KQAccountReplyBlock = std::function<void(const KQAccountReply& reply)>;

void sendAccountRequest(ns::Object& owner, const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                        KQAccountRequestOptions options, KQAccountReplyBlock completion);

// A value that may name an account: a non-empty text, or a number as text. Arrays, objects, nulls
// and empty texts name none.
std::optional<std::string> accountIDFromValue(const ns::Id& value);

// The account a login, registration or sign-in reply makes: `base`, then the reply's members
// over it, except a "phone" that names no account. Nil when the reply carries no non-empty
// "access_token": such a reply signs nobody in.
ns::Ref<ns::MutableDictionary> accountDictFromReply(const ns::Ref<ns::Dictionary>& data,
                                                    const ns::Ref<ns::Dictionary>& base);

// The main bundle's "CFBundleVersion" (from the info dictionary when the first look-up finds
// nothing); none when neither has one.
std::optional<std::string> bundleVersion();
