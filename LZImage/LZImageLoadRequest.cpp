/*
 * Holds one asker's state for an image load: its blocks, a weak owner, and the image, data and
 * error the manager hands back. start and cancel go through the shared manager, which later calls
 * requestDidFinish or requestDidCancel. Both take the two blocks out under blocksMutex_. With
 * cancelForOwnerDealloc on, a dealloc callback keyed by identifier_ sits on the owner so that its
 * end cancels the request.
 */
#include "LZImage/LZImageLoadRequest.h"

#include <atomic>

#include "LZImage/LZWebImageManager.h"
#include "foundation/ObjectLifeWatching.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Thread.h"

namespace {

// Identifiers key the owner's dealloc callbacks; a counter never repeats, unlike an address.
std::string nextIdentifier() {
    static std::atomic<std::uint64_t> counter{0};
    // Pre-increment makes the first identifier end in 1; the atomic lets requests be made on any
    // thread.
    return "com.tolv.imageRequest-" + std::to_string(++counter);
}

}  // namespace

NS_REGISTER_CLASS(LZImageLoadRequest);

LZImageLoadRequest::LZImageLoadRequest(std::string url) : imageUrl_(std::move(url)), identifier_(nextIdentifier()) {}

LZImageLoadRequest::~LZImageLoadRequest() {
    // Takes this request's dealloc callback off an owner that is still alive.
    if (auto owner = this->owner()) removeOwnerDeallocedCallback(owner);
}

void LZImageLoadRequest::start() {
    LZWebImageManager::sharedManager()->addRequest(ns::retained(this));
}

void LZImageLoadRequest::cancel() {
    // Clearing the owner first takes the dealloc callback off it; the manager then drops both
    // blocks through requestDidCancel.
    setOwner({});
    LZWebImageManager::sharedManager()->cancelRequest(ns::retained(this));
}

ns::Ref<ns::Object> LZImageLoadRequest::owner() const {
    std::lock_guard lock(ownerMutex_);
    return owner_.lock();
}

const void* LZImageLoadRequest::ownerAddress() const {
    std::lock_guard lock(ownerMutex_);
    return owner_.address();
}

void LZImageLoadRequest::setOwner(const ns::Ref<ns::Object>& owner) {
    // Setting the same owner again returns early, so no second callback is added under the same
    // key.
    if (owner.get() == ownerAddress()) return;
    if (auto old = this->owner()) removeOwnerDeallocedCallback(old);
    {
        std::lock_guard lock(ownerMutex_);
        owner_ = ns::Weak<ns::Object>(owner);
    }
    // Registered only after owner_ is stored, since addOwnerDeallocedCallback reads it back
    // through owner(); a null owner only clears.
    if (cancelForOwnerDealloc_ && owner) addOwnerDeallocedCallback();
}

void LZImageLoadRequest::setCancelForOwnerDealloc(bool cancel) {
    if (cancel == cancelForOwnerDealloc_) return;
    if (auto owner = this->owner()) {
        if (cancel) {
            cancelForOwnerDealloc_ = cancel;
            addOwnerDeallocedCallback();
            return;
        }
        removeOwnerDeallocedCallback(owner);
    }
    // With no live owner only the flag is stored, and a later setOwner does the registering.
    cancelForOwnerDealloc_ = cancel;
}

void LZImageLoadRequest::setProgressBlock(ImageLoadProgressBlock block) {
    std::lock_guard lock(blocksMutex_);
    progressBlock_ = std::move(block);
}

void LZImageLoadRequest::setCompletedBlock(ImageLoadCompletedBlock block) {
    std::lock_guard lock(blocksMutex_);
    completedBlock_ = std::move(block);
}

void LZImageLoadRequest::requestDidFinish() {
    ImageLoadCompletedBlock completed;
    ImageLoadProgressBlock progress;
    {
        std::lock_guard lock(blocksMutex_);
        // Both blocks leave under the lock and the completion runs outside it, so it may call
        // setters that take blocksMutex_; a second finish finds no block.
        completed = std::move(completedBlock_);
        progress = std::move(progressBlock_);
        completedBlock_ = nullptr;
        progressBlock_ = nullptr;
    }
    if (completed) completed(ns::retained(this), image_, data_, error_);
}

void LZImageLoadRequest::requestDidCancel() {
    image_.reset();
    data_.reset();
    error_ = ns::Error::make(LZImageRequestErrorDomainCanceled, LZImageRequestErrorCanceled);
    ImageLoadCompletedBlock completed;
    ImageLoadProgressBlock progress;
    // Declared after the locals, the lock is released first, so the swapped-out blocks and what
    // they capture are destroyed outside it.
    std::lock_guard lock(blocksMutex_);
    completed.swap(completedBlock_);
    progress.swap(progressBlock_);
}

bool LZImageLoadRequest::shouldHandleProgressImage() const {
    auto owner = this->owner();
    auto* asker = dynamic_cast<LZImageLoadRequestOwner*>(owner.get());
    const bool wants = asker && asker->requestShouldHandleProgressImage(*this);
    // Asked on the loader's thread: an owner let go meanwhile by the main thread ends there, as its
    // end cancels this request.
    if (owner && !ns::Thread::isMainThread()) dispatch::async(dispatch::mainQueue(), [held = std::move(owner)] {});
    return wants;
}

void LZImageLoadRequest::didReceiveDataSize(std::uint64_t receivedSize, std::uint64_t expectedSize,
                                            const ns::Ref<ui::Image>& progressImage) {
    // An unknown length reports no progress rather than dividing by zero.
    progress_ = expectedSize > 0 ? static_cast<float>(receivedSize) / static_cast<float>(expectedSize) : 0.0f;
    // With the default 0.05, a last notice at 0.30 skips 0.34 but passes 0.36, which becomes the
    // new mark.
    if (progress_ - lastNotifiedProgress_ <= minNotifiProgressInterval_) return;
    lastNotifiedProgress_ = progress_;
    if (progressImage) image_ = progressImage;
    ImageLoadProgressBlock block;
    {
        std::lock_guard lock(blocksMutex_);
        block = progressBlock_;
    }
    if (block) block(progress_, receivedSize, expectedSize, image_);
}

void LZImageLoadRequest::addOwnerDeallocedCallback() {
    const auto owner = this->owner();
    if (!owner) return;
    // The callback holds the request weakly, so the owner never keeps it alive, and is keyed by
    // identifier_ so removal can find it.
    ns::Weak<LZImageLoadRequest> weak(this);
    addDeallocedCallback(
        *owner,
        [weak](GHObjectLifeWatcher&) {
            if (auto request = weak.lock()) request->cancel();
        },
        identifier_);
}

void LZImageLoadRequest::removeOwnerDeallocedCallback(const ns::Ref<ns::Object>& owner) {
    removeDeallocedCallbackForKey(*owner, identifier_);
}
