#pragma once

#include <string>

namespace sampleservice {

// Where the running service answers, one root per service it speaks for.
struct ServiceRoots {
    std::string origin;   // "http://127.0.0.1:<port>"
    std::string exam;     // origin + "/api/"
    std::string courier;  // origin + "/customer/"
    std::string shop;     // origin + "/json/"
    std::string captcha;  // origin + "/"
};

}  // namespace sampleservice
