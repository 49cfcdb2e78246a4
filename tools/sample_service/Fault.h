#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tools/sample_service/Json.h"

namespace sampleservice {

// A misbehaviour a route can be told to show instead of (or on top of) its answer.
struct Fault {
    enum class Kind {
        BusinessError,      // top-level errno/errmsg (or error_code/error) and their companions
        ErrorObject,        // {"error": {"code": …, "message": …}}
        ErrorBesideAnswer,  // the right JSON object with that "error" object added to it
        NotJSON,            // an HTML page where data were expected
        ServerError,        // HTTP 500
        WrongContentType,   // the right body under "text/plain"
        Delay,              // the right answer, late
        DropBeforeHeaders,  // the connection closes before any byte of the answer
        DropMidBody,        // the headers promise the whole body, half of it comes
    };

    Kind kind = Kind::ServerError;
    // The top-level members of a business error, or the "error" object.
    Json members = Json::object();
    std::chrono::milliseconds delay{0};
    // How many requests it still spoils; none means every request.
    std::optional<int> remaining = 1;

    // {"errno": code, "errmsg": message} plus any of errurl, okbtntext, canclebtntext, annotations
    // given in `extra`; with `legacyNames` the members are "error_code" and "error" instead.
    static Fault businessError(int code, std::string message, Json extra = Json::object(), bool legacyNames = false);
    // "code" is kept as given: a number or a text.
    static Fault errorObject(Json code, std::string message);
    static Fault errorBesideAnswer(Json code, std::string message);
    static Fault of(Kind kind);
    static Fault delayed(std::chrono::milliseconds delay);

    Fault& times(int count) {
        remaining = count;
        return *this;
    }
    Fault& always() {
        remaining.reset();
        return *this;
    }
};

}  // namespace sampleservice
