#pragma once

// What the kits' stand-ins answer when nothing scripted them: the bundle resource
// "ClosedKitStandIns.json", for a run of the application without the real kits, e.g.
//     {"messagingAppInstalled": true,
//      "signedInUser": {"uid": "…", "nickname": "…", "credentialToken": "…"}}
// A missing or unreadable file answers as an empty dictionary.

#include "platform/ns/Dictionary.h"

namespace kits {

ns::Ref<ns::Dictionary> standInAnswers();
// Tests: from now on the answers are empty until the next call with NO.
void setStandInAnswersIgnored(bool ignored);

}  // namespace kits
