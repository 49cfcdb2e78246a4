// The preset table and what the router reads from links before routing them.

#include <array>

#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "foundation/StringUtils.h"
#include "foundation/URLUtilities.h"
#include "navigation/LZUniversalOpenUrlManager.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/PropertyList.h"
#include "platform/ns/Text.h"

namespace {

// The scheme a link without one is given, and the prefix of the browser link that a web link is
// wrapped into.
constexpr std::string_view kOwnScheme = "tolvmivra://";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Matches only the lower-case prefixes, so markQuery lowers the text before asking.
bool isWebLink(std::string_view text) {
    return startsWith(text, "http://") || startsWith(text, "https://");
}

// Inserts "?" after the last "/" when the path holds "=" and nothing after that "/" is a query
// yet: own links written as "host/key=value" carry their parameters that way. Web links keep
// their paths as they are.
ns::Ref<ns::URL> markQuery(const ns::Ref<ns::URL>& url) {
    if (!url || isWebLink(ns::lowercaseString(url->absoluteString()))) return url;
    if (url->path().find('=') == std::string::npos) return url;
    const std::string& text = url->absoluteString();
    const std::size_t slash = text.rfind('/');
    // A "?" after the last slash already marks a query, so the URL is kept; the rebuilt text below
    // is parsed again and gives nil if the platform refuses it.
    if (slash == std::string::npos || text.find('?', slash) != std::string::npos) return url;
    return ns::URL::withString(text.substr(0, slash + 1) + "?" + text.substr(slash + 1));
}

}  // namespace

// Starts from an empty table, so a missing resource or an unreadable file leaves the router with
// no presets rather than the old ones.
void LZUniversalOpenUrlManager::resetPresetDictionaryFromFile() {
    presetDict_ = ns::make<ns::MutableDictionary>();
    const std::optional<std::string> path = ns::Bundle::mainBundle()->pathForResource("openurlpreset", "plist");
    if (!path) return;
    const ns::Ref<ns::Data> data = ns::dataWithContentsOfFile(*path);
    if (!data) return;
    // A property list whose root is not a dictionary casts to nil and leaves the table empty.
    resetPresetDictionary(presetDict_,
                          ns::cast<ns::Dictionary>(ns::PropertyListSerialization::propertyListWithData(*data)));
}

void LZUniversalOpenUrlManager::resetPresetDictionary(const ns::Ref<ns::MutableDictionary>& target,
                                                      const ns::Ref<ns::Dictionary>& source) {
    if (!target || !source) return;
    for (const auto& [key, value] : *source) {
        const ns::Ref<ns::Dictionary> node = ns::cast<ns::Dictionary>(value);
        const ns::Ref<ns::String> name = ns::cast<ns::String>(key);
        if (!node || !name) continue;
        // A dictionary holding both "create" and "eject" is a leaf, kept as entry data named by
        // its key; any other dictionary becomes a nested level built recursively, so each entry
        // sits at the end of a key path of scheme, host and path components.
        if (node->objectForKey("create") && node->objectForKey("eject")) {
            setSafeObject(*target, ns::make<LZOpenUrlData>(name->str(), *node), key);
        } else {
            const ns::Ref<ns::MutableDictionary> inner = ns::make<ns::MutableDictionary>();
            target->setObject(inner, key);
            resetPresetDictionary(inner, node);
        }
    }
}

ns::Ref<LZOpenUrlData> LZUniversalOpenUrlManager::presetDataByUrl(const ns::Ref<ns::URL>& url) const {
    if (!url || !presetDict_) return {};
    std::vector<std::string> keys;
    if (!url->scheme().empty()) keys.push_back(ns::lowercaseString(url->scheme()));
    if (const std::string host = url->host(); !host.empty()) keys.push_back(ns::lowercaseString(host));
    for (const std::string& component : url->pathComponents()) {
        if (component != "/") keys.push_back(ns::lowercaseString(component));
    }
    ns::Id node = presetDict_;
    // Walks one level per key; a missing key or a node that is not a dictionary ends the walk with
    // nil.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ns::Ref<ns::Dictionary> dictionary = ns::cast<ns::Dictionary>(node);
        if (!dictionary) return {};
        node = dictionary->objectForKey(keys[i]);
        if (const ns::Ref<LZOpenUrlData> entry = ns::cast<LZOpenUrlData>(node)) {
            return i + 1 == keys.size() ? entry : ns::Ref<LZOpenUrlData>();
        }
    }
    return {};
}

