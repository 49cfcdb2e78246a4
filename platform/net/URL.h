#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ns/Object.h"

namespace ns {

// A parsed URL. Parsing is strict, as the platform's: a text with blanks, non-ASCII characters,
// characters that a URL cannot hold or a "%" not followed by two hexadecimal digits gives no URL.
// The text is kept as given, so `absoluteString` of an absolute URL is the input unchanged.
class URL : public Object {
    NS_OBJECT_NAMED(URL, "NSURL", Object)
public:
    // A URL from its text, or empty when the text is not a valid URL.
    static Ref<URL> withString(std::string_view text);
    // The text resolved against a base URL (RFC 3986): a relative path joins the base's
    // directory, a path starting with "/" replaces the base's path, a text with a scheme stands
    // alone. An empty base behaves as `withString`.
    static Ref<URL> withString(std::string_view text, const Ref<URL>& base);
    // A "file://" URL for an absolute file-system path.
    static Ref<URL> fileURLWithPath(std::string_view path);

    URL(const URL&) = delete;

    const std::string& absoluteString() const { return absolute_; }
    // The text the URL was made from (relative to `baseURL` when there is one).
    const std::string& relativeString() const { return relative_; }
    const Ref<URL>& baseURL() const { return base_; }
    Ref<URL> absoluteURL() const;

    // Components of the absolute URL. Scheme, query and fragment are as written; host and path
    // are percent-decoded.
    const std::string& scheme() const { return parts_.scheme; }
    std::string host() const;
    std::optional<int> port() const { return parts_.port; }
    // The decoded path, without a trailing "/" (except for the root path "/").
    std::string path() const;
    // The path as written, escapes kept.
    const std::string& percentEncodedPath() const { return parts_.path; }
    // "/" first for an absolute path, then every non-empty decoded segment.
    std::vector<std::string> pathComponents() const;
    std::string lastPathComponent() const;
    const std::optional<std::string>& query() const { return parts_.query; }
    const std::optional<std::string>& fragment() const { return parts_.fragment; }
    // Everything after "scheme:" (the whole text for a URL without scheme).
    std::string resourceSpecifier() const;
    bool isFileURL() const;
    // http or https, in any case: a URL that reaches the network.
    bool isHTTPURL() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return std::hash<std::string>{}(absolute_); }
    std::string description() const override;

    struct Parts {
        std::string scheme;
        bool hasAuthority = false;
        std::string authority;  // as written: [userinfo@]host[:port]
        std::string host;       // as written, without IPv6 brackets
        std::optional<int> port;
        std::string path;
        std::optional<std::string> query;
        std::optional<std::string> fragment;
    };
    // For make(); use the factories.
    URL(std::string absolute, std::string relative, Ref<URL> base, Parts parts)
        : absolute_(std::move(absolute)),
          relative_(std::move(relative)),
          base_(std::move(base)),
          parts_(std::move(parts)) {}

private:
    std::string absolute_;
    std::string relative_;
    Ref<URL> base_;
    Parts parts_;
};

}  // namespace ns
