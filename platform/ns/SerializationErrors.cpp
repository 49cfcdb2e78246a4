/*
 * Builds the errors the serializers report and turns written text into bytes. serializationError
 * picks the read or write code and message from one flag, puts the caller's detail under the debug
 * key and then appends any extra entries.
 */
#include "platform/ns/SerializationErrors.h"

#include "platform/ns/String.h"

namespace ns {

Ref<Error> serializationError(bool reading, std::string detail, std::vector<Dictionary::Entry> more) {
    std::vector<Dictionary::Entry> entries{
        {str(kLocalizedDescriptionKey),
         str(reading ? "The data couldn\u2019t be read because it isn\u2019t in the correct format."
                     : "The data couldn\u2019t be written because it isn\u2019t in the correct format.")},
        {str(kDebugDescriptionErrorKey), str(std::move(detail))},
    };
    for (auto& entry : more) entries.push_back(std::move(entry));
    return Error::make(kCocoaErrorDomain, reading ? kPropertyListReadCorruptError : kPropertyListWriteInvalidError,
                       make<Dictionary>(std::move(entries)));
}

Ref<Data> dataOfWrittenText(const std::optional<std::string>& text) {
    // No text gives a null Ref rather than zero-length data.
    if (!text) return {};
    return make<Data>(std::vector<std::uint8_t>(text->begin(), text->end()));
}

}  // namespace ns
