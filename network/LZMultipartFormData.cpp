#include "network/LZMultipartFormData.h"

NS_REGISTER_CLASS(LZMultipartFormData);

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}

void LZMultipartFormData::appendBoundary() {
    std::string boundary = std::string("--") + kLZMultipartFormBoundary + std::string(kLineEnd);
    if (bodyData_->length() != 0) boundary = std::string(kLineEnd) + boundary;
    appendString(boundary);
}

void LZMultipartFormData::appendPartWithHeaders(const MultipartHeaders& headers, const ns::Data& body) {
    appendBoundary();
    for (const auto& [name, value] : headers) appendString(name + ": " + value + std::string(kLineEnd));
    appendString(kLineEnd);
    appendData(body);
}

void LZMultipartFormData::appendPartWithFormData(const ns::Data& data, const std::string& name) {
    appendPartWithHeaders({{"Content-Disposition", "form-data; name=\"" + name + "\""},
                           {"Content-Type", "text/plain; charset=UTF-8"},
                           {"Content-Transfer-Encoding", "8bit"}},
                          data);
}

void LZMultipartFormData::appendPartWithFileData(const ns::Data& data, const std::string& name,
                                                 const std::string& fileName, const std::string& mimeType) {
    appendPartWithHeaders({{"Content-Disposition", "form-data; name=\"" + name + "\"; filename=\"" + fileName + "\""},
                           {"Content-Type", mimeType}},
                          data);
}

void LZMultipartFormData::appendData(const ns::Data& data) {
    if (data.length() != 0) bodyData_->append(data.data(), data.length());
}

void LZMultipartFormData::appendString(std::string_view text) {
    bodyData_->append(text);
}
