/*
 * Splits at each "&" and keeps a piece only with exactly one "=": "a=1&b&c=2=3&d=" yields (a, 1)
 * and (d, empty), and the views point into `query`, which must outlive them.
 */
#include "platform/net/QueryString.h"

namespace ns {

std::vector<std::pair<std::string_view, std::string_view>> queryPairs(std::string_view query) {
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    while (true) {
        const std::size_t end = query.find('&');
        const std::string_view piece = query.substr(0, end);
        const std::size_t equals = piece.find('=');
        if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos) {
            pairs.emplace_back(piece.substr(0, equals), piece.substr(equals + 1));
        }
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return pairs;
}

}  // namespace ns
