/*
 * Builds the main bundle lazily from one process-wide configuration guarded by a mutex. The
 * resource folder comes from the override, the environment or the executable's folder. The info
 * dictionary is layered from generated keys, defaults and Info.plist. The setters change the
 * configuration and drop the cached bundle, so the next mainBundle call rebuilds it while earlier
 * holders keep the old one.
 */
#include "platform/ns/Bundle.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/ns/DataFile.h"
#include "platform/ns/FileErrors.h"
#include "platform/ns/Log.h"
#include "platform/ns/PropertyList.h"

namespace ns {

namespace {

namespace fs = std::filesystem;

struct MainBundleConfiguration {
    std::mutex mutex;
    std::optional<std::string> resourcePath;
    Ref<Dictionary> defaultInfo;
    Ref<Bundle> bundle;
};

MainBundleConfiguration& configuration() {
    static MainBundleConfiguration* const config = new MainBundleConfiguration;  // lives as long as the process
    return *config;
}

fs::path executablePath() {
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the name "app" is used, giving a relative "resources" folder
    // and the identifier "local.app".
    return error ? fs::path("app") : path;
}

std::string resourcePathFrom(const std::optional<std::string>& configured) {
    if (configured) return *configured;
    // An empty variable counts as unset.
    if (const char* env = std::getenv("LZ_RESOURCES_DIR"); env && *env) return env;
    return (executablePath().parent_path() / "resources").string();
}

Ref<Dictionary> bundleInfoFor(const std::string& resourcePath, const Ref<Dictionary>& defaults) {
    std::string executable = executablePath().filename().string();
    auto info = MutableDictionary::of({
        {kBundleExecutableKey, str(executable)},
        {kBundleIdentifierKey, str("local." + executable)},
        {kBundleVersionKey, str("1.0")},
    });
    if (defaults) info->addEntriesFromDictionary(*defaults);
    std::string path = resourcePath + "/Info.plist";
    Ref<Error> error;
    // The file is read only up to kStateFileSizeLimit. A missing file is skipped silently; other
    // read failures and a top level that is not a dictionary are logged and that layer is skipped.
    if (auto data = dataWithContentsOfFile(path, &error, kStateFileSizeLimit)) {
        auto plist = cast<Dictionary>(PropertyListSerialization::propertyListWithData(*data, 0, &error));
        if (plist) {
            info->addEntriesFromDictionary(*plist);
        } else {
            log::error("{} is ignored: {}", path,
                       error ? error->localizedDescription() : "it does not hold a dictionary");
        }
    } else if (error->code() != FileReadNoSuchFileError) {
        log::error("{} is ignored: {}", path, error->localizedDescription());
    }
    return info;
}

}  // namespace

// Trailing slashes are removed, but a lone "/" stays: "res//" becomes "res".
Bundle::Bundle(std::string path, Ref<Dictionary> info)
    : path_(std::move(path)), info_(info ? std::move(info) : make<Dictionary>()) {
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

Ref<Bundle> Bundle::mainBundle() {
    auto& config = configuration();
    std::lock_guard lock(config.mutex);
    // Built under the lock, so callers racing on first use share one bundle.
    if (!config.bundle) {
        std::string path = resourcePathFrom(config.resourcePath);
        config.bundle = make<Bundle>(path, bundleInfoFor(path, config.defaultInfo));
    }
    return config.bundle;
}

void Bundle::setMainResourcePath(std::optional<std::string> path) {
    auto& config = configuration();
    // Declared before the lock guard, so the old bundle is destroyed after the mutex is unlocked.
    Ref<Bundle> previous;  // released after the lock
    std::lock_guard lock(config.mutex);
    config.resourcePath = std::move(path);
    previous = std::move(config.bundle);
}

void Bundle::setDefaultInfoDictionary(Ref<Dictionary> info) {
    auto& config = configuration();
    Ref<Bundle> previous;
    std::lock_guard lock(config.mutex);
    config.defaultInfo = std::move(info);
    previous = std::move(config.bundle);
}

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type,
                                                   std::string_view directory) const {
    if (name.empty()) return std::nullopt;
    // A leading dot is dropped, so type ".png" and type "png" both give "name.png".
    if (!type.empty() && type.front() == '.') type.remove_prefix(1);
    std::string file(name);
    if (!type.empty()) {
        file += '.';
        file += type;
    }
    fs::path path(path_);
    if (!directory.empty()) path /= directory;
    path /= file;
    std::error_code error;
    // A directory counts as found, and an error from the check counts as absent.
    if (!fs::exists(path, error)) return std::nullopt;
    return path.string();
}

std::string Bundle::bundleIdentifier() const {
    auto identifier = cast<String>(info_->objectForKey(kBundleIdentifierKey));
    return identifier ? identifier->str() : std::string();
}

std::string Bundle::displayName() const {
    for (const char* key : {kBundleDisplayNameKey, kBundleNameKey, kBundleExecutableKey}) {
        auto name = cast<String>(info_->objectForKey(key));
        if (name && !name->str().empty()) return name->str();
    }
    return "";
}

}  // namespace ns
