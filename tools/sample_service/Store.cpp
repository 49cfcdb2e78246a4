/*
 * Keeps the sample service's state in one SQLite file so that it survives restarts. The
 * constructor opens or creates the file, switches it to WAL journaling and runs every kSchema
 * statement, so each table exists before any other method runs. Most methods prepare one
 * statement, bind its parameters by position and step through it or execute it. Head image URLs,
 * sender head URLs and order records go through stored() on the way in and served() on the way
 * out, which swap origin_ and the "{root}" mark in opposite directions. Orders are kept as JSON
 * text, and their row id is added back when they are read.
 */
#include "tools/sample_service/Store.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <chrono>
#include <ctime>

#include "tools/sample_service/Credentials.h"
#include "tools/sample_service/Fixtures.h"

namespace sampleservice {
namespace {

// Every statement uses IF NOT EXISTS, so running them all against a file that already has the
// tables changes nothing. The UNIQUE columns of accounts are left NULL for accounts that lack
// them, and SQLite lets many NULLs share a UNIQUE column.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, phone TEXT UNIQUE, name TEXT NOT NULL, "
    "head_img_url TEXT NOT NULL, salt TEXT, password_hash TEXT, third_party_uid TEXT UNIQUE, udid TEXT UNIQUE, "
    "guest INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS tokens (token TEXT PRIMARY KEY, account INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS verify_codes (phone TEXT PRIMARY KEY, code TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS results (account INTEGER NOT NULL, item TEXT NOT NULL, right INTEGER NOT NULL, "
    "PRIMARY KEY (account, item))",
    "CREATE TABLE IF NOT EXISTS favourites (account INTEGER NOT NULL, question TEXT NOT NULL, "
    "PRIMARY KEY (account, question))",
    "CREATE TABLE IF NOT EXISTS submissions (seq INTEGER PRIMARY KEY, account INTEGER NOT NULL, route TEXT NOT NULL, "
    "scope TEXT NOT NULL, day TEXT NOT NULL, body TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS senders (id INTEGER PRIMARY KEY, account INTEGER NOT NULL, name TEXT NOT NULL, "
    "phone TEXT NOT NULL, region_code TEXT NOT NULL, address TEXT NOT NULL, head_url TEXT NOT NULL, "
    "is_default INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS orders (id INTEGER PRIMARY KEY, account INTEGER NOT NULL, record TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS avatars (name TEXT PRIMARY KEY, account INTEGER NOT NULL, content_type TEXT NOT NULL, "
    "bytes BLOB NOT NULL)",
};

// The placeholder that stored() puts into texts in place of origin_, and that served() turns back
// into the current origin.
constexpr const char* kRootMark = "{root}";

// The current day in UTC, such as "2024-05-01" in form: gmtime_r gives UTC parts and strftime
// writes ten characters plus the terminator, which fit the 16-byte buffer.
std::string today() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

// Binding with no value gives SQL NULL, so an absent optional is stored as NULL rather than as an
// empty string.
void bindOptional(SQLite::Statement& statement, int index, const std::optional<std::string>& value) {
    if (value) {
        statement.bind(index, *value);
    } else {
        statement.bind(index);
    }
}

}  // namespace

// The database is opened before origin_ is set, following the member order in the header.
Store::Store(const std::filesystem::path& file, std::string origin)
    : database_(std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)),
      origin_(std::move(origin)) {
    database_->exec("PRAGMA journal_mode = WAL");
    for (const char* statement : kSchema) database_->exec(statement);
}

Store::~Store() = default;

void Store::execute(const std::string& sql) {
    database_->exec(sql);
}

// Works on a copy, so the caller's value is unchanged.
Json Store::stored(Json value) const {
    replaceInTexts(value, origin_, kRootMark);
    return value;
}

Json Store::served(Json value) const {
    replaceInTexts(value, kRootMark, origin_);
    return value;
}

// Wraps the text in a JSON string so that the same replaceInTexts pass serves single strings and
// whole records.
std::string Store::stored(std::string text) const {
    return stored(Json(std::move(text))).get<std::string>();
}

std::string Store::served(std::string text) const {
    return served(Json(std::move(text))).get<std::string>();
}

// Any row with the key 'seeded' counts, whatever its value.
bool Store::seeded() {
    SQLite::Statement query(*database_, "SELECT value FROM meta WHERE key = 'seeded'");
    return query.executeStep();
}

void Store::markSeeded() {
    execute("INSERT OR REPLACE INTO meta (key, value) VALUES ('seeded', '1')");
}

