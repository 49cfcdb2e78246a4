/*
 * Keeps the run modes in a map made inside a function on first use, so that modes registering from
 * other files' static initializers find it ready whatever order those files start in.
 */
#include "app/program/RunMode.h"

#include <cstdio>
#include <map>

#include "platform/web/WebKitSpareEngines.h"

namespace {

std::map<std::string, RunMode>& modes() {
    static std::map<std::string, RunMode> registered;
    return registered;
}

}  // namespace

bool registerRunMode(const std::string& name, RunMode mode) {
    // A second mode under a taken name is dropped and false is returned.
    return modes().emplace(name, std::move(mode)).second;
}

RunMode runModeNamed(const std::string& name) {
    auto found = modes().find(name);
    return found == modes().end() ? RunMode() : found->second;
}

std::vector<std::string> runModeNames() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, mode] : modes()) names.push_back(name);
    return names;
}

bool useWebEngine() {
    if (web::WebKitSpareEngines::install()) return true;
    std::fprintf(stderr, "the web engine cannot run here (no display): question stems and pages stay blank\n");
    return false;
}
