/*
 * Keeps the current account and everything tied to it: saved entries and per-account histories in
 * the user defaults, tokens in the keychain through KQAccountTokenStore, a database queue on the
 * account's file, and the company groups with any history at index 0. Every save or reload goes
 * through setCurrentAccount, which reopens the queue and calls reloadCompany, so currentCompanys_
 * must be set before an account is first made current. Per-account values use keys that accountKey
 * builds from the current account's phone number, so they follow whichever account is current at
 * the time.
 */
#include "shell/KQAccountManager.h"

#include <mutex>

#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "shell/KQAccountTokenStore.h"
#include "shell/KQDatabaseManager.h"
#include "shell/KQExpressCompany.h"

namespace {

// The 16 alphabetical groups; one more means a history group stands in front.
constexpr std::size_t kAlphabeticalGroupCount = 16;

// Guards the lazily made shared manager. The mutex covers only its creation and release, not the
// manager's own methods.
struct SharedStore {
    std::mutex mutex;
    ns::Ref<KQAccountManager> manager;
};

SharedStore& sharedStore() {
    static SharedStore store;
    return store;
}

ns::Ref<ns::UserDefaults> defaults() {
    return ns::UserDefaults::standardUserDefaults();
}

// The members of a reply the account is made of, as text or numbers, each at most
// kMaximumAccountMemberBytes long: a reply's other members, nulls and overlong values are not
// kept, so that no reply can make the saved account too large for the user defaults to hold.
ns::Ref<ns::MutableDictionary> accountMembers(const ns::Ref<ns::Dictionary>& reply) {
    auto kept = ns::make<ns::MutableDictionary>();
    if (!reply) return kept;
    for (const char* key : {"phone", "name", "head_img_url", KQAccountDictTokenKey}) {
        const ns::Id member = reply->objectForKey(key);
        if (auto text = ns::cast<ns::String>(member)) {
            if (text->str().size() <= KQAccountManager::kMaximumAccountMemberBytes) kept->setObject(text, key);
        } else if (ns::cast<ns::Number>(member)) {
            kept->setObject(member, key);
        }
    }
    return kept;
}

}  // namespace

KQAccountManager::KQAccountManager() {
    // The groups come first, so that making the restored account current puts its history in front.
    setCurrentCompanys(KQExpressCompanyGroups());
    reloadCurrentAccount();
}

ns::Ref<KQAccountManager> KQAccountManager::sharedManager() {
    SharedStore& store = sharedStore();
    std::lock_guard lock(store.mutex);
    if (!store.manager) store.manager = ns::make<KQAccountManager>();
    return store.manager;
}

void KQAccountManager::resetSharedManager() {
    // Declared before the lock, so it is destroyed after the lock is released and the old
    // manager's destructor never runs while the mutex is held.
    ns::Ref<KQAccountManager> released;
    SharedStore& store = sharedStore();
    std::lock_guard lock(store.mutex);
    released = std::move(store.manager);
}

void KQAccountManager::reloadCurrentAccount() {
    // Stays null unless the defaults hold a current id and a non-empty saved entry for it. A null
    // account still goes through setCurrentAccount, which then leaves no database queue.
    ns::Ref<KQAccount> account;
    if (auto accountID = defaults()->stringForKey(KQCurrentAccountIDKey)) {
        auto entry = lz_dictForKey(defaults()->dictionaryForKey(KQCurrentAccountIdentifierKey), *accountID);
        if (entry && entry->count() > 0) {
            account = LZModelObject::objectWithDictionary<KQAccount>(savedAccountDict(*accountID));
        }
    }
    setCurrentAccount(account);
}

