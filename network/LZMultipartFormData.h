#pragma once

// The multipart body builder the HTTP client looks up by name for every multipart request.

#include "network/MultipartFormData.h"
#include "platform/net/URLRequest.h"
#include "platform/ns/Data.h"
#include "platform/ns/Object.h"

inline constexpr const char* kLZMultipartFormBoundary = "7d33a816d302b6";

class LZMultipartFormData : public ns::Object, public MultipartFormData {
    NS_OBJECT(LZMultipartFormData, ns::Object)
public:
    explicit LZMultipartFormData(ns::Ref<ns::MutableURLRequest> request) : request_(std::move(request)) {}

    void appendPartWithHeaders(const MultipartHeaders& headers, const ns::Data& body) override;
    void appendPartWithFormData(const ns::Data& data, const std::string& name) override;
    void appendPartWithFileData(const ns::Data& data, const std::string& name, const std::string& fileName,
                                const std::string& mimeType) override;
    // Empty data appends nothing.
    void appendData(const ns::Data& data) override;
    void appendString(std::string_view text) override;
    void appendBoundary();

    // A file on disk as a file part, named and typed as the platform's loading reports it.
    bool appendPartWithFileURL(const ns::Ref<ns::URL>& fileURL, const std::string& name, ns::Ref<ns::Error>* error);

    const ns::Ref<ns::MutableData>& bodyData() const { return bodyData_; }
    const ns::Ref<ns::MutableURLRequest>& request() const { return request_; }
    // The request with the closing boundary, its content type, length and body stream; untouched
    // when nothing was appended.
    ns::Ref<ns::MutableURLRequest> requestByFinalizingMultipartFormData();

private:
    ns::Ref<ns::MutableURLRequest> request_;
    ns::Ref<ns::MutableData> bodyData_ = ns::make<ns::MutableData>();
};
