#pragma once

// What a running session hands its frames to. Outputs are told on the main thread, one frame at a
// time, and pass the frame on to their delegate's queue.

#include "platform/av/CaptureFrameSource.h"
#include "platform/ns/Object.h"

namespace av {

class CaptureOutput : public ns::Object {
    NS_OBJECT_NAMED(CaptureOutput, "AVCaptureOutput", ns::Object)
public:
    virtual void deliverFrame(const CaptureFrame& frame) = 0;
};

}  // namespace av
