/*
 * Turns a raw reply and a transport error into one KQCourierReply. It then derives the text and
 * code a screen shows from whichever failure was recorded.
 */
#include "shell/KQCourierReply.h"

#include "foundation/DictionaryTypeCast.h"

KQCourierReply KQCourierReply::read(const ns::Id& reply, const ns::Ref<ns::Error>& error) {
    KQCourierReply read;
    read.error = error;
    if (error) return read;
    auto values = ns::cast<ns::Dictionary>(reply);
    read.notAnObject = !values;
    read.errorObject = lz_dictForKey(values, "error");
    // "result" is read only when there is no "error" object, so a reply carrying one never exposes
    // data.
    if (!read.errorObject) read.result = lz_dictForKey(values, "result");
    return read;
}

std::string KQCourierReply::failureText() const {
    if (error) return error->localizedDescription();
    if (notAnObject) return KQCourierServerDataErrorText;
    return lz_stringForKey(errorObject, "message").value_or("");
}

std::optional<std::string> KQCourierReply::code() const {
    if (error) return std::nullopt;
    return lz_stringForKey(errorObject, "code");
}
