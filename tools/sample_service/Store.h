#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/sample_service/Json.h"

namespace SQLite {
class Database;
}

namespace sampleservice {

// The service's state in one SQLite file, kept across restarts. One caller at a time: the
// service runs its routes one after the other.
class Store {
public:
    struct Account {
        std::int64_t id = 0;
        std::string phone;  // empty for a messaging-app account
        std::string name;
        std::string headURL;
        bool guest = false;
    };
    struct NewAccount {
        std::string phone;
        std::string name;
        std::string headURL;
        std::optional<std::string> password;
        std::optional<std::string> thirdPartyUID;
        std::optional<std::string> udid;
        bool guest = false;
    };
    struct Sender {
        std::int64_t id = 0;
        std::string name;
        std::string phone;
        std::string regionCode;
        std::string address;
        std::string headURL;
        bool isDefault = false;
    };

    // Addresses under `origin` are kept relative to it, so that a restart on another port still
    // serves them.
    Store(const std::filesystem::path& file, std::string origin);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Whether the fixture data have been written into this file already.
    bool seeded();
    void markSeeded();

    std::int64_t createAccount(const NewAccount& account);
    std::optional<Account> accountWithPhone(const std::string& phone);
    std::optional<Account> accountWithThirdPartyUID(const std::string& uid);
    std::optional<Account> accountWithUDID(const std::string& udid);
    bool passwordMatches(std::int64_t account, const std::string& password);
    void setPassword(std::int64_t account, const std::string& password);
    void setName(std::int64_t account, const std::string& name);
    void setHeadURL(std::int64_t account, const std::string& url);

    // A new hex token for the account; earlier ones stay valid.
    std::string issueToken(std::int64_t account);
    std::optional<Account> accountWithToken(const std::string& token);

    void setVerifyCode(const std::string& phone, const std::string& code);
    std::optional<std::string> verifyCode(const std::string& phone);

    // The last result per question item: 1 right, 0 wrong.
    void recordResult(std::int64_t account, const std::string& item, bool right);
    std::map<std::string, bool> results(std::int64_t account);
    void addFavourite(std::int64_t account, const std::string& question);
    void removeFavourite(std::int64_t account, const std::string& question);
    std::set<std::string> favourites(std::int64_t account);

    // Every body a route accepted, with the day (UTC, "YYYY-MM-DD") it came.
    void recordSubmission(std::int64_t account, const std::string& route, const std::string& scope,
                          const std::string& body);
    // The number of distinct days with a submission whose scope starts with the prefix.
    int submissionDays(std::int64_t account, const std::string& scopePrefix);
    std::vector<std::string> submissions(const std::string& route);

    std::int64_t addSender(std::int64_t account, const Sender& sender);
    bool editSender(std::int64_t account, const Sender& sender);
    bool deleteSender(std::int64_t account, std::int64_t id);
    std::vector<Sender> senders(std::int64_t account);

    // Orders are kept as their reply record; "id" is added when they are read.
    std::int64_t addOrder(std::int64_t account, const Json& record);
    std::optional<Json> order(std::int64_t account, std::int64_t id);
    void updateOrder(std::int64_t account, std::int64_t id, const Json& record);
    // Newest first, starting below `beforeID` when given.
    std::vector<Json> orders(std::int64_t account, std::optional<std::int64_t> beforeID);

    void saveAvatar(const std::string& name, std::int64_t account, const std::string& contentType,
                    const std::string& bytes);
    // Content type and bytes.
    std::optional<std::pair<std::string, std::string>> avatar(const std::string& name);

private:
    std::optional<Account> accountWhere(const std::string& condition, const std::string& value);
    void execute(const std::string& sql);
    std::string stored(std::string text) const;
    std::string served(std::string text) const;
    Json stored(Json value) const;
    Json served(Json value) const;
    // The reply form of an order: its id first, then the stored record.
    Json orderReply(std::int64_t id, const std::string& record) const;

    std::unique_ptr<SQLite::Database> database_;
    std::string origin_;
};

}  // namespace sampleservice
