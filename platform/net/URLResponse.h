#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HeaderFields.h"
#include "platform/net/URL.h"

namespace ns {

// What a load answered before its body: the URL, the MIME type, the announced length and the
// text encoding.
class URLResponse : public Object {
    NS_OBJECT_NAMED(URLResponse, "NSURLResponse", Object)
public:
    URLResponse(Ref<ns::URL> url, std::string mimeType, std::int64_t expectedContentLength,
                std::optional<std::string> textEncodingName);

    const Ref<ns::URL>& URL() const { return url_; }
    // Lower case, without parameters; "application/octet-stream" when nothing says otherwise.
    const std::string& MIMEType() const { return mimeType_; }
    // -1 when unknown.
    std::int64_t expectedContentLength() const { return expectedContentLength_; }
    const std::optional<std::string>& textEncodingName() const { return textEncodingName_; }
    // A file name for the body: the one the server gives, else the URL's last path component,
    // else "Unknown".
    virtual std::string suggestedFilename() const;

protected:
    Ref<ns::URL> url_;
    std::string mimeType_;
    std::int64_t expectedContentLength_;
    std::optional<std::string> textEncodingName_;
};

class HTTPURLResponse : public URLResponse {
    NS_OBJECT_NAMED(HTTPURLResponse, "NSHTTPURLResponse", URLResponse)
public:
    // MIME type, text encoding and expected length are read from the header fields.
    HTTPURLResponse(Ref<ns::URL> url, int statusCode, HeaderFields headers);

    int statusCode() const { return statusCode_; }
    Ref<Dictionary> allHeaderFields() const { return headers_.dictionary(); }
    const HeaderFields& headerFields() const { return headers_; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const { return headers_.value(name); }
    std::string suggestedFilename() const override;
    std::string description() const override;

private:
    int statusCode_;
    HeaderFields headers_;
};

// The MIME type the platform gives a file of this name ("application/octet-stream" when unknown).
std::string mimeTypeForFileName(std::string_view fileName);

}  // namespace ns
