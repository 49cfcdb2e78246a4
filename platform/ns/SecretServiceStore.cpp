#include "platform/ns/SecretServiceStore.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/ns/FileErrors.h"
#include "platform/ns/KeychainErrors.h"

namespace ns {

namespace {

// The Secret Service answers at once unless it is asking the user something (the password of a
// keyring to make, or of one to unlock), which may wait on a display for good.
constexpr auto kPromptBound = std::chrono::seconds(2);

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

// What one exchange with the service came to.
struct Outcome {
    enum class Status { Done, NotFound, Duplicate, Failed, GivenUp };
    Status status = Status::Done;
    std::optional<std::string> password;
    std::string failure;
};

// Runs the exchange on a thread of its own and waits for it at most kPromptBound. Past the bound
// the exchange is cancelled and left to end by itself: a prompt dismissed that way can leave
// the library waiting on the service for good, so the caller never waits with it.
Outcome withinBound(std::function<Outcome(GCancellable*)> exchange) {
    struct Pending {
        GCancellable* const cancellable = g_cancellable_new();
        std::mutex mutex;
        std::condition_variable ended;
        std::optional<Outcome> outcome;
        ~Pending() { g_object_unref(cancellable); }
    };
    auto pending = std::make_shared<Pending>();
    std::thread([pending, exchange = std::move(exchange)] {
        Outcome outcome = exchange(pending->cancellable);
        {
            std::lock_guard lock(pending->mutex);
            pending->outcome = std::move(outcome);
        }
        pending->ended.notify_all();
    }).detach();
    std::unique_lock lock(pending->mutex);
    if (pending->ended.wait_for(lock, kPromptBound, [&] { return pending->outcome.has_value(); })) {
        return std::move(*pending->outcome);
    }
    g_cancellable_cancel(pending->cancellable);
    return {Outcome::Status::GivenUp, std::nullopt, {}};
}

Outcome failed(GError* failure) {
    Outcome outcome{Outcome::Status::Failed, std::nullopt,
                    failure && failure->message ? failure->message : "no answer"};
    if (failure) g_error_free(failure);
    return outcome;
}

// The password, NotFound, or the service's failure.
Outcome lookUp(const std::string& service, const std::string& account, GCancellable* cancellable) {
    GError* failure = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), cancellable, &failure, "service", service.c_str(), "account",
                                               account.c_str(), nullptr);
    if (failure) return failed(failure);
    if (!found) return {Outcome::Status::NotFound, std::nullopt, {}};
    Outcome outcome{Outcome::Status::Done, std::string(found), {}};
    secret_password_free(found);
    return outcome;
}

Outcome store(const std::string& service, const std::string& account, const std::string& password,
              GCancellable* cancellable) {
    GError* failure = nullptr;
    const std::string label = service + " — " + account;
    if (secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), cancellable,
                                   &failure, "service", service.c_str(), "account", account.c_str(), nullptr)) {
        return {};
    }
    return failed(failure);
}

// The outcome as the platform answers it: true when done, else false with the error set.
bool answered(const Outcome& outcome, Ref<Error>* error) {
    switch (outcome.status) {
        case Outcome::Status::Done: return true;
        case Outcome::Status::NotFound: return fail(error, passwordItemNotFound());
        case Outcome::Status::Duplicate: return fail(error, passwordItemDuplicate());
        case Outcome::Status::Failed:
            return fail(error, passwordItemError(kKeychainIOError, "The Secret Service failed: " + outcome.failure));
        case Outcome::Status::GivenUp:
            return fail(error, passwordItemError(kKeychainInteractionNotAllowed,
                                                 "The Secret Service did not answer within " +
                                                     std::to_string(kPromptBound.count()) +
                                                     " s: it is asking the user for a keyring's password"));
    }
    return false;
}

// Stores over an existing item only (`replace`) or only where there is none.
bool storeChecked(const std::string& service, const std::string& account, const std::string& password, bool replace,
                  Ref<Error>* error) {
    return answered(
        withinBound([service, account, password, replace](GCancellable* cancellable) {
            Outcome existing = lookUp(service, account, cancellable);
            if (existing.status == Outcome::Status::Failed) return existing;
            const bool exists = existing.status == Outcome::Status::Done;
            if (exists != replace) {
                return Outcome{replace ? Outcome::Status::NotFound : Outcome::Status::Duplicate, std::nullopt, {}};
            }
            return store(service, account, password, cancellable);
        }),
        error);
}

}  // namespace

bool SecretServiceStore::isAvailable(std::string* whyNot) {
    const Outcome outcome = withinBound([](GCancellable* cancellable) {
        GError* failure = nullptr;
        ::SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, &failure);
        if (!service) {
            if (failure) g_error_free(failure);
            return Outcome{Outcome::Status::Failed, std::nullopt, "no Secret Service on the session bus"};
        }
        // Asked without prompting: the passwords go to the default collection, and making it or
        // unlocking it would ask the user.
        SecretCollection* collection = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT,
                                                                        SECRET_COLLECTION_NONE, cancellable, &failure);
        if (failure) g_error_free(failure);
        g_object_unref(service);
        Outcome answer;
        if (!collection) {
            answer = {Outcome::Status::Failed, std::nullopt,
                      "the Secret Service has no default keyring, and making one would ask for its password"};
        } else if (secret_collection_get_locked(collection)) {
            answer = {Outcome::Status::Failed, std::nullopt,
                      "the Secret Service's default keyring is locked, and unlocking it would ask for its password"};
        }
        if (collection) g_object_unref(collection);
        return answer;
    });
    if (whyNot && outcome.status == Outcome::Status::GivenUp) *whyNot = "the Secret Service does not answer";
    if (whyNot && outcome.status == Outcome::Status::Failed) *whyNot = outcome.failure;
    return outcome.status == Outcome::Status::Done;
}

std::optional<std::string> SecretServiceStore::password(const std::string& service, const std::string& account,
                                                        Ref<Error>* error) {
    Outcome outcome =
        withinBound([service, account](GCancellable* cancellable) { return lookUp(service, account, cancellable); });
    answered(outcome, error);
    return outcome.password;
}

bool SecretServiceStore::addPassword(const std::string& service, const std::string& account,
                                     const std::string& password, Ref<Error>* error) {
    return storeChecked(service, account, password, false, error);
}

bool SecretServiceStore::updatePassword(const std::string& service, const std::string& account,
                                        const std::string& password, Ref<Error>* error) {
    return storeChecked(service, account, password, true, error);
}

bool SecretServiceStore::deletePassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    return answered(withinBound([service, account](GCancellable* cancellable) {
                        GError* failure = nullptr;
                        if (secret_password_clear_sync(schema(), cancellable, &failure, "service", service.c_str(),
                                                       "account", account.c_str(), nullptr)) {
                            return Outcome{};
                        }
                        if (failure) return failed(failure);
                        return Outcome{Outcome::Status::NotFound, std::nullopt, {}};
                    }),
                    error);
}

}  // namespace ns
