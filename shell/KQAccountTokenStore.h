#pragma once

// Where account tokens are kept: in the keychain under the account id, never in the user
// defaults with the rest of the saved account.

#include <optional>
#include <string>

class KQAccountTokenStore {
public:
    static std::optional<std::string> tokenForAccountID(const std::string& accountID);
    // Keeps the token for the account, or forgets the account's token when there is none.
    static void setTokenForAccountID(const std::optional<std::string>& token, const std::string& accountID);
};
