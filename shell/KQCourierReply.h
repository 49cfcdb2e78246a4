#pragma once

// How every courier reply is read: a transport error, a reply that is no JSON object ([], "ok",
// null) or a reply carrying an "error" object of any content is a failure; otherwise the data are
// the members of "result".

#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"

// The code that tells a screen the account's token is no longer taken.
inline constexpr const char* KQCourierLogoutCode = "-32702";
// What a reply that is no object, or that lacks its path's data, shows.
inline constexpr const char* KQCourierServerDataErrorText = "服务器数据异常！";

struct KQCourierReply {
    ns::Ref<ns::Error> error;
    // The reply's "error" object; nil when there is none or it is not an object.
    ns::Ref<ns::Dictionary> errorObject;
    // The reply's "result" object when the reply did not fail (nil when it has none).
    ns::Ref<ns::Dictionary> result;
    // The reply was no JSON object: nothing in it can be read as the service's answer.
    bool notAnObject = false;

    static KQCourierReply read(const ns::Id& reply, const ns::Ref<ns::Error>& error);

    bool failed() const { return error || errorObject || notAnObject; }
    // The transport error's description, KQCourierServerDataErrorText for a reply that is no
    // object, else the "error" object's "message" ("" without one).
    std::string failureText() const;
    // The "error" object's code as text (a number as its decimal text); nil with a transport error.
    std::optional<std::string> code() const;
    bool isLogout() const { return code() == KQCourierLogoutCode; }
};
