/*
 * Keeps a mutex-guarded list of shared observations and calls the matching ones when a
 * notification is posted. Registering builds an Observation and appends it, pruning observations
 * whose observer or sender has gone. Removing flags observations and unlinks them under the lock.
 * Posting first copies the matching observations under the lock, then calls them with the lock
 * released, so a callback can add, remove or post without deadlocking. The shared removed flag
 * lets a post already in progress skip an observation that was removed after its copy was taken.
 */
#include "platform/ns/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <utility>

namespace ns {

namespace {

// The observer of a block observation: only its identity matters.
class ObservationToken : public Object {
    // A token has no behaviour of its own; the observation holds it weakly as its observer and
    // strongly in token, so it stays callable until removeObserver unlinks it.
    NS_OBJECT(ObservationToken, Object)
};

}  // namespace

struct NotificationCenter::Observation {
    Weak<Object> observer;
    Id token;  // keeps a block observation's token alive until it is removed
    std::string name;
    bool anySender = true;
    Weak<Object> sender;
    Callback callback;
    std::atomic<bool> removed{false};

    // An observation tied to one sender dies with that sender or its observer; an any-sender
    // observation depends on its observer only.
    bool dead() const { return observer.expired() || (!anySender && sender.expired()); }

    bool matches(const Notification& notification) const {
        // An empty registered name matches every notification name.
        if (!name.empty() && name != notification.name()) return false;
        if (anySender) return true;
        // The sender is matched by address; the expiry check stops a new object at the same
        // address from matching a sender that has gone.
        return sender.address() == notification.object().get() && !sender.expired();
    }
};

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

Ref<NotificationCenter> NotificationCenter::defaultCenter() {
    // Never destroyed: objects may still post or remove themselves while the process exits.
    static NotificationCenter* const center = make<NotificationCenter>().detach();
    // The static keeps a detached reference that nothing releases, so the count never reaches
    // zero; each call retains that same centre into a new Ref.
    return Ref<NotificationCenter>(center);
}

void NotificationCenter::addObserver(Object* observer, std::string_view name, const Id& sender, Callback callback) {
    if (!observer || !callback) return;
    add(Weak<Object>(observer), {}, name, sender, std::move(callback));
}

Id NotificationCenter::addObserverForName(std::string_view name, const Id& sender, Callback callback) {
    if (!callback) return {};
    Id token = make<ObservationToken>();
    add(Weak<Object>(token), token, name, sender, std::move(callback));
    return token;
}

void NotificationCenter::add(Weak<Object> observer, Id token, std::string_view name, const Id& sender,
                             Callback callback) {
    auto observation = std::make_shared<Observation>();
    observation->observer = std::move(observer);
    observation->token = std::move(token);
    observation->name = std::string(name);
    // A nil sender marks the observation as any-sender, and the weak sender stays empty.
    observation->anySender = !sender;
    observation->sender = sender;
    observation->callback = std::move(callback);

    std::vector<std::shared_ptr<Observation>> dropped;  // released after the lock: their callbacks may own anything
    std::lock_guard lock(mutex_);
    // Each add also prunes dead observations; stable_partition keeps the living ones in
    // registration order, and posts call observations in that order.
    auto firstDead =
        std::stable_partition(observations_.begin(), observations_.end(), [](const auto& o) { return !o->dead(); });
    std::move(firstDead, observations_.end(), std::back_inserter(dropped));
    observations_.erase(firstDead, observations_.end());
    observations_.push_back(std::move(observation));
}

void NotificationCenter::removeObserver(Object* observer) {
    removeObserver(observer, {}, {});
}

void NotificationCenter::removeObserver(Object* observer, std::string_view name, const Id& sender) {
    if (!observer) return;
    std::vector<std::shared_ptr<Observation>> removed;
    {
        std::lock_guard lock(mutex_);
        // keep answers true for observations that stay; the others are moved to the tail and
        // unlinked.
        auto keep = [&](const std::shared_ptr<Observation>& o) {
            // Compared by address: an observer removing itself from its destructor already reads
            // empty through its weak references.
            if (o->observer.address() != observer) return true;
            if (!name.empty() && o->name != name) return true;
            // When a sender is given, only observations tied to that same sender go; the
            // observer's any-sender observations are kept.
            if (sender && (o->anySender || o->sender.address() != sender.get())) return true;
            return false;
        };
        auto first = std::stable_partition(observations_.begin(), observations_.end(), keep);
        // Setting removed before unlinking lets a post that already copied this observation skip
        // it.
        for (auto it = first; it != observations_.end(); ++it) (*it)->removed = true;
        std::move(first, observations_.end(), std::back_inserter(removed));
        // The removed vector is destroyed after the lock's scope has closed, so the callbacks it
        // owns are released unlocked.
        observations_.erase(first, observations_.end());
    }
}

std::vector<std::shared_ptr<NotificationCenter::Observation>> NotificationCenter::matching(
    const Notification& notification) {
    std::vector<std::shared_ptr<Observation>> result;
    // The result is a snapshot: observations added during the post are not called by it.
    std::lock_guard lock(mutex_);
    for (const auto& observation : observations_) {
        if (observation->matches(notification)) result.push_back(observation);
    }
    return result;
}

void NotificationCenter::postNotification(const Ref<Notification>& notification) {
    if (!notification) return;
    for (const auto& observation : matching(*notification)) {
        if (observation->removed) continue;
        // The strong reference keeps the observer alive for the whole callback; an observer that
        // has gone is skipped.
        Id observer = observation->observer.lock();
        if (!observer) continue;
        observation->callback(notification);
    }
}

void NotificationCenter::postNotificationName(std::string name, const Id& sender, Ref<Dictionary> userInfo) {
    // Wraps the name, sender and user info in a new Notification and posts it synchronously on
    // this thread.
    postNotification(make<Notification>(std::move(name), sender, std::move(userInfo)));
}

}  // namespace ns
