#pragma once

#include <string>

#include "tools/sample_service/Fixtures.h"
#include "tools/sample_service/Router.h"

namespace sampleservice {

// The legacy shop service under "/json/": products and articles, their texts percent-escaped.
class ShopService {
public:
    ShopService(const Fixtures& fixtures, std::string origin);

    void addRoutes(Router& router);

private:
    Reply product(const Call& call) const;
    Reply article(const Call& call) const;

    const Fixtures& fixtures_;
    std::string origin_;
};

}  // namespace sampleservice
