#include "tools/sample_service/CaptchaService.h"

#include "tools/sample_service/Credentials.h"
#include "tools/sample_service/FaultReplies.h"
#include "tools/sample_service/RouteSupport.h"

namespace sampleservice {

CaptchaService::CaptchaService(std::string origin) : origin_(std::move(origin)) {}

void CaptchaService::addRoutes(Router& router) {
    router.add("GET", "/interface/f/ttt/captcha/get\\.php", "GET /interface/f/ttt/captcha/get.php",
               [this](const Call& call) { return challenge(call); });
}

Reply CaptchaService::challenge(const Call& call) const {
    auto names = unexpectedQueryNames(call, {"o", "entry"});
    if (!names.empty() || call.queryValue("o") != "xml") {
        return xmlReply({{"errno", 400}, {"errmsg", names.empty() ? "o 必须为 xml" : "多余的参数 " + names}});
    }
    std::string cpt = randomHex(8);
    Json challenge = {{"pic", origin_ + "/static/captcha/" + cpt + ".png"}, {"q", "请输入图中的字符"}, {"cpt", cpt}};
    if (auto entry = call.queryValue("entry"); entry && !entry->empty()) challenge["entry"] = *entry;
    return xmlReply(challenge);
}

}  // namespace sampleservice
