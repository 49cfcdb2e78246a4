/*
 * Keeps recent requests in a bounded queue behind one mutex, passes each to an optional sink as it
 * arrives, and lets tests wait on a count of arrivals through a condition variable. maskedLogLine
 * turns one request into a JSON line with secret values masked. Masked values are members with any
 * of the listed names anywhere in a JSON body, the same names in the query, and an
 * HTTP-AUTHORIZATION header. A body that is not JSON, or nests too deeply, is logged unchanged
 * unless it contains one of the names, in which case it is replaced whole.
 */
#include "tools/sample_service/RequestLog.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "tools/sample_service/Json.h"
#include "tools/sample_service/QueryPairs.h"

namespace sampleservice {
namespace {

constexpr std::string_view kMask = "***";
// Names are matched exactly, case included, against JSON keys and query names as written.
constexpr std::array<std::string_view, 8> kSecretMembers = {"password", "old_pwd",      "new_pwd",    "img_str",
                                                            "token",    "access_token", "oauthToken", "verify_code"};

bool isSecretMember(std::string_view name) {
    return std::find(kSecretMembers.begin(), kSecretMembers.end(), name) != kSecretMembers.end();
}

void maskMembers(Json& value) {
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            if (isSecretMember(key)) {
                // A secret member's whole value is replaced, even an object or array, and is not
                // descended into.
                member = kMask;
            } else {
                maskMembers(member);
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) maskMembers(element);
    }
}

// The query is logged as it came, empty pieces and a trailing "&" included; only the values of
// secret fields change.
std::string maskedQuery(std::string_view query) {
    // For example, "a=1&token=x&&" yields "a=1&token=***&&": the two empty pieces are copied back
    // with their "&". A piece with no "=" is copied unchanged.
    std::string out;
    for (std::size_t start = 0;;) {
        const auto end = query.find('&', start);
        const auto piece = query.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const auto equals = piece.find('=');
        if (equals != std::string_view::npos && isSecretMember(piece.substr(0, equals))) {
            out.append(piece.substr(0, equals + 1)).append(kMask);
        } else {
            out.append(piece);
        }
        if (end == std::string_view::npos) return out;
        out += '&';
        start = end + 1;
    }
}

// Masking and writing a JSON value both recurse into it, so a body nested deeper than a reply
// ever is (a hundred thousand "[" in a row) is not read as JSON at all.
constexpr int kMaximumJsonDepth = 512;

// Depth counts brackets outside strings only. A backslash skips the next character, so an escaped
// quote does not end the string. The scan stops as soon as the limit is passed, before any full
// parse.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

Json maskedBody(const std::string& body) {
    // An empty body is returned directly as an empty JSON string.
    if (body.empty()) return body;
    Json parsed =
        nestsDeeperThan(body, kMaximumJsonDepth) ? Json(Json::value_t::discarded) : Json::parse(body, nullptr, false);
    if (!parsed.is_discarded()) {
        maskMembers(parsed);
        // The masked JSON is dumped back to text, so the line's "body" member is a string holding
        // compact JSON, not a nested object.
        return parsed.dump();
    }
    // A body that is not JSON could still hold a secret under one of the names; it is left out.
    bool mentionsSecret = std::any_of(kSecretMembers.begin(), kSecretMembers.end(),
                                      [&](std::string_view name) { return body.find(name) != std::string::npos; });
    return mentionsSecret ? std::string(kMask) : body;
}

}  // namespace

void RequestLog::setSink(Sink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void RequestLog::append(LoggedRequest request) {
    {
        std::lock_guard lock(mutex_);
        // The sink runs under the lock, so sink calls are serialised in append order; a sink that
        // calls back into this log would block on the non-recursive mutex.
        if (sink_) sink_(request);
        bodyBytes_ += request.body.size();
        entries_.push_back(std::move(request));
        ++appendedCount_;
        // For example, the 4097th entry pushes out the oldest. The `size() > 1` test keeps the
        // newest entry even when its body alone is over the byte limit, after dropping every older
        // one.
        while (entries_.size() > kMaximumEntries || (bodyBytes_ > kMaximumBodyBytes && entries_.size() > 1)) {
            bodyBytes_ -= entries_.front().body.size();
            entries_.pop_front();
        }
    }
    // Waiters are woken only after the lock is released, so they can take it at once.
    appended_.notify_all();
}

std::vector<LoggedRequest> RequestLog::entries() const {
    std::lock_guard lock(mutex_);
    // A copy is returned, so callers read the entries without holding the lock.
    return {entries_.begin(), entries_.end()};
}

std::size_t RequestLog::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::size_t RequestLog::bodyBytes() const {
    std::lock_guard lock(mutex_);
    return bodyBytes_;
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    bodyBytes_ = 0;
    // appendedCount_ counts appends, not entries still kept, so waitFor still sees requests that
    // trimming has already dropped; clear resets it.
    appendedCount_ = 0;
}

bool RequestLog::waitFor(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups; the call returns false if the timeout passes
    // before `count` is reached.
    return appended_.wait_for(lock, timeout, [&] { return appendedCount_ >= count; });
}

std::string maskedLogLine(const LoggedRequest& request) {
    Json headers = Json::array();
    for (const auto& [name, value] : request.headers) {
        // Each header becomes a [name, value] pair, which keeps order and duplicates. The name is
        // matched without regard to case, and only the value is masked.
        headers.push_back({name, equalsIgnoringCase(name, "HTTP-AUTHORIZATION") ? std::string(kMask) : value});
    }
    Json line = {{"method", request.method},
                 {"path", request.path},
                 {"query", maskedQuery(request.query)},
                 {"headers", headers},
                 {"body", maskedBody(request.body)},
                 {"route", request.route},
                 {"status", request.status}};
    // An indent of -1 gives a single line. Invalid UTF-8 in any text is replaced with U+FFFD
    // instead of throwing, and non-ASCII text is written as is.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace sampleservice
