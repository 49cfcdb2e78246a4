/*
 * Sends one account request and turns its raw reply into a KQAccountReply. It also builds the
 * account dictionary that a sign-in reply makes and reads the bundle version used in the version
 * header. sendAccountRequest makes a new network client per call and keeps it alive through
 * keepClientUntilReply until the reply arrives. Every outcome passes through readReply before it
 * reaches the caller's block.
 */
#include "shell/KQAccountRequest.h"

#include "foundation/DictionaryTypeCast.h"
#include "foundation/ObjectSafeBlock.h"
#include "network/LZClientKeptByOwner.h"
#include "network/LZNetworkClient.h"
#include "network/LZNetworkErrorHandler.h"
#include "network/LZServiceRoots.h"
#include "shell/KQAccountManager.h"
#include "platform/ns/Array.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

KQAccountReply readReply(const ns::Id& reply, const ns::Ref<ns::Error>& error) {
    KQAccountReply read;
    // A transport error wins over any reply body, and a reply that is not a dictionary becomes the
    // parsing error.
    read.error = error;
    if (error) return read;
    read.data = ns::cast<ns::Dictionary>(reply);
    if (!read.data) {
        read.error = LZNetworkErrorHandler::parsingError();
        return read;
    }
    read.message = lz_stringForKey(lz_dictForKey(read.data, "error"), "message");
    return read;
}

}  // namespace

void sendAccountRequest(ns::Object& owner, const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                        KQAccountRequestOptions options, KQAccountReplyBlock completion) {
    auto client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(kKVNServiceBaseURL()));
    if (options.sendsVersion) client->setHeaderWithVersion(bundleVersion());
    if (options.authorizationToken) client->setAuthorizationHeaderWithToken(options.authorizationToken);
    auto done = keepClientUntilReply(
        owner, client, [completion = std::move(completion)](const ns::Id& reply, const ns::Ref<ns::Error>& error) {
            if (completion) completion(readReply(reply, error));
        });
    const auto wrapper = options.method == KQAccountRequestMethod::Get ? client->getPath(path, parameters, done)
                                                                       : client->postPath(path, parameters, done);
    // Tags the request with the owner's safe-block identifier. When the client returns no wrapper,
    // the request carries no tag.
    if (wrapper) wrapper->setSafeBlockObjectIdentifier(safeBlockIdentifier(owner));
}

std::optional<std::string> accountIDFromValue(const ns::Id& value) {
    if (!ns::cast<ns::String>(value) && !ns::cast<ns::Number>(value)) return std::nullopt;
    // Numbers pass through typeCastString, and any value that casts to an empty text names no
    // account.
    auto text = typeCastString(value);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

ns::Ref<ns::MutableDictionary> accountDictFromReply(const ns::Ref<ns::Dictionary>& data,
                                                    const ns::Ref<ns::Dictionary>& base) {
    auto token = lz_stringForKey(data, KQAccountDictTokenKey);
    // A reply with no non-empty token gives null before base is copied, so base is never touched.
    if (!data || !token || token->empty()) return {};
    auto accountDict = base ? base->mutableCopy() : ns::make<ns::MutableDictionary>();
    accountDict->addEntriesFromDictionary(*data);
    // Reply members override base, except a phone that names no account. Base {phone: "123"} with
    // a reply of {phone: "", access_token: "t"} keeps phone "123".
    if (!accountIDFromValue(data->objectForKey("phone")))
        accountDict->setObject(lz_objectForKey(base, "phone"), "phone");
    return accountDict;
}

std::optional<std::string> bundleVersion() {
    auto bundle = ns::Bundle::mainBundle();
    if (auto version = ns::cast<ns::String>(bundle->objectForInfoDictionaryKey(ns::kBundleVersionKey))) {
        return version->str();
    }
    if (auto version = ns::cast<ns::String>(bundle->infoDictionary()->objectForKey(ns::kBundleVersionKey))) {
        return version->str();
    }
    return std::nullopt;
}
