#pragma once

// What the courier screens take of a list a reply brings: a list of any length would be built,
// stored and laid out on the main thread, so each screen takes it up to a bound far above what the
// service sends.

#include <cstddef>

#include "platform/ns/Array.h"

// The list as it is when it holds at most `limit` elements; else its first `limit`.
ns::Ref<ns::Array> boundedReplyList(const ns::Ref<ns::Array>& list, std::size_t limit);
