/*
 * Keeps one keychain password per account id under a single service name. A missing token deletes
 * the item, and a present token updates the item or adds one when none exists yet; any other
 * failure is logged.
 */
#include "shell/KQAccountTokenStore.h"

#include "platform/ns/Keychain.h"
#include "platform/ns/Log.h"

namespace {

constexpr const char* kTokenService = "KQAccountToken";

}  // namespace

std::optional<std::string> KQAccountTokenStore::tokenForAccountID(const std::string& accountID) {
    return ns::Keychain::password(kTokenService, accountID);
}

void KQAccountTokenStore::setTokenForAccountID(const std::optional<std::string>& token, const std::string& accountID) {
    ns::Ref<ns::Error> error;
    if (!token) {
        // A delete that fails because no item exists is expected and is not logged.
        if (!ns::Keychain::deletePassword(kTokenService, accountID, &error) && error &&
            error->code() != ns::kKeychainItemNotFound) {
            ns::log::error("Could not forget the token of an account: {}", error->localizedDescription());
        }
        return;
    }
    if (ns::Keychain::updatePassword(kTokenService, accountID, *token, &error)) return;
    if (error && error->code() == ns::kKeychainItemNotFound &&
        ns::Keychain::addPassword(kTokenService, accountID, *token, &error)) {
        return;
    }
    ns::log::error("Could not keep the token of an account: {}", error ? error->localizedDescription() : std::string());
}
