/*
 * Builds errors and renders them as text from their user-info dictionary, falling back to a
 * sentence made from domain and code.
 */
#include "platform/ns/Error.h"

namespace ns {

Ref<Error> Error::withDescription(std::string domain, std::int64_t code, std::string description) {
    return make(std::move(domain), code, Dictionary::of({{kLocalizedDescriptionKey, str(std::move(description))}}));
}

std::string Error::localizedDescription() const {
    // cast answers empty for a missing or non-String value, so both take the fallback.
    if (auto text = cast<String>(userInfo_->objectForKey(kLocalizedDescriptionKey))) return text->str();
    return "The operation couldn\u2019t be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

std::string Error::localizedFailureReason() const {
    if (auto text = cast<String>(userInfo_->objectForKey(kLocalizedFailureReasonErrorKey))) return text->str();
    return {};
}

bool Error::isEqual(const Object& other) const {
    auto* error = dynamic_cast<const Error*>(&other);
    // Both userInfo_ values are non-null, since each constructor path substitutes an empty
    // dictionary, so dereferencing is sound.
    return error && error->domain_ == domain_ && error->code_ == code_ && error->userInfo_->isEqual(*userInfo_);
}

std::string Error::description() const {
    return "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " \"" + localizedDescription() + "\"";
}

}  // namespace ns
