#include "platform/ns/SecretServiceStore.h"

#include <libsecret/secret.h>

#include "platform/ns/FileErrors.h"
#include "platform/ns/KeychainErrors.h"

namespace ns {

namespace {

const SecretSchema* schema() {
    static const SecretSchema passwords = {
        "org.lz.GenericPassword",
        SECRET_SCHEMA_NONE,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &passwords;
}

// The service's failure as the platform's input/output error; answers false.
bool failWith(GError* failure, Ref<Error>* error) {
    std::string what = failure && failure->message ? failure->message : "no answer";
    if (failure) g_error_free(failure);
    return fail(error, passwordItemError(kKeychainIOError, "The Secret Service failed: " + what));
}

// The password, nothing when there is none, or a failure (set through `failed`).
std::optional<std::string> lookUp(const std::string& service, const std::string& account, GError** failed) {
    gchar* found = secret_password_lookup_sync(schema(), nullptr, failed, "service", service.c_str(), "account",
                                               account.c_str(), nullptr);
    if (!found) return std::nullopt;
    std::string password = found;
    secret_password_free(found);
    return password;
}

bool store(const std::string& service, const std::string& account, const std::string& password, Ref<Error>* error) {
    GError* failure = nullptr;
    const std::string label = service + " — " + account;
    if (secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                                   &failure, "service", service.c_str(), "account", account.c_str(), nullptr)) {
        return true;
    }
    return failWith(failure, error);
}

}  // namespace

bool SecretServiceStore::isAvailable() {
    GError* failure = nullptr;
    ::SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &failure);
    if (failure) g_error_free(failure);
    if (!service) return false;
    g_object_unref(service);
    return true;
}

std::optional<std::string> SecretServiceStore::password(const std::string& service, const std::string& account,
                                                        Ref<Error>* error) {
    GError* failure = nullptr;
    auto password = lookUp(service, account, &failure);
    if (failure) {
        failWith(failure, error);
    } else if (!password) {
        fail(error, passwordItemNotFound());
    }
    return password;
}

bool SecretServiceStore::addPassword(const std::string& service, const std::string& account,
                                     const std::string& password, Ref<Error>* error) {
    GError* failure = nullptr;
    auto existing = lookUp(service, account, &failure);
    if (failure) return failWith(failure, error);
    if (existing) return fail(error, passwordItemDuplicate());
    return store(service, account, password, error);
}

bool SecretServiceStore::updatePassword(const std::string& service, const std::string& account,
                                        const std::string& password, Ref<Error>* error) {
    GError* failure = nullptr;
    auto existing = lookUp(service, account, &failure);
    if (failure) return failWith(failure, error);
    if (!existing) return fail(error, passwordItemNotFound());
    return store(service, account, password, error);
}

bool SecretServiceStore::deletePassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    GError* failure = nullptr;
    if (secret_password_clear_sync(schema(), nullptr, &failure, "service", service.c_str(), "account", account.c_str(),
                                   nullptr)) {
        return true;
    }
    if (failure) return failWith(failure, error);
    return fail(error, passwordItemNotFound());
}

}  // namespace ns