void KQAccountManager::saveAccountDict(const ns::Ref<ns::Dictionary>& reply, bool isNeedPush) {
    auto store = defaults();
    const auto accountDict = accountMembers(reply);
    auto accountID = lz_stringForKey(accountDict, "phone");
    if (accountID) {
        store->setObject(ns::str(*accountID), KQCurrentAccountIDKey);
    } else {
        // A reply without a usable phone clears the current id and stores no entry and no token,
        // yet it still becomes the current account below.
        store->removeObjectForKey(KQCurrentAccountIDKey);
    }
    if (accountID) {
        auto entry = accountDict->mutableCopy();
        // The entry in the defaults is stored without the token, which goes to the keychain
        // instead. A reply with no token deletes the token kept for that id.
        entry->removeObjectForKey(KQAccountDictTokenKey);
        auto saved = store->dictionaryForKey(KQCurrentAccountIdentifierKey);
        auto savedCopy = saved ? saved->mutableCopy() : ns::make<ns::MutableDictionary>();
        savedCopy->setObject(entry, *accountID);
        store->setObject(savedCopy, KQCurrentAccountIdentifierKey);
        KQAccountTokenStore::setTokenForAccountID(lz_stringForKey(accountDict, KQAccountDictTokenKey), *accountID);
    }
    store->synchronize();

    // Built from all kept members, token included, so it matches what savedAccountDict returns for
    // the same id.
    setCurrentAccount(LZModelObject::objectWithDictionary<KQAccount>(accountDict));
    ns::NotificationCenter::defaultCenter()->postNotificationName(KQAccountDidChangeNotification);
    if (isNeedPush && registerPushWithTokenIfNeed_) registerPushWithTokenIfNeed_();
}

ns::Ref<ns::Dictionary> KQAccountManager::savedAccountDict(const std::string& accountID) const {
    auto entry = lz_dictForKey(defaults()->dictionaryForKey(KQCurrentAccountIdentifierKey), accountID);
    if (!entry) return {};
    auto token = KQAccountTokenStore::tokenForAccountID(accountID);
    // With no keychain token, the stored entry is returned unchanged and has no access_token
    // member.
    if (!token) return entry;
    auto merged = entry->mutableCopy();
    merged->setObject(ns::str(*token), KQAccountDictTokenKey);
    return merged;
}

void KQAccountManager::setCurrentAccount(const ns::Ref<KQAccount>& account) {
    // Even for the same account, every call reopens the queue and reloads the company groups.
    if (account != currentAccount_) currentAccount_ = account;
    auto path = generateDatabaseForAccount(currentAccount_);
    setCurrentDatabaseQueue(path ? ReentrantDatabaseQueue::databaseQueueWithPath(*path) : nullptr);
    reloadCompany();
}

std::optional<std::string> KQAccountManager::generateDatabaseForAccount(const ns::Ref<KQAccount>& account) {
    if (!account || !account->phoneNumber() || account->phoneNumber()->empty()) return std::nullopt;
    return ns::make<KQDatabaseManager>(*account->phoneNumber())->upgradedDatabaseFilePath();
}

bool KQAccountManager::hasValidAccount() const {
    auto accountID = defaults()->stringForKey(KQCurrentAccountIDKey);
    // Reads only the saved id in the defaults, not currentAccount_. It can therefore differ from
    // currentAccount() after a setCurrentAccount that was not saved.
    return accountID && !accountID->empty();
}

bool KQAccountManager::hasLogin() const {
    return defaults()->boolForKey(KQHasLoginKey);
}

void KQAccountManager::markAsIfLogin(bool hasLogin) {
    auto store = defaults();
    store->setBool(hasLogin, KQHasLoginKey);
    store->synchronize();
}

std::string KQAccountManager::accountKey(std::string_view prefix) const {
    const auto* accountID = currentAccount_ ? &currentAccount_->phoneNumber() : nullptr;
    // With no current account or phone number, every per-account key gets the same suffix, as in
    // "DefaultSendUserID_(null)". Values written then are shared by all sessions that have no
    // account.
    return std::string(prefix) + (accountID && *accountID ? **accountID : std::string("(null)"));
}

void KQAccountManager::postDefaultChange(const char* notification, const char* userInfoKey, const std::string& userID) {
    ns::NotificationCenter::defaultCenter()->postNotificationName(notification, {},
                                                                  ns::Dictionary::of({{userInfoKey, ns::str(userID)}}));
}

void KQAccountManager::markDefaultSender(const std::string& userID) {
    auto store = defaults();
    store->setObject(ns::str(userID), accountKey("DefaultSendUserID_"));
    store->synchronize();
    postDefaultChange(KQDefaultSenderDidChangeNotification, KQDefaultSendUserIDKey, userID);
}

