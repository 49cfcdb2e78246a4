#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Notification.h"
#include "platform/ns/Object.h"

namespace ns {

// Broadcasts notifications to the observers registered for them, synchronously, on the thread
// that posts.
//
// An observation matches a notification by name (an empty name stands for every name, as nil
// does on the platform) and by sender (a nil sender stands for any sender). Observers and
// senders are held weakly: an observation whose observer or sender has gone is dropped and never
// called. Observers may be added or removed from any thread, also from inside a callback; a post
// calls the observations registered when it began, skipping those removed in the meantime.
class NotificationCenter : public Object {
    NS_OBJECT_NAMED(NotificationCenter, "NSNotificationCenter", Object)
public:
    using Callback = std::function<void(const Ref<Notification>&)>;

    NotificationCenter();
    ~NotificationCenter() override;

    // The process-wide centre; it lives as long as the process.
    static Ref<NotificationCenter> defaultCenter();

    // Calls `callback` for every matching notification while `observer` lives. The observer is
    // kept alive for the duration of each call. Registering the same observer twice gives two
    // observations, as on the platform.
    void addObserver(Object* observer, std::string_view name, const Id& sender, Callback callback);

    // A block observation: the centre keeps it until the answered token is passed to
    // `removeObserver`.
    Id addObserverForName(std::string_view name, const Id& sender, Callback callback);

    // Removes every observation of the observer (or of the token).
    void removeObserver(Object* observer);
    void removeObserver(const Id& observer) { removeObserver(observer.get()); }
    // Removes the observer's observations of that name (empty: any name) and that sender (nil:
    // any sender).
    void removeObserver(Object* observer, std::string_view name, const Id& sender);

    void postNotification(const Ref<Notification>& notification);
    void postNotificationName(std::string name, const Id& sender = {}, Ref<Dictionary> userInfo = {});

private:
    struct Observation;
    void add(Weak<Object> observer, Id token, std::string_view name, const Id& sender, Callback callback);
    std::vector<std::shared_ptr<Observation>> matching(const Notification& notification);

    std::mutex mutex_;
    std::vector<std::shared_ptr<Observation>> observations_;
};

}  // namespace ns
