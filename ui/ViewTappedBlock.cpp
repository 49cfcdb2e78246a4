/*
 * Attaches up to three tap blocks to a view through one TapBlocks object stored as an associated
 * object on it. Each kind gets one tap recognizer, made on first use and found again through a
 * weak reference, whose target runs that kind's current block. Registering a single or double tap
 * also sets failure requirements so a single tap waits for double taps and two-finger taps,
 * whichever is registered first.
 */
#include "ui/ViewTappedBlock.h"

#include <array>

#include "platform/ui/GestureRecognizer.h"

namespace {

// Each value indexes both arrays in TapBlocks.
enum TapKind : std::size_t { Tap = 0, DoubleTap = 1, TwoFingerTap = 2 };

// The view's blocks and the recognizer of each kind, kept with the view.
class TapBlocks : public ns::Object {
    NS_OBJECT(TapBlocks, ns::Object)
public:
    std::array<ViewTappedBlock, 3> blocks;
    std::array<ns::Weak<ui::TapGestureRecognizer>, 3> recognizers;

    // A kind with no block stored yet does nothing.
    void run(TapKind kind) const {
        if (const ViewTappedBlock& block = blocks[kind]) block();
    }
};

// Only the address of this variable is used, as a key unique to this file.
const char kTapBlocksKey = 0;

ns::Ref<TapBlocks> tapBlocksOf(ui::View& view) {
    ns::Ref<TapBlocks> blocks = ns::cast<TapBlocks>(view.associatedObject(&kTapBlocksKey));
    if (!blocks) {
        blocks = ns::make<TapBlocks>();
        // Retained by the view, so the blocks live as long as the view keeps the association.
        view.setAssociatedObject(&kTapBlocksKey, blocks, ns::Object::Association::Retain);
    }
    return blocks;
}

bool needs(const ui::TapGestureRecognizer& recognizer, std::size_t taps, std::size_t touches) {
    return recognizer.numberOfTapsRequired() == taps && recognizer.numberOfTouchesRequired() == touches;
}

// The kind's recognizer, made on the first block of that kind.
ns::Ref<ui::TapGestureRecognizer> recognizerFor(ui::View& view, TapBlocks& blocks, TapKind kind, std::size_t taps,
                                                std::size_t touches) {
    if (const ns::Ref<ui::TapGestureRecognizer> existing = blocks.recognizers[kind].lock()) return existing;
    const ns::Ref<ui::TapGestureRecognizer> recognizer = ns::make<ui::TapGestureRecognizer>();
    recognizer->setNumberOfTapsRequired(taps);
    recognizer->setNumberOfTouchesRequired(touches);
    // The target holds the blocks weakly and looks the block up at tap time, so a later block for
    // the same kind replaces the earlier one without a new target.
    ns::Weak<TapBlocks> weakBlocks(&blocks);
    recognizer->addTarget({}, [weakBlocks, kind](ui::GestureRecognizer&) {
        if (const ns::Ref<TapBlocks> owner = weakBlocks.lock()) owner->run(kind);
    });
    view.addGestureRecognizer(recognizer);
    blocks.recognizers[kind] = ns::Weak<ui::TapGestureRecognizer>(recognizer);
    return recognizer;
}

void store(ui::View& view, TapBlocks& blocks, TapKind kind, ViewTappedBlock block) {
    // Turned on so touches reach the view's recognizers.
    view.setUserInteractionEnabled(true);
    blocks.blocks[kind] = std::move(block);
}

std::vector<ns::Ref<ui::TapGestureRecognizer>> tapRecognizersOf(const ui::View& view, std::size_t taps,
                                                                std::size_t touches) {
    std::vector<ns::Ref<ui::TapGestureRecognizer>> found;
    for (const ns::Ref<ui::GestureRecognizer>& recognizer : view.gestureRecognizers()) {
        const ns::Ref<ui::TapGestureRecognizer> tap = ns::cast<ui::TapGestureRecognizer>(recognizer);
        // Any tap recognizer on the view with these counts is matched, including ones not made
        // here.
        if (tap && needs(*tap, taps, touches)) found.push_back(tap);
    }
    return found;
}

}  // namespace

void whenTapped(ui::View& view, ViewTappedBlock block) {
    const ns::Ref<TapBlocks> blocks = tapBlocksOf(view);
    const ns::Ref<ui::TapGestureRecognizer> tap = recognizerFor(view, *blocks, Tap, 1, 1);
    for (const auto& twoFinger : tapRecognizersOf(view, 1, 2)) tap->requireGestureRecognizerToFail(twoFinger);
    // This covers a double tap registered before the single tap; whenDoubleTapped covers the other
    // order.
    if (const auto doubleTap = blocks->recognizers[DoubleTap].lock()) tap->requireGestureRecognizerToFail(doubleTap);
    store(view, *blocks, Tap, std::move(block));
}

void whenDoubleTapped(ui::View& view, ViewTappedBlock block) {
    const ns::Ref<TapBlocks> blocks = tapBlocksOf(view);
    const ns::Ref<ui::TapGestureRecognizer> doubleTap = recognizerFor(view, *blocks, DoubleTap, 2, 1);
    for (const auto& single : tapRecognizersOf(view, 1, 1)) single->requireGestureRecognizerToFail(doubleTap);
    store(view, *blocks, DoubleTap, std::move(block));
}

void whenTwoFingerTapped(ui::View& view, ViewTappedBlock block) {
    const ns::Ref<TapBlocks> blocks = tapBlocksOf(view);
    recognizerFor(view, *blocks, TwoFingerTap, 1, 2);
    store(view, *blocks, TwoFingerTap, std::move(block));
}
