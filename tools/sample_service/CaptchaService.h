#pragma once

#include <string>

#include "tools/sample_service/Call.h"
#include "tools/sample_service/Json.h"

#include "tools/sample_service/Router.h"

namespace sampleservice {

// The captcha host's "interface/f/ttt/captcha/get.php": a new challenge as XML, its picture
// among the static files.
class CaptchaService {
public:
    explicit CaptchaService(std::string origin);

    void addRoutes(Router& router);

    // A route's captcha challenge as a business error: a new "cpt" with its picture and question.
    Json challengeError() const;
    // Whether the request carries a "cptcode" that reads the picture of its "cpt", in its query
    // or its JSON body.
    static bool isAnswered(const Call& call);
    // What the picture of a challenge shows: the first four hex digits, upper-cased.
    static std::string pictureText(const std::string& cpt);

private:
    Reply challenge(const Call& call) const;

    std::string origin_;
};

}  // namespace sampleservice