std::int64_t Store::createAccount(const NewAccount& account) {
    SQLite::Statement insert(*database_,
                             "INSERT INTO accounts (phone, name, head_img_url, salt, password_hash, third_party_uid, "
                             "udid, guest) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // An empty phone becomes NULL, so several phone-less accounts do not clash on the UNIQUE phone
    // column. accountWhere turns that NULL back into an empty string.
    bindOptional(insert, 1, account.phone.empty() ? std::nullopt : std::optional(account.phone));
    insert.bind(2, account.name);
    insert.bind(3, stored(account.headURL));
    // Without a password, salt and hash stay NULL, and passwordMatches then always answers false
    // for this account.
    if (account.password) {
        std::string salt = randomHex(16);
        insert.bind(4, salt);
        insert.bind(5, passwordHash(*account.password, salt));
    } else {
        insert.bind(4);
        insert.bind(5);
    }
    bindOptional(insert, 6, account.thirdPartyUID);
    bindOptional(insert, 7, account.udid);
    insert.bind(8, account.guest ? 1 : 0);
    insert.exec();
    return database_->getLastInsertRowid();
}

// The condition must hold exactly one "?" placeholder, which is bound to value. Only the first
// matching row is read, and no match gives nullopt. The head URL is passed through served(), so
// the caller sees it under the current origin.
std::optional<Store::Account> Store::accountWhere(const std::string& condition, const std::string& value) {
    SQLite::Statement query(*database_,
                            "SELECT id, IFNULL(phone, ''), name, head_img_url, guest FROM accounts WHERE " + condition);
    query.bind(1, value);
    if (!query.executeStep()) return std::nullopt;
    return Account{query.getColumn(0).getInt64(), query.getColumn(1).getString(), query.getColumn(2).getString(),
                   served(query.getColumn(3).getString()), query.getColumn(4).getInt() != 0};
}

std::optional<Store::Account> Store::accountWithPhone(const std::string& phone) {
    return accountWhere("phone = ?", phone);
}

std::optional<Store::Account> Store::accountWithThirdPartyUID(const std::string& uid) {
    return accountWhere("third_party_uid = ?", uid);
}

std::optional<Store::Account> Store::accountWithUDID(const std::string& udid) {
    return accountWhere("udid = ?", udid);
}

// An unknown account and an account with a NULL salt both give false. Otherwise the password is
// hashed with the stored salt, and the result is compared with the stored hash through sameSecret.
bool Store::passwordMatches(std::int64_t account, const std::string& password) {
    SQLite::Statement query(*database_, "SELECT salt, password_hash FROM accounts WHERE id = ?");
    query.bind(1, account);
    if (!query.executeStep() || query.getColumn(0).isNull()) return false;
    return sameSecret(passwordHash(password, query.getColumn(0).getString()), query.getColumn(1).getString());
}

// Each call draws a fresh salt, so setting the same password twice stores different hashes.
void Store::setPassword(std::int64_t account, const std::string& password) {
    std::string salt = randomHex(16);
    SQLite::Statement update(*database_, "UPDATE accounts SET salt = ?, password_hash = ? WHERE id = ?");
    update.bind(1, salt);
    update.bind(2, passwordHash(password, salt));
    update.bind(3, account);
    update.exec();
}

void Store::setName(std::int64_t account, const std::string& name) {
    SQLite::Statement update(*database_, "UPDATE accounts SET name = ? WHERE id = ?");
    update.bind(1, name);
    update.bind(2, account);
    update.exec();
}

void Store::setHeadURL(std::int64_t account, const std::string& url) {
    SQLite::Statement update(*database_, "UPDATE accounts SET head_img_url = ? WHERE id = ?");
    update.bind(1, stored(url));
    update.bind(2, account);
    update.exec();
}

std::string Store::issueToken(std::int64_t account) {
    std::string token = randomHex(16);
    SQLite::Statement insert(*database_, "INSERT INTO tokens (token, account) VALUES (?, ?)");
    insert.bind(1, token);
    insert.bind(2, account);
    insert.exec();
    return token;
}

// An unknown token makes the subquery NULL, and "id = NULL" matches no row, so the result is
// nullopt.
std::optional<Store::Account> Store::accountWithToken(const std::string& token) {
    return accountWhere("id = (SELECT account FROM tokens WHERE token = ?)", token);
}

// INSERT OR REPLACE on the phone key keeps only the newest code for each phone.
void Store::setVerifyCode(const std::string& phone, const std::string& code) {
    SQLite::Statement insert(*database_, "INSERT OR REPLACE INTO verify_codes (phone, code) VALUES (?, ?)");
    insert.bind(1, phone);
    insert.bind(2, code);
    insert.exec();
}

std::optional<std::string> Store::verifyCode(const std::string& phone) {
    SQLite::Statement query(*database_, "SELECT code FROM verify_codes WHERE phone = ?");
    query.bind(1, phone);
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getString();
}

void Store::recordResult(std::int64_t account, const std::string& item, bool right) {
    // The (account, item) primary key with OR REPLACE overwrites an earlier answer, so only the
    // latest one is kept.
    SQLite::Statement insert(*database_, "INSERT OR REPLACE INTO results (account, item, right) VALUES (?, ?, ?)");
    insert.bind(1, account);
    insert.bind(2, item);
    insert.bind(3, right ? 1 : 0);
    insert.exec();
}

std::map<std::string, bool> Store::results(std::int64_t account) {
    SQLite::Statement query(*database_, "SELECT item, right FROM results WHERE account = ?");
    query.bind(1, account);
    std::map<std::string, bool> results;
    while (query.executeStep()) results[query.getColumn(0).getString()] = query.getColumn(1).getInt() != 0;
    return results;
}

void Store::addFavourite(std::int64_t account, const std::string& question) {
    // OR IGNORE makes adding an existing favourite a no-op instead of a key error.
    SQLite::Statement insert(*database_, "INSERT OR IGNORE INTO favourites (account, question) VALUES (?, ?)");
    insert.bind(1, account);
    insert.bind(2, question);
    insert.exec();
}

void Store::removeFavourite(std::int64_t account, const std::string& question) {
    SQLite::Statement remove(*database_, "DELETE FROM favourites WHERE account = ? AND question = ?");
    remove.bind(1, account);
    remove.bind(2, question);
    remove.exec();
}

std::set<std::string> Store::favourites(std::int64_t account) {
    SQLite::Statement query(*database_, "SELECT question FROM favourites WHERE account = ?");
    query.bind(1, account);
    std::set<std::string> favourites;
    while (query.executeStep()) favourites.insert(query.getColumn(0).getString());
    return favourites;
}

void Store::recordSubmission(std::int64_t account, const std::string& route, const std::string& scope,
                             const std::string& body) {
    SQLite::Statement insert(*database_,
                             "INSERT INTO submissions (account, route, scope, day, body) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, account);
    insert.bind(2, route);
    insert.bind(3, scope);
    // The day is taken when the submission is recorded, not passed in by the caller.
    insert.bind(4, today());
    insert.bind(5, body);
    insert.exec();
}

// The scope's first n characters are compared with the prefix, where n is the prefix length. For
// example, the prefix "exam" (n = 4) matches the scope "exam/3", and an empty prefix matches every
// scope. Submissions on the same UTC day count once.
int Store::submissionDays(std::int64_t account, const std::string& scopePrefix) {
    SQLite::Statement query(
        *database_, "SELECT COUNT(DISTINCT day) FROM submissions WHERE account = ? AND substr(scope, 1, ?) = ?");
    query.bind(1, account);
    query.bind(2, static_cast<int>(scopePrefix.size()));
    query.bind(3, scopePrefix);
    // COUNT always yields exactly one row, even when nothing matches (the count is then 0), so the
    // step result is not checked.
    query.executeStep();
    return query.getColumn(0).getInt();
}

std::vector<std::string> Store::submissions(const std::string& route) {
    // Ordering by seq returns the bodies in insertion order.
    SQLite::Statement query(*database_, "SELECT body FROM submissions WHERE route = ? ORDER BY seq");
    query.bind(1, route);
    std::vector<std::string> bodies;
    while (query.executeStep()) bodies.push_back(query.getColumn(0).getString());
    return bodies;
}

std::int64_t Store::addSender(std::int64_t account, const Sender& sender) {
    SQLite::Statement insert(*database_,
                             "INSERT INTO senders (account, name, phone, region_code, address, head_url, is_default) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, account);
    insert.bind(2, sender.name);
    insert.bind(3, sender.phone);
    insert.bind(4, sender.regionCode);
    insert.bind(5, sender.address);
    // The sender's own id is ignored here, and the new row id is returned instead.
    insert.bind(6, stored(sender.headURL));
    insert.bind(7, sender.isDefault ? 1 : 0);
    insert.exec();
    return database_->getLastInsertRowid();
}

// The head URL is not touched by an edit. The "account = ?" condition means a sender of another
// account is left alone, and false comes back because exec reports zero changed rows.
bool Store::editSender(std::int64_t account, const Sender& sender) {
    SQLite::Statement update(*database_,
                             "UPDATE senders SET name = ?, phone = ?, region_code = ?, address = ?, is_default = ? "
                             "WHERE id = ? AND account = ?");
    update.bind(1, sender.name);
    update.bind(2, sender.phone);
    update.bind(3, sender.regionCode);
    update.bind(4, sender.address);
    update.bind(5, sender.isDefault ? 1 : 0);
    update.bind(6, sender.id);
    update.bind(7, account);
    return update.exec() > 0;
}

// Returns true only when a row of this account with this id was removed.
bool Store::deleteSender(std::int64_t account, std::int64_t id) {
    SQLite::Statement remove(*database_, "DELETE FROM senders WHERE id = ? AND account = ?");
    remove.bind(1, id);
    remove.bind(2, account);
    return remove.exec() > 0;
}

std::vector<Store::Sender> Store::senders(std::int64_t account) {
    SQLite::Statement query(*database_,
                            "SELECT id, name, phone, region_code, address, head_url, is_default FROM senders "
                            "WHERE account = ? ORDER BY id");
    query.bind(1, account);
    std::vector<Sender> senders;
    while (query.executeStep()) {
        // The values follow the field order of Sender: id, name, phone, region code, address, head
        // URL, default flag.
        senders.push_back({query.getColumn(0).getInt64(), query.getColumn(1).getString(),
                           query.getColumn(2).getString(), query.getColumn(3).getString(),
                           query.getColumn(4).getString(), served(query.getColumn(5).getString()),
                           query.getColumn(6).getInt() != 0});
    }
    return senders;
}

std::int64_t Store::addOrder(std::int64_t account, const Json& record) {
    SQLite::Statement insert(*database_, "INSERT INTO orders (account, record) VALUES (?, ?)");
    insert.bind(1, account);
    // The record is stored exactly as given after the origin is replaced. Unlike updateOrder, no
    // "id" key is removed here.
    insert.bind(2, stored(record).dump());
    insert.exec();
    return database_->getLastInsertRowid();
}

std::optional<Json> Store::order(std::int64_t account, std::int64_t id) {
    SQLite::Statement query(*database_, "SELECT record FROM orders WHERE id = ? AND account = ?");
    query.bind(1, id);
    query.bind(2, account);
    if (!query.executeStep()) return std::nullopt;
    // A row of another account does not match, so it gives nullopt, the same as a missing id.
    return orderReply(id, query.getColumn(0).getString());
}

void Store::updateOrder(std::int64_t account, std::int64_t id, const Json& record) {
    // "id" is dropped so that the stored text does not carry one. orderReply supplies it from the
    // row instead.
    Json kept = stored(record);
    kept.erase("id");
    SQLite::Statement update(*database_, "UPDATE orders SET record = ? WHERE id = ? AND account = ?");
    update.bind(1, kept.dump());
    update.bind(2, id);
    update.bind(3, account);
    // When no row matches the id and account, nothing changes and nothing is reported.
    update.exec();
}

// The id is returned as a string (row 42 gives "42"). update() then merges in the parsed and
// served record, and any key of the same name in the record replaces the one already set.
Json Store::orderReply(std::int64_t id, const std::string& record) const {
    Json reply = {{"id", std::to_string(id)}};
    reply.update(served(Json::parse(record)));
    return reply;
}

std::vector<Json> Store::orders(std::int64_t account, std::optional<std::int64_t> beforeID) {
    // With no beforeID, INT64_MAX admits every id. With beforeID 10, the rows come back as 9, 8
    // and so on, newest first.
    SQLite::Statement query(*database_, "SELECT id, record FROM orders WHERE account = ? AND id < ? ORDER BY id DESC");
    query.bind(1, account);
    // INT64_MAX is used as the bound when beforeID is absent.
    query.bind(2, beforeID.value_or(INT64_MAX));
    std::vector<Json> orders;
    while (query.executeStep())
        orders.push_back(orderReply(query.getColumn(0).getInt64(), query.getColumn(1).getString()));
    return orders;
}

void Store::saveAvatar(const std::string& name, std::int64_t account, const std::string& contentType,
                       const std::string& bytes) {
    // OR REPLACE on the name key overwrites an earlier avatar with that name, along with its
    // account and content type.
    SQLite::Statement insert(*database_,
                             "INSERT OR REPLACE INTO avatars (name, account, content_type, bytes) VALUES (?, ?, ?, ?)");
    insert.bind(1, name);
    insert.bind(2, account);
    insert.bind(3, contentType);
    // Bound as a blob with an explicit length, so bytes that contain NUL are kept whole.
    insert.bind(4, bytes.data(), static_cast<int>(bytes.size()));
    insert.exec();
}

std::optional<std::pair<std::string, std::string>> Store::avatar(const std::string& name) {
    SQLite::Statement query(*database_, "SELECT content_type, bytes FROM avatars WHERE name = ?");
    query.bind(1, name);
    if (!query.executeStep()) return std::nullopt;
    // The blob is copied into a std::string before the statement goes out of scope, so the
    // returned bytes do not point into SQLite's memory.
    auto bytes = query.getColumn(1);
    return std::pair(query.getColumn(0).getString(), std::string(static_cast<const char*>(bytes.getBlob()),
                                                                 static_cast<std::size_t>(bytes.getBytes())));
}

}  // namespace sampleservice
