/*
 * Both functions climb the responder chain from the view's next responder, returning the first
 * controller of the wanted kind; they differ in what ends the climb.
 */
#include "ui/ViewOwningController.h"

#include "ui/LZViewController.h"

ns::Ref<ui::ViewController> firstAvailableUIViewController(const ui::View& view) {
    for (ns::Ref<ui::Responder> next = view.nextResponder(); next;) {
        if (const ns::Ref<ui::ViewController> controller = ns::cast<ui::ViewController>(next)) return controller;
        const ns::Ref<ui::View> parent = ns::cast<ui::View>(next);
        // A responder that is neither controller nor view ends the search.
        if (!parent) return {};
        next = parent->nextResponder();
    }
    return {};
}

ns::Ref<LZViewController> firstAvailableLZViewController(const ui::View& view) {
    for (ns::Ref<ui::Responder> next = view.nextResponder(); next; next = next->nextResponder()) {
        if (const ns::Ref<LZViewController> controller = ns::cast<LZViewController>(next)) return controller;
        // Unlike the function above, other view controllers are passed over here.
        if (!ns::cast<ui::ViewController>(next) && !ns::cast<ui::View>(next)) return {};
    }
    return {};
}
