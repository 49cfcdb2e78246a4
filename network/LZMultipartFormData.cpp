/*
 * Builds a multipart/form-data body in memory, appending every part to bodyData_. Each part is a
 * boundary line, its header lines, an empty line and then its bytes. Finalizing appends the
 * closing boundary and sets the request's content type, length and body stream, all with the fixed
 * kLZMultipartFormBoundary.
 */
#include "network/LZMultipartFormData.h"

#include "platform/net/HTTPRequestOperation.h"
#include "platform/net/URLConnection.h"
#include "platform/ns/String.h"

namespace {
constexpr std::string_view kLineEnd = "\r\n";

// A quoted name in a Content-Disposition line, escaped as browsers do, so that a quote or a line
// break in a field or file name can neither end the parameter nor start a header or a part.
std::string quoted(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        switch (c) {
            case '"': out += "%22"; break;
            case '\r': out += "%0D"; break;
            case '\n': out += "%0A"; break;
            default: out.push_back(c);
        }
    }
    return out + "\"";
}
}  // namespace

void LZMultipartFormData::appendBoundary() {
    std::string boundary = std::string("--") + kLZMultipartFormBoundary + std::string(kLineEnd);
    // The first part opens the body with the bare boundary line. Each later part first adds a line
    // break, which ends the previous part's bytes: --B CRLF headers CRLF data1 CRLF --B CRLF and
    // so on.
    if (bodyData_->length() != 0) boundary = std::string(kLineEnd) + boundary;
    appendString(boundary);
}

void LZMultipartFormData::appendPartWithHeaders(const MultipartHeaders& headers, const ns::Data& body) {
    appendBoundary();
    for (const auto& [name, value] : headers) appendString(name + ": " + value + std::string(kLineEnd));
    // The empty line ends the part's headers; the body bytes follow as they are.
    appendString(kLineEnd);
    appendData(body);
}

void LZMultipartFormData::appendPartWithFormData(const ns::Data& data, const std::string& name) {
    // A text field is labelled UTF-8 text with 8-bit transfer, so its bytes are sent unchanged.
    appendPartWithHeaders({{"Content-Disposition", "form-data; name=" + quoted(name)},
                           {"Content-Type", "text/plain; charset=UTF-8"},
                           {"Content-Transfer-Encoding", "8bit"}},
                          data);
}

void LZMultipartFormData::appendPartWithFileData(const ns::Data& data, const std::string& name,
                                                 const std::string& fileName, const std::string& mimeType) {
    appendPartWithHeaders(
        {{"Content-Disposition", "form-data; name=" + quoted(name) + "; filename=" + quoted(fileName)},
         {"Content-Type", mimeType}},
        data);
}

void LZMultipartFormData::appendData(const ns::Data& data) {
    if (data.length() != 0) bodyData_->append(data.data(), data.length());
}

void LZMultipartFormData::appendString(std::string_view text) {
    bodyData_->append(text);
}

bool LZMultipartFormData::appendPartWithFileURL(const ns::Ref<ns::URL>& fileURL, const std::string& name,
                                                ns::Ref<ns::Error>* error) {
    if (!fileURL || !fileURL->isFileURL()) {
        if (error) {
            auto userInfo = ns::make<ns::MutableDictionary>();
            if (fileURL) userInfo->setObject(fileURL, ns::kURLErrorFailingURLErrorKey);
            userInfo->setObject(ns::str("Expected URL to be a file URL"), ns::kLocalizedFailureReasonErrorKey);
            *error = ns::Error::make(net::kHTTPOperationErrorDomain, -1000, userInfo);
        }
        return false;
    }
    // The file is read with the local cache bypassed, so the part holds the file as it is now on
    // disk.
    auto request = ns::make<ns::URLRequest>(fileURL, ns::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    ns::Ref<ns::URLResponse> response;
    ns::Ref<ns::Error> loadError;
    auto data = ns::URLConnection::sendSynchronousRequest(request, &response, &loadError);
    // On a failed load nothing is appended, and the caller gets the load's error if it gave a
    // place for it.
    if (!data || !response) {
        if (error) *error = loadError;
        return false;
    }
    appendPartWithFileData(*data, name, response->suggestedFilename(), response->MIMEType());
    return true;
}

ns::Ref<ns::MutableURLRequest> LZMultipartFormData::requestByFinalizingMultipartFormData() {
    if (bodyData_->length() == 0) return request_;
    appendString(std::string(kLineEnd) + "--" + kLZMultipartFormBoundary + "--" + std::string(kLineEnd));
    request_->setValue(std::string("multipart/form-data; boundary=") + kLZMultipartFormBoundary, "Content-Type");
    // The length is taken after the closing boundary is appended, so it counts the whole body.
    request_->setValue(std::to_string(bodyData_->length()), "Content-Length");
    request_->setHTTPBodyStream(ns::InputStream::withData(bodyData_));
    return request_;
}
