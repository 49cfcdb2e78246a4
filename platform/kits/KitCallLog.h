#pragma once

// What the closed kits' stand-ins were asked, in order, across all three kits, so that a test can
// check the order of the calls as well as what each was given. Secrets are never kept: a call
// that passes one records only that it did. Main thread only.

#include <string>
#include <vector>

namespace kits {

struct KitCall {
    std::string kit;
    std::string operation;
    std::vector<std::string> arguments;

    bool operator==(const KitCall&) const = default;
};

class KitCallLog {
public:
    static void record(KitCall call);
    static const std::vector<KitCall>& calls();
    // The calls of one kit, in order.
    static std::vector<KitCall> callsOf(const std::string& kit);
    static void clear();
};

// Forgets the calls and every scripted answer of the three kits, and stops reading their
// answers from the bundle: tests script what they need.
void resetKitsForTesting();

}  // namespace kits
