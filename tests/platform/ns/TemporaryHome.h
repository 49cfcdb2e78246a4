#pragma once

#include <optional>

#include "platform/ns/Paths.h"
#include "tests/platform/ns/TemporaryFolder.h"

// A fresh temporary folder that is the application's home (Documents, Library, Caches, tmp) for
// as long as it lives. Stores that look their folders up once per process need one home per
// test suite or program, so suites make it in SetUpTestSuite.
class TemporaryHome : public TemporaryFolder {
public:
    TemporaryHome() { ns::setApplicationHomeDirectory(path()); }
    ~TemporaryHome() { ns::setApplicationHomeDirectory(std::nullopt); }
};
