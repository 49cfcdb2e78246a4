/*
 * Serves the legacy shop's two lookup endpoints from the shop fixtures. Each endpoint accepts only
 * an "ID" query parameter and looks that ID up among the products or the articles. It answers with
 * a list that holds one entry or none; the entry's texts are percent-escaped, and its URLs point
 * at this server's static shop pages and pictures.
 */
#include "tools/sample_service/ShopService.h"

#include "tools/sample_service/PercentEncoding.h"
#include "tools/sample_service/RouteSupport.h"

namespace sampleservice {

ShopService::ShopService(const Fixtures& fixtures, std::string origin)
    : fixtures_(fixtures), origin_(std::move(origin)) {}

void ShopService::addRoutes(Router& router) {
    router.add("GET", "/json/conver\\.asp", "GET /json/conver.asp", [this](const Call& call) { return product(call); });
    router.add("GET", "/json/info\\.asp", "GET /json/info.asp", [this](const Call& call) { return article(call); });
}

Reply ShopService::product(const Call& call) const {
    // Any other query name, even beside a valid ID, is refused with a 400 error naming it; for
    // example "?ID=3&x=1" names "x".
    if (auto names = unexpectedQueryNames(call, {"ID"}); !names.empty()) return errorReply(400, "多余的参数 " + names);
    Json list = Json::array();
    const auto& products = fixtures_.shop.at("products");
    // A page opened without a number asks without "ID" and finds nothing.
    if (auto id = call.queryValue("ID")) {
        // The ID is looked up as a member name of the products object. An unknown ID gives an
        // empty productlist rather than a 404.
        if (auto it = products.find(*id); it != products.end()) {
            list.push_back({{"action", origin_ + "/static/shop/" + it->at("page").get<std::string>() + ".html"},
                            {"pic", origin_ + "/static/shop/" + it->at("picture").get<std::string>() + ".png"},
                            {"title", percentEncoded(it->at("title").get<std::string>())},
                            {"price", percentEncoded(it->at("price").get<std::string>())}});
        }
    }
    return Reply::json({{"productlist", list}});
}

Reply ShopService::article(const Call& call) const {
    if (auto names = unexpectedQueryNames(call, {"ID"}); !names.empty()) return errorReply(400, "多余的参数 " + names);
    Json list = Json::array();
    const auto& articles = fixtures_.shop.at("articles");
    if (auto id = call.queryValue("ID")) {
        if (auto it = articles.find(*id); it != articles.end()) {
            // An article fixture is a bare text, escaped whole into "detail".
            list.push_back({{"detail", percentEncoded(it->get<std::string>())}});
        }
    }
    return Reply::json({{"Info", list}});
}

}  // namespace sampleservice
