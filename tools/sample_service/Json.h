#pragma once

// Replies keep the member order of the fixtures, so that logs and pages read as written.

#include <nlohmann/json.hpp>

namespace sampleservice {

using Json = nlohmann::ordered_json;

}  // namespace sampleservice
