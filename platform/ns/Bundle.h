#pragma once

// The application's bundle: a folder of resources and an info dictionary.
//
// The main bundle's resource folder is, in order of precedence: the folder set with
// setMainResourcePath (tests set one), the LZ_RESOURCES_DIR environment variable, or the folder
// "resources" beside the executable. Its info dictionary holds CFBundleExecutable (the
// executable's file name), CFBundleIdentifier ("local.<executable>") and CFBundleVersion ("1.0"),
// then the entries set with setDefaultInfoDictionary, then those of an "Info.plist" in the
// resource folder, each layer replacing the keys it has.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Object.h"

namespace ns {

inline constexpr const char* kBundleExecutableKey = "CFBundleExecutable";
inline constexpr const char* kBundleIdentifierKey = "CFBundleIdentifier";
inline constexpr const char* kBundleVersionKey = "CFBundleVersion";
inline constexpr const char* kBundleNameKey = "CFBundleName";
inline constexpr const char* kBundleDisplayNameKey = "CFBundleDisplayName";

class Bundle : public Object {
    NS_OBJECT_NAMED(Bundle, "NSBundle", Object)
public:
    // A bundle whose resources are directly in `path`, with the given info dictionary.
    Bundle(std::string path, Ref<Dictionary> info);

    // The main bundle of the current configuration; a change of configuration gives a new one.
    static Ref<Bundle> mainBundle();
    // An empty value goes back to the environment or the default.
    static void setMainResourcePath(std::optional<std::string> path);
    static void setDefaultInfoDictionary(Ref<Dictionary> info);

    // The phone's bundles are flat: the bundle and its resources are the same folder.
    const std::string& bundlePath() const { return path_; }
    const std::string& resourcePath() const { return path_; }

    // The path of "<name>.<type>" (or of `name` alone when the type is empty) in the resource
    // folder or in its subfolder `directory`, when something exists there.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type) const {
        return pathForResource(name, type, {});
    }
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type,
                                               std::string_view directory) const;

    const Ref<Dictionary>& infoDictionary() const { return info_; }
    Id objectForInfoDictionaryKey(std::string_view key) const { return info_->objectForKey(key); }
    // CFBundleIdentifier as text ("" when it is not a string).
    std::string bundleIdentifier() const;
    // The name people see: CFBundleDisplayName, else CFBundleName, else CFBundleExecutable (the
    // first of them that is a non-empty text).
    std::string displayName() const;

private:
    std::string path_;
    Ref<Dictionary> info_;
};

}  // namespace ns