ns::Ref<ns::URL> LZUniversalOpenUrlManager::getValidUrl(const ns::Ref<ns::URL>& url, bool keepNativeUrl) {
    if (!url) return {};
    ns::Ref<ns::URL> valid = url;
    const std::string& text = url->absoluteString();
    if (text.find("://") == std::string::npos) {
        // A link whose escapes do not decode is not routable.
        const std::optional<std::string> decoded = percentDecodedString(text);
        if (!decoded) return {};
        valid =
            ns::URL::withString(decoded->find("://") != std::string::npos ? *decoded : std::string(kOwnScheme) + text);
    }
    valid = markQuery(valid);
    // Unless the native form is kept, a web link becomes the own browser link carrying the whole
    // encoded link as its url parameter, so it is looked up under the browser entry and not under
    // http or https.
    if (valid && !keepNativeUrl && isWebLink(valid->absoluteString())) {
        valid = ns::URL::withString(std::string(kOwnScheme) +
                                    "browser/?url=" + urlEncodedString(std::string_view(valid->absoluteString())));
    }
    if (valid) {
        const std::string lower = ns::lowercaseString(valid->absoluteString());
        if (startsWith(lower, "mivra://") || startsWith(lower, "mivrasso://")) {
            valid = ns::URL::withString("tolv" + valid->absoluteString());
        }
    }
    return valid;
}

ns::Ref<ns::URL> LZUniversalOpenUrlManager::urlFromLinkText(const std::string& text) {
    const std::string trimmed = trimmedString(text);
    if (ns::Ref<ns::URL> url = ns::URL::withString(trimmed)) return url;
    // Escaping happens only when the trimmed text does not parse as it stands, so an already
    // escaped link is not escaped twice.
    return ns::URL::withString(urlPlainEscapedString(trimmed));
}

ns::Ref<LZOpenUrlData> LZUniversalOpenUrlManager::checkPresetDataByString(const std::optional<std::string>& text,
                                                                          bool native) const {
    // Nil for a missing or empty text and for a text that is no URL even after escaping; native
    // keeps web links under their own scheme keys.
    if (!text || text->empty()) return {};
    const ns::Ref<ns::URL> url = urlFromLinkText(*text);
    if (!url) return {};
    return presetDataByUrl(getValidUrl(url, native));
}

bool LZUniversalOpenUrlManager::isMivRaSchemeWithUrl(const ns::Ref<ns::URL>& url) const {
    if (!url) return false;
    const std::string& text = url->absoluteString();
    // Compared case-sensitively against the text as written; the last prefix is the messaging
    // callback scheme set on this router.
    const std::array<std::string, 5> prefixes{"tolvmivra://", "tolvmivrasso://", "mivra://", "mivrasso://",
                                              messagingCallbackScheme_ + "://"};
    for (const std::string& prefix : prefixes) {
        if (startsWith(text, prefix)) return true;
    }
    return false;
}

ns::Ref<ns::Dictionary> LZUniversalOpenUrlManager::dictionaryWithOpenUrlLink(const std::optional<std::string>& link) {
    if (!link || link->empty()) return {};
    const ns::Ref<ns::URL> url = ns::URL::withString(*link);
    if (!url || !url->query()) return {};
    // Each pair splits at its first "=", so a value that itself holds "=" (an unescaped link)
    // is kept whole.
    const ns::Ref<ns::MutableDictionary> pairs = ns::make<ns::MutableDictionary>();
    std::string_view query = *url->query();
    while (true) {
        const std::size_t amp = query.find('&');
        // Pieces without "=" are skipped; keys are lower-cased, so "A" and "a" share one key and
        // the later piece wins.
        const std::string_view piece = query.substr(0, amp);
        if (const std::size_t equals = piece.find('='); equals != std::string_view::npos) {
            const std::string written(piece.substr(equals + 1));
            // "+" is read as a space before percent-decoding, and a value that fails to decode or
            // decodes to empty keeps its written text; "?Name=a+b" yields {"name": "a b"}.
            const std::optional<std::string> decoded =
                percentDecodedString(ns::stringByReplacingOccurrencesOfString(written, "+", "%20"));
            pairs->setObject(ns::str(decoded && !decoded->empty() ? *decoded : written),
                             ns::lowercaseString(piece.substr(0, equals)));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return pairs;
}

std::optional<std::string> LZUniversalOpenUrlManager::paraValueWithKey(
    const std::string& key, const ns::Ref<ns::Dictionary>& schemeParaDict,
    const ns::Ref<ns::MutableDictionary>& openUrlParaDict, const std::optional<std::string>& url) {
    if (key.empty()) return std::nullopt;
    // A value counts only when present and non-empty, so an empty string in an earlier source
    // falls through to the next one.
    const auto present = [](const std::optional<std::string>& value) { return value && !value->empty(); };
    if (std::optional<std::string> value = lz_stringForKey(openUrlParaDict, key); present(value)) return value;
    // The second source is the dictionary under "createUrlParaDict" in the in-app parameters.
    if (std::optional<std::string> value = lz_stringForKey(lz_dictForKey(openUrlParaDict, "createUrlParaDict"), key);
        present(value)) {
        return value;
    }
    if (std::optional<std::string> value = lz_stringForKey(schemeParaDict, key); present(value)) return value;
    if (url && !url->empty()) {
        if (std::optional<std::string> value = urlQueryValueForKey(*url, key); present(value)) return value;
    }
    return std::nullopt;
}
