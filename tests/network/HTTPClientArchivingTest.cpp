#include <gtest/gtest.h>

#include "network/HTTPClient.h"
#include "network/RVXMLRequestOperation.h"
#include "platform/ns/PropertyList.h"
#include "platform/net/JSONRequestOperation.h"

namespace {

// A subclass, to show that copies keep the class.
class ExamClient : public HTTPClient {
    NS_OBJECT(ExamClient, HTTPClient)
};
NS_REGISTER_CLASS(ExamClient);

ns::Ref<ExamClient> configuredClient() {
    auto client = HTTPClient::create<ExamClient>(ns::URL::withString("http://127.0.0.1:9/api"));
    client->setParameterEncoding(FormURLParameterEncoding);
    client->setDefaultHeader("CLIENT-VERSION", "3.2");
    client->registerHTTPOperationClass(net::JSONRequestOperation::staticClass());
    client->registerHTTPOperationClass(RVXMLRequestOperation::registeredClass());
    return client;
}

void expectSameConfiguration(const HTTPClient& copy, const HTTPClient& original) {
    EXPECT_EQ(copy.baseURL()->absoluteString(), original.baseURL()->absoluteString());
    EXPECT_EQ(copy.parameterEncoding(), original.parameterEncoding());
    EXPECT_EQ(copy.registeredHTTPOperationClassNames(), original.registeredHTTPOperationClassNames());
    EXPECT_EQ(copy.defaultValueForHeader("CLIENT-VERSION"), "3.2");
    EXPECT_EQ(copy.defaultValueForHeader("User-Agent"), original.defaultValueForHeader("User-Agent"));
}

}  // namespace

TEST(HTTPClientArchiving, AnArchiveWrittenAsAPropertyListGivesBackTheConfiguration) {
    auto original = configuredClient();
    auto text = ns::PropertyListSerialization::stringWithPropertyList(original->encodeWithCoder());
    ASSERT_TRUE(text);
    auto archive = ns::cast<ns::Dictionary>(ns::PropertyListSerialization::propertyListWithString(*text));
    ASSERT_TRUE(archive);
    auto restored = HTTPClient::createWithCoder<ExamClient>(archive);
    expectSameConfiguration(*restored, *original);
}

TEST(HTTPClientArchiving, ACopyKeepsTheClassAndOwnsItsHeaders) {
    auto original = configuredClient();
    auto copy = original->copy();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isMemberOfClass(ExamClient::staticClass()));
    expectSameConfiguration(*copy, *original);

    copy->setDefaultHeader("CLIENT-VERSION", "4.0");
    EXPECT_EQ(original->defaultValueForHeader("CLIENT-VERSION"), "3.2");
}
