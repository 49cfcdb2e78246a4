#pragma once

#include "tools/sample_service/Fixtures.h"
#include "tools/sample_service/Store.h"

namespace sampleservice {

// Writes the fixture accounts (with hashed passwords), their senders and their orders into a
// new database and marks it seeded, so that a restart keeps what requests changed since.
void seedStore(Store& store, const Fixtures& fixtures);

}  // namespace sampleservice
