/*
 * Issues captcha challenges and checks answers without storing them. A challenge id "cpt" is
 * random hex, and its expected answer is worked out again from the id itself. Other routes use
 * challengeError to ask for a captcha and isAnswered to check the retry, which may carry the
 * answer in its query or its JSON body.
 */
#include "tools/sample_service/CaptchaService.h"

#include <cctype>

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
    // Only "o" and "entry" are allowed, and "o" must be "xml"; extra names are reported ahead of a
    // wrong "o".
    auto names = unexpectedQueryNames(call, {"o", "entry"});
    if (!names.empty() || call.queryValue("o") != "xml") {
        return xmlReply({{"errno", 400}, {"errmsg", names.empty() ? "o 必须为 xml" : "多余的参数 " + names}});
    }
    std::string cpt = randomHex(8);
    Json challenge = {{"pic", origin_ + "/static/captcha/" + cpt + ".png"}, {"q", "请输入图中的字符"}, {"cpt", cpt}};
    // "entry" is echoed back only when present and non-empty.
    if (auto entry = call.queryValue("entry"); entry && !entry->empty()) challenge["entry"] = *entry;
    return xmlReply(challenge);
}

Json CaptchaService::challengeError() const {
    std::string cpt = randomHex(8);
    return {{"errno", 20001},
            {"errmsg", "请输入验证码"},
            {"annotations",
             {{"cpt", cpt}, {"q", "请输入图中的字符"}, {"pic", origin_ + "/static/captcha/" + cpt + ".png"}}}};
}

bool CaptchaService::isAnswered(const Call& call) {
    auto cpt = call.queryValue("cpt");
    auto code = call.queryValue("cptcode");
    // The query is used only when it has both values; otherwise both come from the body. The body
    // is parsed without exceptions, so a malformed one isn't an object and the answer fails.
    if (!cpt || !code) {
        Json body = Json::parse(call.body, nullptr, false);
        if (!body.is_object() || !body.contains("cpt") || !body.contains("cptcode")) return false;
        if (!body["cpt"].is_string() || !body["cptcode"].is_string()) return false;
        cpt = body["cpt"].get<std::string>();
        code = body["cptcode"].get<std::string>();
    }
    std::string typed = *code;
    // Upper-casing makes the answer case-insensitive: cpt "3fa9c0d1…" expects "3FA9" or "3fa9". An
    // empty cpt never passes.
    for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return !cpt->empty() && typed == pictureText(*cpt);
}

std::string CaptchaService::pictureText(const std::string& cpt) {
    std::string text = cpt.substr(0, 4);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace sampleservice
