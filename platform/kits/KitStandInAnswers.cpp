#include "platform/kits/KitStandInAnswers.h"

#include <string>

#include "platform/ns/Bundle.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Json.h"

namespace kits {

namespace {

bool ignored = false;

}  // namespace

ns::Ref<ns::Dictionary> standInAnswers() {
    static std::string loadedFrom;
    static ns::Ref<ns::Dictionary> loaded;
    // While ignored, returns a fresh empty dictionary each time and leaves the cache untouched.
    if (ignored) return ns::make<ns::Dictionary>();
    auto bundle = ns::Bundle::mainBundle();
    if (loaded && loadedFrom == bundle->resourcePath()) return loaded;
    loadedFrom = bundle->resourcePath();
    loaded = ns::make<ns::Dictionary>();
    if (auto path = bundle->pathForResource("ClosedKitStandIns", "json")) {
        if (auto data = ns::dataWithContentsOfFile(*path, nullptr, ns::kStateFileSizeLimit)) {
            // A file that is too large, cannot be read, or is not a JSON object leaves the empty
            // dictionary in place.
            if (auto dictionary = ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithData(*data))) {
                loaded = dictionary;
            }
        }
    }
    return loaded;
}

void setStandInAnswersIgnored(bool ignore) {
    ignored = ignore;
}

}  // namespace kits
