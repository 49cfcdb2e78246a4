#pragma once

// The multipart body builder the HTTP client looks up by name for every multipart request.

#include "network/MultipartFormData.h"
#include "platform/ns/Data.h"
#include "platform/ns/Object.h"

inline constexpr const char* kLZMultipartFormBoundary = "7d33a816d302b6";

class LZMultipartFormData : public ns::Object, public MultipartFormData {
    NS_OBJECT(LZMultipartFormData, ns::Object)
public:
    LZMultipartFormData() = default;

    void appendPartWithHeaders(const MultipartHeaders& headers, const ns::Data& body) override;
    void appendPartWithFormData(const ns::Data& data, const std::string& name) override;
    void appendPartWithFileData(const ns::Data& data, const std::string& name, const std::string& fileName,
                                const std::string& mimeType) override;
    // Empty data appends nothing.
    void appendData(const ns::Data& data) override;
    void appendString(std::string_view text) override;
    void appendBoundary();

    const ns::Ref<ns::MutableData>& bodyData() const { return bodyData_; }

private:
    ns::Ref<ns::MutableData> bodyData_ = ns::make<ns::MutableData>();
};
