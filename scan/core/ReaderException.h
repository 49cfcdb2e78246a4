#pragma once

#include "scan/core/Exception.h"

namespace zxing {

// A reader found no code, or could not finish one it started on.
class ReaderException : public Exception {
public:
    using Exception::Exception;
};

}  // namespace zxing
