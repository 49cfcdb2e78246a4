/*
 * Keeps a thread-local stack of open transactions. Setters change only the innermost one; getters
 * search from the innermost outward and fall back to defaults. Each transaction shares a
 * Completion with every Hold created by join while it was open. The block runs once the
 * transaction is committed and every such Hold is released. With no Hold, it runs at commit.
 */
#include "platform/ca/Transaction.h"

#include <vector>

#include "platform/dispatch/Queue.h"

namespace ca {

namespace {

// The completion of one transaction: it runs when the transaction has been committed and
// every participation has been released.
struct Completion {
    // Holds are counted in pending; committed is set by commit.
    std::function<void()> block;
    int pending = 0;
    bool committed = false;

    // The block is moved out and cleared before dispatch, so it is queued at most once even when
    // several releases reach zero later. It always runs asynchronously on the main queue, never
    // inside commit or a destructor.
    void maybeRun() {
        if (!committed || pending > 0 || !block) return;
        auto run = std::move(block);
        block = nullptr;
        dispatch::async(dispatch::mainQueue(), std::move(run));
    }
};

struct Frame {
    std::optional<double> duration;
    std::optional<bool> disableActions;
    std::optional<MediaTimingFunction> timing;
    // Shared, so a Hold keeps the completion alive after commit pops its frame.
    std::shared_ptr<Completion> completion = std::make_shared<Completion>();
};

std::vector<Frame>& frames() {
    // Per thread: transactions begun on one thread do not affect another.
    thread_local std::vector<Frame> stack;
    return stack;
}

// Counts once toward each completion it holds, and on release decrements each and lets it run if
// that was the last hold.
class Hold final : public Transaction::Participation {
public:
    explicit Hold(std::vector<std::shared_ptr<Completion>> completions) : completions_(std::move(completions)) {
        for (auto& c : completions_) ++c->pending;
    }
    ~Hold() override {
        for (auto& c : completions_) {
            --c->pending;
            c->maybeRun();
        }
    }

private:
    std::vector<std::shared_ptr<Completion>> completions_;
};

}  // namespace

void Transaction::begin() {
    frames().emplace_back();
}

void Transaction::commit() {
    // A commit with no matching begin is ignored.
    if (frames().empty()) return;
    std::shared_ptr<Completion> completion = frames().back().completion;
    frames().pop_back();
    completion->committed = true;
    completion->maybeRun();
}

double Transaction::animationDuration() {
    // The innermost frame that set a duration wins. If an outer frame sets 1.0 and the inner one
    // sets nothing, the answer is 1.0.
    for (auto it = frames().rbegin(); it != frames().rend(); ++it)
        if (it->duration) return *it->duration;
    return 0.25;
}

void Transaction::setAnimationDuration(double seconds) {
    // Outside any transaction the setters do nothing.
    if (!frames().empty()) frames().back().duration = seconds;
}

bool Transaction::disableActions() {
    for (auto it = frames().rbegin(); it != frames().rend(); ++it)
        if (it->disableActions) return *it->disableActions;
    return false;
}

void Transaction::setDisableActions(bool disable) {
    if (!frames().empty()) frames().back().disableActions = disable;
}

std::optional<MediaTimingFunction> Transaction::animationTimingFunction() {
    for (auto it = frames().rbegin(); it != frames().rend(); ++it)
        if (it->timing) return it->timing;
    return std::nullopt;
}

void Transaction::setAnimationTimingFunction(std::optional<MediaTimingFunction> function) {
    if (!frames().empty()) frames().back().timing = function;
}

void Transaction::setCompletionBlock(std::function<void()> block) {
    if (!frames().empty()) frames().back().completion->block = std::move(block);
}

std::shared_ptr<Transaction::Participation> Transaction::join() {
    std::vector<std::shared_ptr<Completion>> open;
    // Every open frame is joined, not only the innermost, so an outer transaction's completion
    // also waits for animations added inside nested ones.
    for (const Frame& f : frames()) open.push_back(f.completion);
    return std::make_shared<Hold>(std::move(open));
}

}  // namespace ca
