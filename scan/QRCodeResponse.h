#pragma once

// What the decode service answers for a scanned text: open a link, ask for an upgrade, or
// nothing known.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/LZModelObject.h"
#include "platform/net/URL.h"

enum QRCodeResponseType : std::int64_t {
    QRCodeResponseTypeInvalid = -1,
    QRCodeResponseTypeUnknown = 0,
    QRCodeResponseTypeOpen = 1,
    QRCodeResponseTypeUpgrade = 2,
};

class QRCodeResponse final : public LZModelObject {
    NS_OBJECT(QRCodeResponse, LZModelObject)
public:
    QRCodeResponse() = default;
    // A response for a bare link: open it, or invalid when the text is no link.
    static ns::Ref<QRCodeResponse> withURLString(const std::optional<std::string>& text);

    // "action" ("unknown", "open", "upgrade"), "url", "qr" and "unalert"; the type is invalid
    // without a link.
    bool updateWithDictionary(const ns::Id& dictionary) override;

    std::int64_t type() const { return type_; }
    const ns::Ref<ns::URL>& url() const { return url_; }
    const std::optional<std::string>& content() const { return content_; }
    // The user is asked before a link opens, unless the service's "unalert" is 1.
    bool shouldDisplayConfirmMessage() const { return shouldDisplayConfirmMessage_; }
    // A web page: an http or https link of a valid response.
    bool isWebpage() const;
    // A second link to fall back on; no reply carries one.
    const ns::Ref<ns::URL>& backupUrl() const { return backupUrl_; }
    void setBackupUrl(ns::Ref<ns::URL> url) { backupUrl_ = std::move(url); }

private:
    std::int64_t type_ = QRCodeResponseTypeInvalid;
    ns::Ref<ns::URL> url_;
    std::optional<std::string> content_;
    bool shouldDisplayConfirmMessage_ = true;
    ns::Ref<ns::URL> backupUrl_;
};
