#pragma once

#include <cstdint>

// The scan screen's states.
enum QRCodeReaderState : std::uint64_t {
    QRCodeReaderStatePreparing = 0,
    QRCodeReaderStateScanning = 1,
    QRCodeReaderStateStopped = 2,
    // The application is not active.
    QRCodeReaderStatePaused = 3,
    // A result was taken: the screen closes.
    QRCodeReaderStateResultTaken = 4,
};
