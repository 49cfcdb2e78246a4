/*
 * Makes exam-service clients carrying the current account's token and reads the failure message
 * out of a reply.
 */
#include "exam/KVNExamServiceClient.h"

#include "foundation/DictionaryTypeCast.h"
#include "network/LZNetworkErrorHandler.h"
#include "network/LZServiceRoots.h"
#include "shell/KQAccountManager.h"

ns::Ref<LZNetworkClient> makeExamServiceClient() {
    auto client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(kKVNServiceBaseURL()));
    const ns::Ref<KQAccount>& account = KQAccountManager::sharedManager()->currentAccount();
    // With no signed-in account the header gets no token.
    client->setAuthorizationHeaderWithToken(account ? account->token() : std::nullopt);
    return client;
}

std::optional<std::string> examReplyFailureMessage(const ns::Id& reply) {
    const ns::Ref<ns::Dictionary> data = ns::cast<ns::Dictionary>(reply);
    // A reply that is not a dictionary reports the parse error's text.
    if (!data) return LZNetworkErrorHandler::parsingError()->localizedDescription();
    // Empty when "error"."message" is absent, which callers take as success.
    return lz_stringForKey(lz_dictForKey(data, "error"), "message");
}
