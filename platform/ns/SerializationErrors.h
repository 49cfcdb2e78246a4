#pragma once

// What the JSON and property list readers and writers share: the errors they report and the data
// of written text.

#include <optional>
#include <string>
#include <vector>

#include "platform/ns/Data.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"

namespace ns {

// A Cocoa-domain error with the corrupt-read (reading = true) or invalid-write code, the readable
// description and the detail under kDebugDescriptionErrorKey; `more` entries follow in the info.
Ref<Error> serializationError(bool reading, std::string detail, std::vector<Dictionary::Entry> more = {});

// The bytes of written text; nil when nothing was written.
Ref<Data> dataOfWrittenText(const std::optional<std::string>& text);

}  // namespace ns
