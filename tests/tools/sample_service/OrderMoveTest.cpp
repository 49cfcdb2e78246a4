/*
 * Checks that setOrderStateAndRoute moves an order only when the id names an order of the given
 * phone's account, and that a later order/info request shows the new state and route while the
 * order's other fields stay.
 */
#include <string>
#include <vector>

#include "tests/tools/sample_service/SampleServiceTestSupport.h"

using namespace sampleservicetest;

namespace {

class OrderMove : public SampleServiceTest {};

TEST_F(OrderMove, MovesOnlyAnOrderOfTheAccountAndARefreshBringsIt) {
    const Json route = Json::array({{{"message", "已签收，签收人：本人"}, {"time", "2026-11-20 10:00:00"}}});
    struct Case {
        std::string phone, id;
        bool moved;
    };
    // Only the first case names an existing order of that account; an unknown id, an id with extra
    // text, an empty id, another account's phone and an unknown phone must each return false.
    const std::vector<Case> cases = {
        {"13800000001", "7", true}, {"13800000001", "999", false}, {"13800000001", "7 OR 1=1", false},
        {"13800000001", "", false}, {"13800000002", "7", false},   {"19900000000", "7", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(service->setOrderStateAndRoute(c.phone, c.id, 3, route), c.moved) << c.phone << " " << c.id;
    }
    const std::string token = login();
    // The courier route takes the token in the query and the order id under params.
    const Json order = postJSON(courier("order/info?token=" + token), {{"params", {{"id", "7"}}}}).json();
    EXPECT_EQ(order.at("result").at("order_info").at("status"), 3);
    EXPECT_EQ(order.at("result").at("order_info").at("routing_info"), route);
    EXPECT_EQ(order.at("result").at("order_info").at("goods").at("name"), "笔记本电脑") << "the rest stays";
}

}  // namespace
