#include "exam/KVNExamServiceClient.h"

#include "foundation/DictionaryTypeCast.h"
#include "network/LZServiceRoots.h"
#include "shell/KQAccountManager.h"

ns::Ref<LZNetworkClient> makeExamServiceClient() {
    auto client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(kKVNServiceBaseURL()));
    const ns::Ref<KQAccount>& account = KQAccountManager::sharedManager()->currentAccount();
    client->setAuthorizationHeaderWithToken(account ? account->token() : std::nullopt);
    return client;
}

std::optional<std::string> examReplyFailureMessage(const ns::Id& reply) {
    return lz_stringForKey(lz_dictForKey(ns::cast<ns::Dictionary>(reply), "error"), "message");
}
