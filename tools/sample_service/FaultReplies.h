#pragma once

#include "tools/sample_service/Fault.h"
#include "tools/sample_service/Reply.h"

namespace sampleservice {

// The members as the children of one XML root, nested objects as nested elements.
Reply xmlReply(const Json& members);

// Whether the fault answers in place of the route (the route then changes nothing).
bool replacesAnswer(const Fault& fault);
// The answer of such a fault; `xml` for a route that answers XML.
Reply faultReply(const Fault& fault, bool xml);
// A JSON answer with its members turned to the wrong types, as Fault::wrongTypes says; any other
// answer stays.
Reply withWrongTypes(Reply reply, const Fault& fault);
// A JSON answer with its members grown as Fault::hugeText or Fault::hugeList says; any other
// answer stays.
Reply withHugeMembers(Reply reply, const Fault& fault);

// A JSON answer with its picture addresses replaced, as Fault::fileURLPicture says; any other
// answer stays.
Reply withFileURLPictures(Reply reply, const Fault& fault);
// A JSON answer with its named members set, as Fault::wrongValue says; any other answer stays.
Reply withWrongValues(Reply reply, const Fault& fault);

}  // namespace sampleservice
