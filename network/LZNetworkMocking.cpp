/*
 * Reads the bundle's "network_mocking" property list and registers each dictionary in its "mocks"
 * array with the request mock registry. loadMockConfig finds and parses the file and quietly stops
 * when the resource, its data, the root dictionary or the array is missing. registerMock turns one
 * element into a request key, a delay and one reply.
 */
#include "network/LZNetworkMocking.h"

#include "network/RVNetworkMock.h"
#include "network/RVReplyValues.h"
#include "platform/ns/Array.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Number.h"
#include "platform/ns/PropertyList.h"
#include "platform/ns/String.h"

namespace {

// Only a string gives text; a number or any other object gives nullopt.
std::optional<std::string> mockText(const ns::Id& value) {
    if (auto text = ns::cast<ns::String>(value)) return text->str();
    return std::nullopt;
}

// Numbers and numeric strings both give seconds; a string strtod cannot read gives 0, and any
// other or missing value gives no delay.
double secondsOf(const ns::Id& value) {
    if (auto number = ns::cast<ns::Number>(value)) return number->doubleValue();
    if (auto text = ns::cast<ns::String>(value)) return std::strtod(text->str().c_str(), nullptr);
    return 0;
}

void registerMock(const ns::Dictionary& element) {
    auto request = RVNetworkMockRequest::requestWithPath(mockText(element["requestPath"]),
                                                         ns::cast<ns::Dictionary>(element["requestParameters"]));
    double delay = secondsOf(element["delay"]);
    // The reply kinds are tried in this order, so an element with both responseString and
    // responseObject mocks the text. An element with none of them, or with a responseError that is
    // not a dictionary, registers nothing.
    if (auto text = mockText(element["responseString"])) {
        RVNetworkMock::mockRequestWithResponseString(request, *text, delay);
    } else if (auto object = element["responseObject"]) {
        RVNetworkMock::mockRequestWithResponseObject(request, object, delay);
    } else if (auto error = ns::cast<ns::Dictionary>(element["responseError"])) {
        auto code = error->objectForKey("code");
        // A missing domain becomes "NetworkMockError" and a missing code becomes 1000.
        RVNetworkMock::mockRequestWithError(
            request,
            ns::Error::make(mockText(error->objectForKey("domain")).value_or("NetworkMockError"),
                            code ? rvreply_longLongValue(code) : 1000,
                            ns::cast<ns::Dictionary>(error->objectForKey("userInfo"))),
            delay);
    }
}

}  // namespace

void LZNetworkMocking::loadMockConfig() {
    auto path = ns::Bundle::mainBundle()->pathForResource("network_mocking", "plist");
    if (!path) return;
    auto data = ns::dataWithContentsOfFile(*path);
    auto config = data ? ns::cast<ns::Dictionary>(ns::PropertyListSerialization::propertyListWithData(*data)) : nullptr;
    auto mocks = config ? ns::cast<ns::Array>(config->objectForKey("mocks")) : nullptr;
    if (!mocks) return;
    // Elements that are not dictionaries are skipped.
    for (const auto& element : *mocks) {
        if (auto dictionary = ns::cast<ns::Dictionary>(element)) registerMock(*dictionary);
    }
}
