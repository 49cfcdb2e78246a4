#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Error.h"

class QRCodeView;

// What the camera view reports, always on the main queue. Every method is optional.
class QRCodeViewDelegate {
public:
    virtual ~QRCodeViewDelegate() = default;
    virtual void qrCodeViewWillDecode(QRCodeView& /*view*/) {}
    // Type 0 for a QR code, 1 for any other symbol; no text when the code's bytes are none.
    virtual void qrCodeViewDidDecode(QRCodeView& /*view*/, const std::optional<std::string>& /*result*/,
                                     std::int64_t /*resultType*/) {}
    virtual void qrCodeViewDidFailToDecode(QRCodeView& /*view*/, const ns::Ref<ns::Error>& /*error*/) {}
};

inline constexpr const char* QRCodeViewErrorDomain = "QRCodeViewErrorDomain";
