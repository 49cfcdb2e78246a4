#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample_service/Json.h"
#include "tools/sample_service/ReplyHold.h"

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
        Held,               // the right answer, once the test releases its hold
        DropBeforeHeaders,  // the connection closes before any byte of the answer
        DropMidBody,        // the headers promise the whole body, half of it comes
        Body,               // a well-formed JSON body of another shape ([], "ok", {}) in place of the answer
        WrongTypes,         // the right answer with members of the wrong type (see wrongTypes)
        Captcha,            // the captcha challenge as a business error, until a request answers it
        HugeText,           // the right answer with members made texts of a huge size (see hugeText)
        HugeList,           // the right answer with lists grown to a huge length (see hugeList)
        FileURLPicture,     // the right answer with every picture address naming a local file instead
        WrongValue,         // the right answer with named members set to one value (see wrongValue)
    };

    Kind kind = Kind::ServerError;
    // The top-level members of a business error, the "error" object, the address a
    // FileURLPicture fault puts in place of every picture, or the value of a WrongValue fault.
    Json members = Json::object();
    // What keeps a Held fault's answers back.
    std::shared_ptr<ReplyHold> hold;
    // The members a WrongTypes fault turns.
    std::vector<std::string> wrongTypeNames;
    // The members a HugeText or HugeList fault grows, and to how many bytes or elements.
    std::vector<std::string> hugeNames;
    std::size_t hugeSize = 0;
    // The members a WrongValue fault sets.
    std::vector<std::string> wrongValueNames;
    // How many requests it still spoils; none means every request.
    std::optional<int> remaining = 1;

    // {"errno": code, "errmsg": message} plus any of errurl, okbtntext, canclebtntext, annotations
    // given in `extra`; with `legacyNames` the members are "error_code" and "error" instead.
    static Fault businessError(int code, std::string message, Json extra = Json::object(), bool legacyNames = false);
    // "code" is kept as given: a number or a text.
    static Fault errorObject(Json code, std::string message);
    static Fault errorBesideAnswer(Json code, std::string message);
    // `body` whole in place of the answer.
    static Fault body(Json body);
    // The route's answer with, at any depth, every member of `names` among "questions" (made an
    // object), "option" (a text), "id" (an array) and "status" (a list) turned so; then `members`
    // set over its top level (a "phone" of null, an empty "access_token").
    static Fault wrongTypes(Json members = Json::object(),
                            std::vector<std::string> names = {"questions", "option", "id", "status"});
    // {"errno": 20001, "errmsg": "请输入验证码", "annotations": {"cpt", "q", "pic"}} for every
    // request that does not carry a "cptcode" reading the picture of its "cpt" (in the query or
    // the JSON body); the first request that does runs the route and ends the fault.
    static Fault captcha();
    // The route's answer with every member of `names`, at any depth, a text of `bytes` bytes
    // (a repeated Chinese phrase, cut at a character).
    static Fault hugeText(std::vector<std::string> names, std::size_t bytes);
    // The route's answer with every list member of `names`, at any depth, grown to `count`
    // elements by copies of its first one; a copy's "id" is made its own (after the list's ids).
    static Fault hugeList(std::vector<std::string> names, std::size_t count);
    // The route's answer with, at any depth, every picture address (a member named "pic" or ending
    // in "img_url") replaced by `url`: "file:///dev/zero", a FIFO, any file of the machine.
    static Fault fileURLPicture(std::string url = "file:///dev/zero");
    // The route's answer with every member of `names`, at any depth, set to `value`: an address of
    // another scheme, a text where a number was.
    static Fault wrongValue(std::vector<std::string> names, Json value);
    static Fault of(Kind kind);
    // The route runs at once; its answer waits for `hold` to be released.
    static Fault held(std::shared_ptr<ReplyHold> hold);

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
