#pragma once

// Writing a changed member (the nickname, the avatar URL) into the current account. The saved
// entry is read through the account store, which keeps the token apart and merges it back, and
// saved again without a push request. An account the store holds no saved entry for (a guest)
// takes the change on the current account only, and nothing is saved: saving an entry without
// its account id would drop the account.

#include <string>

enum class KQAccountMember { Name, HeadURL };

void saveCurrentAccountMember(KQAccountMember member, const std::string& value);
