/*
 * Turns either a bare scanned text or a decode-service reply into a response whose type says what
 * to do with it. A response without a link that parses is invalid whatever the reply's action.
 */
#include "scan/QRCodeResponse.h"

#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Text.h"

ns::Ref<QRCodeResponse> QRCodeResponse::withURLString(const std::optional<std::string>& text) {
    auto response = ns::make<QRCodeResponse>();
    if (text) response->url_ = ns::URL::withString(*text);
    response->type_ = response->url_ ? QRCodeResponseTypeOpen : QRCodeResponseTypeInvalid;
    return response;
}

bool QRCodeResponse::updateWithDictionary(const ns::Id& dictionary) {
    // When the base class refuses the dictionary, no field here changes and false is returned.
    if (!LZModelObject::updateWithDictionary(dictionary)) return false;
    const auto reply = ns::cast<ns::Dictionary>(dictionary);
    const auto action = lz_stringForKey(reply, "action");
    const auto link = lz_stringForKey(reply, "url");
    url_ = link ? ns::URL::withString(*link) : nullptr;
    content_ = lz_stringForKey(reply, "qr");
    // Any value but 1 keeps the confirmation on, a missing key included.
    shouldDisplayConfirmMessage_ = lz_integerForKey(reply, "unalert") != 1;
    if (!url_) {
        type_ = QRCodeResponseTypeInvalid;
    } else if (action == "unknown") {
        type_ = QRCodeResponseTypeUnknown;
    } else if (action == "open") {
        type_ = QRCodeResponseTypeOpen;
    } else if (action == "upgrade") {
        type_ = QRCodeResponseTypeUpgrade;
    } else {
        // An action that is missing or not one of the three is invalid even when the link parses.
        type_ = QRCodeResponseTypeInvalid;
    }
    return true;
}

bool QRCodeResponse::isWebpage() const {
    if (type_ == QRCodeResponseTypeInvalid || !url_) return false;
    // The scheme is compared lowercased, so "HTTPS" also counts as a web page.
    const std::string scheme = ns::lowercaseString(url_->scheme());
    return scheme == "http" || scheme == "https";
}
