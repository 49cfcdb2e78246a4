#pragma once

// The client of one exam-service request: a fresh client on the exam service root that carries
// the current account's token. The caller keeps it until its request has finished.

#include "network/LZNetworkClient.h"

ns::Ref<LZNetworkClient> makeExamServiceClient();
