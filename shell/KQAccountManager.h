#pragma once

// The one account store: the current account with its login flag and the database queue on its
// per-account file, the courier defaults and histories of the account, and the express-company
// groups the courier screens offer. Everything lives in the user defaults, the keychain (the
// tokens) and the per-account database file. Used on the main thread only.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "foundation/ReentrantDatabaseQueue.h"
#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Object.h"
#include "shell/KQAccount.h"

inline constexpr const char* KQAccountDidChangeNotification = "KQAccountDidChangeNotification";
inline constexpr const char* KQDefaultSenderDidChangeNotification = "KQDefaultSenderDidChangeNotification";
inline constexpr const char* KQDefaultReceiverDidChangeNotification = "KQDefaultReceiverDidChangeNotification";
inline constexpr const char* KQDefaultSendUserIDKey = "DefaultSendUserID";
inline constexpr const char* KQDefaultReceiveUserIDKey = "DefaultReceiveUserID";

// User-defaults keys.
inline constexpr const char* KQCurrentAccountIDKey = "kKQCurrentAccountID";
inline constexpr const char* KQCurrentAccountIdentifierKey = "KQCurrentAccountIdentifier";
inline constexpr const char* KQHasLoginKey = "kHasLogin";
inline constexpr const char* KQCurrentAccountQueryHistoryKey = "KQCurrentAccountQueryHistory";
inline constexpr const char* KQCurrentAccountCompanyHistoryKey = "KQCurrentAccountCompanyHistory";
// The most waybill query records an account's history keeps.
inline constexpr std::size_t KQQueryHistoryLimit = 50;

// The member of a saved account (a login or registration reply with its "phone") that holds the
// token. The store keeps it in the keychain and merges it back into what it hands out.
inline constexpr const char* KQAccountDictTokenKey = "access_token";

class KQAccountManager : public ns::Object {
    NS_OBJECT(KQAccountManager, ns::Object)
public:
    // Restores the saved account, opens its database queue and builds the company groups, with
    // the account's company history in front.
    KQAccountManager();

    // The one store, made on first use.
    static ns::Ref<KQAccountManager> sharedManager();
    // Forgets the shared store; the next sharedManager restores again (tests change the home
    // between uses).
    static void resetSharedManager();

    // Asked after a save that wants push registration; the application sets it at launch.
    void setRegisterPushWithTokenIfNeedHook(std::function<void()> hook) {
        registerPushWithTokenIfNeed_ = std::move(hook);
    }

    // Account and login.

    // Makes the saved account of "kKQCurrentAccountID" current, or no account.
    void reloadCurrentAccount();
    // Saves a login or registration reply holding "phone" as the saved and current account, then
    // posts KQAccountDidChangeNotification; a push is asked for unless `isNeedPush` is NO. The
    // login flag is not touched. The account keeps "phone", "name", "head_img_url" and the token,
    // as text or numbers; a member longer than kMaximumAccountMemberBytes is left out.
    static constexpr std::size_t kMaximumAccountMemberBytes = 4096;
    void saveAccountDict(const ns::Ref<ns::Dictionary>& accountDict, bool isNeedPush = true);
    // The saved account of that id, token included, as saveAccountDict took it; nil when none.
    ns::Ref<ns::Dictionary> savedAccountDict(const std::string& accountID) const;
    // Makes the account current without saving it, opens its queue and puts its company history
    // in front of the groups.
    void setCurrentAccount(const ns::Ref<KQAccount>& account);
    // The path of the account's database file; nothing without an account id or a file.
    std::optional<std::string> generateDatabaseForAccount(const ns::Ref<KQAccount>& account);
    bool hasValidAccount() const;
    bool hasLogin() const;
    // Only the flag: the account, its token and its queue stay current after a logout.
    void markAsIfLogin(bool hasLogin);

    // Courier defaults and histories of the current account.

    void markDefaultSender(const std::string& userID);
    void markDefaultReceiver(const std::string& userID);
    std::optional<std::string> getDefaultSender() const;
    std::optional<std::string> getDefaultReceiver() const;
    // Appends a waybill query record unless one with the same "mail_num" is kept; oldest first.
    // A record beyond KQQueryHistoryLimit drops the oldest ones: the history lives in the user
    // defaults, which are written whole at every change.
    void saveQueryHistory(const ns::Ref<ns::Dictionary>& record);
    ns::Ref<ns::Array> getQueryHistory() const;
    // Appends a company unless one with the same "com_code" is kept, then reloadCompany.
    void saveCompanyHistory(const ns::Ref<ns::Dictionary>& company);
    ns::Ref<ns::Array> getCompanyHistory() const;
    // Puts the current account's company history in front of the 16 groups, in place of the one
    // there; with no history, no group stands in front.
    void reloadCompany();

    const ns::Ref<KQAccount>& currentAccount() const { return currentAccount_; }
    const ns::Ref<ReentrantDatabaseQueue>& currentDatabaseQueue() const { return currentDatabaseQueue_; }
    void setCurrentDatabaseQueue(ns::Ref<ReentrantDatabaseQueue> queue) { currentDatabaseQueue_ = std::move(queue); }
    const ns::Ref<ns::MutableArray>& currentCompanys() const { return currentCompanys_; }
    void setCurrentCompanys(ns::Ref<ns::MutableArray> companys) { currentCompanys_ = std::move(companys); }

private:
    // "<prefix><account id>", with "(null)" standing for a missing account or id.
    std::string accountKey(std::string_view prefix) const;
    void postDefaultChange(const char* notification, const char* userInfoKey, const std::string& userID);
    // `limit`: the most records kept, the oldest dropped first.
    void appendToHistory(const char* defaultsKey, std::string_view keyPrefix, const char* matchKey,
                         const ns::Ref<ns::Dictionary>& record, std::optional<std::size_t> limit = std::nullopt);
    ns::Ref<ns::Array> history(const char* defaultsKey, std::string_view keyPrefix) const;

    ns::Ref<KQAccount> currentAccount_;
    ns::Ref<ReentrantDatabaseQueue> currentDatabaseQueue_;
    ns::Ref<ns::MutableArray> currentCompanys_;
    std::function<void()> registerPushWithTokenIfNeed_;
};
