#include "platform/ns/SecretServiceStore.h"

#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/ns/FileErrors.h"
#include "platform/ns/KeychainErrors.h"

namespace ns {

namespace {

// The Secret Service answers at once unless it is stalled: prompts are refused before they show.
constexpr auto kSecretServiceBound = std::chrono::seconds(2);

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

// Set on a connection one of whose calls needed a prompt.
constexpr const char* kPromptRefusedKey = "lz-prompt-refused";
constexpr const char* kPromptRefusal = "a prompt is never shown";

GVariant* refusePromptNow(::SecretService* secrets, SecretPrompt*, GCancellable*, const GVariantType*, GError** error) {
    g_object_set_data(G_OBJECT(secrets), kPromptRefusedKey, GINT_TO_POINTER(1));
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, kPromptRefusal);
    return nullptr;
}

void refusePrompt(::SecretService* secrets, SecretPrompt*, const GVariantType*, GCancellable* cancellable,
                  GAsyncReadyCallback callback, gpointer userData) {
    g_object_set_data(G_OBJECT(secrets), kPromptRefusedKey, GINT_TO_POINTER(1));
    GTask* task = g_task_new(secrets, cancellable, callback, userData);
    g_task_return_new_error(task, G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "%s", kPromptRefusal);
    g_object_unref(task);
}

GVariant* refusedPromptFinish(::SecretService*, GAsyncResult* result, GError** error) {
    return static_cast<GVariant*>(g_task_propagate_pointer(G_TASK(result), error));
}

// A connection to the Secret Service on which a call that needs a prompt fails at once, none shown:
// a prompt would wait on the display for good, and dismissing it may leave the call waiting.
GType unpromptedSecretServiceType() {
    static const GType type = g_type_register_static_simple(
        SECRET_TYPE_SERVICE, "LZUnpromptedSecretService", sizeof(SecretServiceClass),
        [](gpointer serviceClass, gpointer) {
            auto* methods = static_cast<SecretServiceClass*>(serviceClass);
            methods->prompt_sync = refusePromptNow;
            methods->prompt_async = refusePrompt;
            methods->prompt_finish = refusedPromptFinish;
        },
        sizeof(::SecretService), nullptr, static_cast<GTypeFlags>(0));
    return type;
}

// What one exchange with the service came to.
struct Outcome {
    enum class Status { Done, NotFound, Duplicate, Failed, WouldAsk, Slow };
    Status status = Status::Done;
    std::optional<std::string> password;
    std::string failure;
};

using Exchange = std::function<Outcome(::SecretService*, GCancellable*)>;

Outcome failed(GError* failure) {
    Outcome outcome{Outcome::Status::Failed, std::nullopt,
                    failure && failure->message ? failure->message : "no answer"};
    if (failure) g_error_free(failure);
    return outcome;
}

// Whether the session has a bus to ask: the address in the environment (an empty one says there is
// none, as the web engine's pages are told where there is none), else the user's bus in the
// runtime folder, where GLib looks next. GLib's last resort is never taken: it starts a bus of its
// own (dbus-launch), which outlives the application and would start a keyring daemon for the
// secrets.
bool sessionBusExists() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) return *address != '\0';
    const std::string bus = std::string(g_get_user_runtime_dir()) + "/bus";
    struct stat socket {};
    return ::stat(bus.c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode) && socket.st_uid == ::getuid();
}

// The exchange on a connection of its own, WouldAsk when it failed on a prompt.
Outcome onUnpromptedConnection(const Exchange& exchange, GCancellable* cancellable) {
    if (!sessionBusExists()) return {Outcome::Status::Failed, std::nullopt, "no session bus"};
    GError* failure = nullptr;
    ::SecretService* secrets = secret_service_open_sync(unpromptedSecretServiceType(), nullptr,
                                                        SECRET_SERVICE_OPEN_SESSION, cancellable, &failure);
    if (!secrets) {
        if (failure) g_error_free(failure);
        return {Outcome::Status::Failed, std::nullopt, "no Secret Service on the session bus"};
    }
    Outcome outcome = exchange(secrets, cancellable);
    if (outcome.status == Outcome::Status::Failed && g_object_get_data(G_OBJECT(secrets), kPromptRefusedKey)) {
        outcome = {Outcome::Status::WouldAsk, std::nullopt, {}};
    }
    g_object_unref(secrets);
    return outcome;
}

