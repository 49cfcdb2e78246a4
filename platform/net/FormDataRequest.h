#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/ns/Error.h"

namespace net {

// A form POST: name/value pairs sent as an "application/x-www-form-urlencoded" body, with its
// own request headers, run synchronously or on a background queue with a completion on the main
// queue. Subclasses hook `buildPostBody` to add to the request once the body is known.
class FormDataRequest : public ns::Object {
    NS_OBJECT(FormDataRequest, ns::Object)
public:
    using PostValues = std::vector<std::pair<std::string, std::string>>;
    using CompletionBlock = std::function<void(const ns::Ref<FormDataRequest>& request)>;

    explicit FormDataRequest(ns::Ref<ns::URL> url);

    const ns::Ref<ns::URL>& URL() const { return url_; }
    const std::string& requestMethod() const { return method_; }
    void setRequestMethod(std::string method) { method_ = std::move(method); }

    void addPostValue(std::string value, std::string key);
    // Replaces every earlier value of the key.
    void setPostValue(std::string value, const std::string& key);
    const PostValues& postData() const { return postData_; }

    // Replaces any earlier value of the header.
    void addRequestHeader(std::string_view header, std::string value);
    std::optional<std::string> requestHeader(std::string_view header) const;

    // Encodes the values into the body; runs once before the request is sent.
    virtual void buildPostBody();
    const ns::Ref<ns::Data>& postBody() const { return postBody_; }

    // Sends and waits; the reply (or the transport error) is kept.
    void startSynchronous();
    // Sends on a background queue; the block runs on the main queue once the reply is kept.
    void startAsynchronous(CompletionBlock completion);

    int responseStatusCode() const;
    std::optional<std::string> responseString() const;
    ns::Ref<ns::Error> error() const;

private:
    const ns::Ref<ns::URL> url_;
    std::string method_ = "POST";
    PostValues postData_;
    ns::Ref<ns::MutableURLRequest> request_;
    ns::Ref<ns::Data> postBody_;
    mutable std::mutex mutex_;
    ns::Ref<ns::URLResponse> response_;
    ns::Ref<ns::Data> responseData_;
    ns::Ref<ns::Error> error_;
};

}  // namespace net
