/*
 * Declares the courier service, which registers its handlers on a Router and answers them from a
 * shared Store and read-only Fixtures. Twelve methods share the Handler shape and receive the
 * call's params with a Store::Account. searchExpress and decode take the whole Call instead,
 * matching the routes that carry no token.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tools/sample_service/Fixtures.h"
#include "tools/sample_service/Router.h"
#include "tools/sample_service/Store.h"

namespace sampleservice {

// The courier service under "/customer/": every call a POST of {"params": {…}} with the token in
// "?token=", data under "result"; "mine/search_express" without token and "qtcode/decode"
// without token or wrapper.
class CourierService {
public:
    CourierService(Store& store, const Fixtures& fixtures, std::string origin);

    // Registers every route of the service on the given router.
    void addRoutes(Router& router);

private:
    using Handler = std::function<Reply(const Json& params, const Store::Account& account)>;

    Reply orderNew(const Json& params, const Store::Account& account);
    Reply listSenders(const Json& params, const Store::Account& account);
    Reply addSender(const Json& params, const Store::Account& account);
    Reply editSender(const Json& params, const Store::Account& account);
    Reply deleteSender(const Json& params, const Store::Account& account);
    Reply orderList(const Json& params, const Store::Account& account);
    Reply orderInfo(const Json& params, const Store::Account& account);
    Reply orderCancel(const Json& params, const Store::Account& account);
    Reply cloudPrint(const Json& params, const Store::Account& account);
    Reply uploadHeadImage(const Json& params, const Store::Account& account);
    Reply editName(const Json& params, const Store::Account& account);
    Reply editPassword(const Json& params, const Store::Account& account);
    // Reached without a token, so it reads the raw Call rather than params and an account.
    Reply searchExpress(const Call& call);
    Reply decode(const Call& call);

    std::string regionName(const std::string& code) const;
    Json senderRecord(const Store::Sender& sender) const;

    // Held by reference, so the Store and Fixtures passed to the constructor must outlive the
    // service.
    Store& store_;
    const Fixtures& fixtures_;
    std::string origin_;
};

}  // namespace sampleservice
