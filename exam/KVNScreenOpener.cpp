/*
 * Keeps one maker per class name in a map that is created on first use. makeScreen looks up the
 * maker by inputs.className and logs a miss instead of failing.
 */
#include "exam/KVNScreenOpener.h"

#include <map>

#include "platform/ns/Log.h"

namespace {

std::map<std::string, KVNScreenMaker>& makers() {
    static std::map<std::string, KVNScreenMaker> table;
    return table;
}

}  // namespace

void registerScreenMaker(const std::string& className, KVNScreenMaker maker) {
    if (maker) {
        // Registering the same class again replaces its earlier maker.
        makers()[className] = std::move(maker);
    } else {
        makers().erase(className);
    }
}

ns::Ref<ui::ViewController> makeScreen(const KVNScreenInputs& inputs) {
    const auto found = makers().find(inputs.className);
    if (found == makers().end()) {
        ns::log::info("no screen registered for {}", inputs.className);
        return nullptr;
    }
    return found->second(inputs);
}
