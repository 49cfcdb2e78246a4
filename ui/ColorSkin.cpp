/*
 * Looks up skin colours in a table parsed from the main bundle's config.plist, kept behind a mutex
 * and read again only when the bundle's resource path changes. Every skinColorForKey overload ends
 * in the four-argument one, and the white fallback is applied only by the overloads without a
 * default colour.
 */
#include "ui/ColorSkin.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/ns/Bundle.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/PropertyList.h"
#include "platform/ns/String.h"
#include "platform/ns/Text.h"

namespace {

// Transparent hashing lets find take a string_view key without building a std::string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The parsed colour table of one resource folder. The bundle's resources do not change while the
// program runs, so the file is read once per folder rather than on every look-up.
struct SkinColorTable {
    std::string folder;
    std::unordered_map<std::string, ns::Ref<ui::Color>, TextHash, std::equal_to<>> colors;
};

std::shared_ptr<const SkinColorTable> readColorTable(const std::string& folder) {
    auto table = std::make_shared<SkinColorTable>();
    table->folder = folder;
    const ns::Ref<ns::Data> data = ns::dataWithContentsOfFile(folder + "/config.plist");
    // A missing file or a plist that is not a dictionary yields an empty table, which is still
    // cached for this folder, so every key then falls back.
    if (!data) return table;
    const auto entries = ns::cast<ns::Dictionary>(ns::PropertyListSerialization::propertyListWithData(*data));
    if (!entries) return table;
    for (const auto& [key, value] : *entries) {
        const auto name = ns::cast<ns::String>(key);
        const auto text = ns::cast<ns::String>(value);
        // Entries whose key or value is not a string, or whose value does not parse as a colour,
        // are skipped.
        if (!name || !text) continue;
        if (ns::Ref<ui::Color> color = colorWithRGBAString(text->str())) table->colors.emplace(name->str(), color);
    }
    return table;
}

std::shared_ptr<const SkinColorTable> colorTable() {
    static std::mutex mutex;
    static std::shared_ptr<const SkinColorTable> current;
    const ns::Ref<ns::Bundle> bundle = ns::Bundle::mainBundle();
    std::lock_guard lock(mutex);
    // The returned shared pointer keeps an old table alive for callers still holding it after a
    // folder change replaces it.
    if (!current || current->folder != bundle->resourcePath()) current = readColorTable(bundle->resourcePath());
    return current;
}

}  // namespace

ns::Ref<ui::Color> colorWithMaybeNilColor(const ns::Ref<ui::Color>& color) {
    return color ? color : ui::Color::whiteColor();
}

ns::Ref<ui::Color> skinColorForKey(std::string_view key) {
    return colorWithMaybeNilColor(skinColorForKey(key, ns::Ref<ui::Color>()));
}

ns::Ref<ui::Color> skinColorForKey(std::string_view key, const ns::Ref<ui::Color>& defaultColor) {
    return skinColorForKey(key, true, defaultColor);
}

ns::Ref<ui::Color> skinColorForKey(std::string_view key, bool cache) {
    return colorWithMaybeNilColor(skinColorForKey(key, cache, ns::Ref<ui::Color>()));
}

ns::Ref<ui::Color> skinColorForKey(std::string_view key, bool cache, const ns::Ref<ui::Color>& defaultColor) {
    (void)cache;
    const std::shared_ptr<const SkinColorTable> table = colorTable();
    const auto found = table->colors.find(key);
    return found != table->colors.end() ? found->second : defaultColor;
}

ns::Ref<ui::Color> colorWithRGBAString(std::string_view string) {
    const std::vector<std::string> parts = ns::componentsSeparatedByString(string, ",");
    if (parts.size() != 3 && parts.size() != 4) return {};
    const double alpha = parts.size() == 4 ? ns::doubleValue(parts[3]) : 1.0;
    // Example: "255, 128, 0" has three parts, giving red 1, green about 0.502, blue 0 and alpha 1;
    // "1,2" has two parts and gives nil.
    return ui::Color::colorWithRed(ns::doubleValue(parts[0]) / 255, ns::doubleValue(parts[1]) / 255,
                                   ns::doubleValue(parts[2]) / 255, alpha);
}