// Runs the exchange on a thread of its own and waits for it at most kSecretServiceBound. Past the
// bound the exchange is cancelled and left to end by itself: the caller never waits on a stalled
// service, though what the exchange had sent stays sent and may still be carried out.
Outcome withinBound(Exchange exchange) {
    struct Pending {
        GCancellable* const cancellable = g_cancellable_new();
        std::mutex mutex;
        std::condition_variable ended;
        std::optional<Outcome> outcome;
        ~Pending() { g_object_unref(cancellable); }
    };
    auto pending = std::make_shared<Pending>();
    std::thread([pending, exchange = std::move(exchange)] {
        Outcome outcome = onUnpromptedConnection(exchange, pending->cancellable);
        {
            std::lock_guard lock(pending->mutex);
            pending->outcome = std::move(outcome);
        }
        pending->ended.notify_all();
    }).detach();
    std::unique_lock lock(pending->mutex);
    if (pending->ended.wait_for(lock, kSecretServiceBound, [&] { return pending->outcome.has_value(); })) {
        return std::move(*pending->outcome);
    }
    g_cancellable_cancel(pending->cancellable);
    return {Outcome::Status::Slow, std::nullopt, {}};
}

// What the service is when it did not answer within the bound.
std::string slowness() {
    return "slow (it did not answer within " + std::to_string(kSecretServiceBound.count()) + " s)";
}

GHashTable* itemAttributes(const std::string& service, const std::string& account) {
    return secret_attributes_build(schema(), "service", service.c_str(), "account", account.c_str(), nullptr);
}

// The password, NotFound, or the service's failure.
Outcome lookUp(::SecretService* secrets, const std::string& service, const std::string& account,
               GCancellable* cancellable) {
    GError* failure = nullptr;
    GHashTable* attributes = itemAttributes(service, account);
    SecretValue* found = secret_service_lookup_sync(secrets, schema(), attributes, cancellable, &failure);
    g_hash_table_unref(attributes);
    if (failure) return failed(failure);
    if (!found) return {Outcome::Status::NotFound, std::nullopt, {}};
    gsize length = 0;
    const gchar* bytes = secret_value_get(found, &length);
    Outcome outcome{Outcome::Status::Done, std::string(bytes, length), {}};
    secret_value_unref(found);
    return outcome;
}

// Stores over the item with the same attributes, if any.
Outcome store(::SecretService* secrets, const std::string& service, const std::string& account,
              const std::string& password, GCancellable* cancellable) {
    GError* failure = nullptr;
    const std::string label = service + " — " + account;
    GHashTable* attributes = itemAttributes(service, account);
    SecretValue* value = secret_value_new(password.data(), static_cast<gssize>(password.size()), "text/plain");
    const bool stored = secret_service_store_sync(secrets, schema(), attributes, SECRET_COLLECTION_DEFAULT,
                                                  label.c_str(), value, cancellable, &failure);
    secret_value_unref(value);
    g_hash_table_unref(attributes);
    return stored ? Outcome{} : failed(failure);
}

