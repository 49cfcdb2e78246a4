/*
 * Writes a new nickname or avatar URL for the signed-in account, through its saved entry when the
 * store has one.
 */
#include "shell/KQAccountEdits.h"

#include "platform/ns/String.h"
#include "shell/KQAccountManager.h"

void saveCurrentAccountMember(KQAccountMember member, const std::string& value) {
    auto manager = KQAccountManager::sharedManager();
    const ns::Ref<KQAccount> account = manager->currentAccount();
    if (!account) return;
    const auto& accountID = account->phoneNumber();
    // Without a phone number there is no account id to look up, so the account is treated as
    // having no saved entry.
    const ns::Ref<ns::Dictionary> saved = accountID ? manager->savedAccountDict(*accountID) : nullptr;
    if (!saved || saved->empty()) {
        if (member == KQAccountMember::Name) account->setName(value);
        if (member == KQAccountMember::HeadURL) account->setHeadUrl(value);
        return;
    }
    // Only the chosen key changes in the copy; every other member is saved back as it was.
    auto changed = saved->mutableCopy();
    changed->setObject(ns::str(value), member == KQAccountMember::Name ? "name" : "head_img_url");
    manager->saveAccountDict(changed, false);
}
