#pragma once

// Parameter dictionaries as (field, value) pairs and as query strings: a nested dictionary under
// k gives the fields k[j], a list under k gives k[] once per element.

#include <string>
#include <vector>

#include "platform/ns/Dictionary.h"

struct HTTPQueryStringPair {
    std::string field;
    ns::Id value;
};

std::vector<HTTPQueryStringPair> HTTPQueryStringPairsFromDictionary(const ns::Dictionary& parameters);

// "field=value" pairs joined by "&", in the dictionary's order, each side escaped as a query
// component (":/.?&=;+!@$()~" included).
std::string HTTPQueryStringFromParameters(const ns::Dictionary& parameters);