// Deletes the item, NotFound when there is none. An item of a locked collection would need a prompt
// to unlock it first: clearing alone would pass it over and leave it.
Outcome clear(::SecretService* secrets, const std::string& service, const std::string& account,
              GCancellable* cancellable) {
    GError* failure = nullptr;
    GHashTable* attributes = itemAttributes(service, account);
    GList* items = secret_service_search_sync(secrets, schema(), attributes, SECRET_SEARCH_ALL, cancellable, &failure);
    bool locked = false;
    for (GList* item = items; item; item = item->next)
        locked = locked || secret_item_get_locked(SECRET_ITEM(item->data));
    g_list_free_full(items, g_object_unref);
    const bool cleared =
        !failure && !locked && secret_service_clear_sync(secrets, schema(), attributes, cancellable, &failure);
    g_hash_table_unref(attributes);
    if (cleared) return {};
    if (failure) return failed(failure);
    if (locked) return {Outcome::Status::WouldAsk, std::nullopt, {}};
    return {Outcome::Status::NotFound, std::nullopt, {}};
}

// The outcome as the platform answers it: true when done, else false with the error set.
bool answered(const Outcome& outcome, Ref<Error>* error) {
    switch (outcome.status) {
        case Outcome::Status::Done: return true;
        case Outcome::Status::NotFound: return fail(error, passwordItemNotFound());
        case Outcome::Status::Duplicate: return fail(error, passwordItemDuplicate());
        case Outcome::Status::Failed:
            return fail(error, passwordItemError(kKeychainIOError, "The Secret Service failed: " + outcome.failure));
        case Outcome::Status::WouldAsk:
            return fail(error,
                        passwordItemError(kKeychainInteractionNotAllowed,
                                          "The Secret Service is asking for a keyring's password, which would wait "
                                          "on the user"));
        case Outcome::Status::Slow:
            return fail(error,
                        passwordItemError(kKeychainInteractionNotAllowed, "The Secret Service is " + slowness()));
    }
    return false;
}

// Stores over an existing item only (`replace`) or only where there is none.
bool storeChecked(const std::string& service, const std::string& account, const std::string& password, bool replace,
                  Ref<Error>* error) {
    return answered(
        withinBound([service, account, password, replace](::SecretService* secrets, GCancellable* cancellable) {
            Outcome existing = lookUp(secrets, service, account, cancellable);
            if (existing.status == Outcome::Status::Failed) return existing;
            const bool exists = existing.status == Outcome::Status::Done;
            if (exists != replace) {
                return Outcome{replace ? Outcome::Status::NotFound : Outcome::Status::Duplicate, std::nullopt, {}};
            }
            return store(secrets, service, account, password, cancellable);
        }),
        error);
}

}  // namespace

bool SecretServiceStore::isAvailable(std::string* whyNot) {
    const Outcome outcome = withinBound([](::SecretService* secrets, GCancellable* cancellable) {
        // Asked without prompting: the passwords go to the default collection, and making it or
        // unlocking it would ask the user.
        GError* failure = nullptr;
        SecretCollection* collection = secret_collection_for_alias_sync(secrets, SECRET_COLLECTION_DEFAULT,
                                                                        SECRET_COLLECTION_NONE, cancellable, &failure);
        if (failure) g_error_free(failure);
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
    if (whyNot && outcome.status == Outcome::Status::Slow) *whyNot = "the Secret Service is " + slowness();
    if (whyNot && outcome.status == Outcome::Status::Failed) *whyNot = outcome.failure;
    return outcome.status == Outcome::Status::Done;
}

std::optional<std::string> SecretServiceStore::password(const std::string& service, const std::string& account,
                                                        Ref<Error>* error) {
    Outcome outcome = withinBound([service, account](::SecretService* secrets, GCancellable* cancellable) {
        return lookUp(secrets, service, account, cancellable);
    });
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

bool SecretServiceStore::setPassword(const std::string& service, const std::string& account,
                                     const std::string& password, Ref<Error>* error) {
    return answered(withinBound([service, account, password](::SecretService* secrets, GCancellable* cancellable) {
                        return store(secrets, service, account, password, cancellable);
                    }),
                    error);
}

bool SecretServiceStore::deletePassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    return answered(withinBound([service, account](::SecretService* secrets, GCancellable* cancellable) {
                        return clear(secrets, service, account, cancellable);
                    }),
                    error);
}

}  // namespace ns
