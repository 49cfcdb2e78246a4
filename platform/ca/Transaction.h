#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/ca/MediaTimingFunction.h"

namespace ca {

// Groups layer changes on the calling thread: their implicit animations take the innermost
// transaction's duration and timing, or none when actions are disabled, and a completion block
// runs on the main queue once every animation added inside has ended.
class Transaction {
public:
    static void begin();
    static void commit();

    // 0.25 s outside any transaction.
    static double animationDuration();
    static void setAnimationDuration(double seconds);
    static bool disableActions();
    static void setDisableActions(bool disable);
    static std::optional<MediaTimingFunction> animationTimingFunction();
    static void setAnimationTimingFunction(std::optional<MediaTimingFunction> function);
    static void setCompletionBlock(std::function<void()> block);

    // An animation's hold on the completion blocks of the transactions open when it was added;
    // releasing it (when the animation ends or is removed) may run them.
    class Participation {
    public:
        virtual ~Participation() = default;
    };
    static std::shared_ptr<Participation> join();
};

}  // namespace ca
