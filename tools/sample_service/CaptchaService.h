#pragma once

#include <string>

#include "tools/sample_service/Router.h"

namespace sampleservice {

// The captcha host's "interface/f/ttt/captcha/get.php": a new challenge as XML, its picture
// among the static files.
class CaptchaService {
public:
    explicit CaptchaService(std::string origin);

    void addRoutes(Router& router);

private:
    Reply challenge(const Call& call) const;

    std::string origin_;
};

}  // namespace sampleservice
