/*
 * Copies each fixture account into the store with its password, then adds the senders and orders
 * that the courier fixtures list under that account's phone, and finally marks the store as
 * seeded.
 */
#include "tools/sample_service/StoreSeeding.h"

namespace sampleservice {

void seedStore(Store& store, const Fixtures& fixtures) {
    for (const auto& account : fixtures.accounts.at("accounts")) {
        Store::NewAccount created;
        created.phone = account.at("phone").get<std::string>();
        created.name = account.at("name").get<std::string>();
        created.headURL = account.at("head_img_url").get<std::string>();
        // Every fixture account gets a password, so createAccount salts and hashes each one.
        created.password = account.at("password").get<std::string>();
        std::int64_t id = store.createAccount(created);
        // The courier fixtures key their sender and order lists by phone. A phone with no entry
        // simply gets none.
        const auto& senders = fixtures.courier.at("senders");
        if (auto list = senders.find(created.phone); list != senders.end()) {
            for (const auto& sender : *list) {
                // The id 0 is a placeholder that addSender does not use, and no seeded sender is
                // marked as the default.
                store.addSender(id,
                                {0, sender.at("name").get<std::string>(), sender.at("phone").get<std::string>(),
                                 sender.at("region_code").get<std::string>(), sender.at("address").get<std::string>(),
                                 sender.at("head_url").get<std::string>(), false});
            }
        }
        const auto& orders = fixtures.courier.at("orders");
        if (auto list = orders.find(created.phone); list != orders.end()) {
            for (const auto& order : *list) store.addOrder(id, order);
        }
    }
    // Runs only after every write above has returned, so a throw part-way through leaves the store
    // unmarked.
    store.markSeeded();
}

}  // namespace sampleservice
