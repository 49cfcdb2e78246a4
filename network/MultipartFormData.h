#pragma once

// What a multipart request's construction block may append to the form.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ns/Data.h"
#include "platform/ns/Error.h"

// Header lines of one part, written in this order.
using MultipartHeaders = std::vector<std::pair<std::string, std::string>>;

class MultipartFormData {
public:
    virtual ~MultipartFormData() = default;
    virtual void appendPartWithHeaders(const MultipartHeaders& headers, const ns::Data& body) = 0;
    virtual void appendPartWithFormData(const ns::Data& data, const std::string& name) = 0;
    virtual void appendPartWithFileData(const ns::Data& data, const std::string& name, const std::string& fileName,
                                        const std::string& mimeType) = 0;
    virtual void appendData(const ns::Data& data) = 0;
    virtual void appendString(std::string_view text) = 0;
};