void KQAccountManager::markDefaultReceiver(const std::string& userID) {
    auto store = defaults();
    store->setObject(ns::str(userID), accountKey("DefaultReceiveUserID_"));
    store->synchronize();
    postDefaultChange(KQDefaultReceiverDidChangeNotification, KQDefaultReceiveUserIDKey, userID);
}

std::optional<std::string> KQAccountManager::getDefaultSender() const {
    return defaults()->stringForKey(accountKey("DefaultSendUserID_"));
}

std::optional<std::string> KQAccountManager::getDefaultReceiver() const {
    return defaults()->stringForKey(accountKey("DefaultReceiveUserID_"));
}

void KQAccountManager::appendToHistory(const char* defaultsKey, std::string_view keyPrefix, const char* matchKey,
                                       const ns::Ref<ns::Dictionary>& record, std::optional<std::size_t> limit) {
    auto store = defaults();
    std::string key = accountKey(keyPrefix);
    // The lists of all accounts share one dictionary under defaultsKey. Only this account's list
    // changes, but the whole dictionary is written back.
    auto all = store->dictionaryForKey(defaultsKey);
    auto kept = lz_arrayForKey(all, key);
    auto list = kept ? kept->mutableCopy() : ns::make<ns::MutableArray>();
    auto wanted = lz_stringForKey(record, matchKey);
    bool present = false;
    lz_enumerateDictObjectsUsingBlock(list, [&](const ns::Ref<ns::Dictionary>& entry, std::size_t, bool& stop) {
        // A record without the match key never counts as present, so it is appended every time. A
        // matching record keeps its old position rather than moving to the end.
        if (wanted && lz_stringForKey(entry, matchKey) == wanted) present = stop = true;
    });
    // The newest record goes last, and a null record adds nothing. The loop below then trims from
    // the front: with limit 50 and 50 kept, a new record makes 51, index 0 is dropped, and 50
    // remain.
    if (!present && record) list->addObject(record);
    while (limit && list->count() > *limit) list->removeObjectAtIndex(0);
    auto allCopy = all ? all->mutableCopy() : ns::make<ns::MutableDictionary>();
    allCopy->setObject(list, key);
    store->setObject(allCopy, defaultsKey);
    store->synchronize();
}

ns::Ref<ns::Array> KQAccountManager::history(const char* defaultsKey, std::string_view keyPrefix) const {
    return lz_arrayForKey(defaults()->dictionaryForKey(defaultsKey), accountKey(keyPrefix));
}

void KQAccountManager::saveQueryHistory(const ns::Ref<ns::Dictionary>& record) {
    appendToHistory(KQCurrentAccountQueryHistoryKey, "DefaultUserID_", "mail_num", record, KQQueryHistoryLimit);
}

ns::Ref<ns::Array> KQAccountManager::getQueryHistory() const {
    return history(KQCurrentAccountQueryHistoryKey, "DefaultUserID_");
}

void KQAccountManager::saveCompanyHistory(const ns::Ref<ns::Dictionary>& company) {
    // Company history has no limit. reloadCompany follows so that the front group shows the new
    // company at once.
    appendToHistory(KQCurrentAccountCompanyHistoryKey, "CompanyHistory_", KQExpressCompanyCodeKey, company);
    reloadCompany();
}

ns::Ref<ns::Array> KQAccountManager::getCompanyHistory() const {
    return history(KQCurrentAccountCompanyHistoryKey, "CompanyHistory_");
}

void KQAccountManager::reloadCompany() {
    if (!currentCompanys_) return;
    auto companies = getCompanyHistory();
    bool hasHistory = companies && companies->count() > 0;
    // More than the 16 alphabetical groups means index 0 already holds a history. With 17 groups
    // and a history, index 0 is replaced. With 17 and no history, index 0 is removed, leaving 16.
    // With 16 and a history, it is inserted to make 17. With 16 and no history, nothing changes.
    bool historyInFront = currentCompanys_->count() > kAlphabeticalGroupCount;
    if (historyInFront && hasHistory) {
        currentCompanys_->replaceObjectAtIndex(0, companies);
    } else if (historyInFront) {
        currentCompanys_->removeObjectAtIndex(0);
    } else if (hasHistory) {
        currentCompanys_->insertObject(companies, 0);
    }
}
