#pragma once

// Express companies as the courier screens offer them: a dictionary {"com_name": display name,
// "com_code": company code}.

#include "platform/ns/Array.h"

inline constexpr const char* KQExpressCompanyNameKey = "com_name";
inline constexpr const char* KQExpressCompanyCodeKey = "com_code";

// The 16 alphabetical groups of the courier company list (initials A to Z), 29 companies in all:
// a new mutable array of immutable groups, so that a history group can be put in front.
ns::Ref<ns::MutableArray> KQExpressCompanyGroups();
