/*
 * Checks the shared LZNetworkImageClient. sharedClient returns one instance and reports that it
 * handles the safe-block dealloc notification. A request tagged "image" gets an
 * LZImageRequestOperation; a "normal" one gets no RVImageRequestOperation.
 */
#include "network/LZNetworkImageClient.h"

#include <gtest/gtest.h>

#include "network/RVImageRequestOperation.h"
#include "network/RVHTTPRequestOperationWrapper.h"

namespace {

// Only the tag header matters here; the operation is built but never started.
ns::Ref<ns::MutableURLRequest> requestOfKind(const char* kind) {
    auto request = ns::MutableURLRequest::withURL(ns::URL::withString("http://127.0.0.1:9/a.png"));
    request->setValue(kind, kRVNetworkingRequestTagHeader);
    return request;
}

TEST(LZNetworkImageClientTest, SharedClientRunsImageLoadsAsTheApplicationsOperationAndFollowsOwners) {
    auto client = LZNetworkImageClient::sharedClient();
    EXPECT_EQ(client.get(), LZNetworkImageClient::sharedClient().get());
    EXPECT_TRUE(client->handleSafeBlockObjectDeallocNotification());

    // The HTTPClient:: qualification calls that class's implementation directly, bypassing any
    // override in LZNetworkImageClient.
    auto image = client->HTTPClient::HTTPRequestOperationWithRequest(requestOfKind("image"), nullptr, nullptr);
    EXPECT_EQ(&image->objectClass(), &LZImageRequestOperation::staticClass());
    auto other = client->HTTPClient::HTTPRequestOperationWithRequest(requestOfKind("normal"), nullptr, nullptr);
    EXPECT_FALSE(ns::cast<RVImageRequestOperation>(other));
}

}  // namespace
