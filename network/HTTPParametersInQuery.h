#pragma once

// Whether a request of the method sends its parameters in the URL's query (GET, HEAD, DELETE)
// rather than in its body: the client's requests and a wrapper's resent ones agree on it.

#include <string_view>

inline bool carriesParametersInQuery(std::string_view method) {
    return method == "GET" || method == "HEAD" || method == "DELETE";
}
