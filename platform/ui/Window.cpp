/*
 * Keeps a window's visibility, key status and root view controller in step, and routes touch
 * events through gesture recognizers and views. A new window starts hidden and registers with the
 * shared application; each showing stamps it with a new visible order, and hiding the key window
 * resigns its key status. Changes of visibility, and changes of root controller while shown, are
 * wrapped in appearance transitions. sendEvent splits an event's touches by phase; deliver
 * hit-tests beginning touches and collects their recognizers from the hit view upward, then feeds
 * recognizers first and views after, cancelling a view's touch once a recognizer claims it.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <map>

#include "platform/ns/Check.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"

namespace ui {

namespace {
std::uint64_t nextVisibleOrder() {
    static std::uint64_t counter = 0;
    // Shared by every window: the first call answers 1 and each later one one more.
    return ++counter;
}

// Per touch: whether its view was already told that the touch was taken by a recognizer.
std::map<const Touch*, bool>& cancelledTouches() {
    // Keyed by the touch's address: an entry is made when the touch begins and erased once it ends
    // or is cancelled.
    static std::map<const Touch*, bool> map;
    return map;
}
}  // namespace

Window::Window() : Window(cg::rectZero) {}

Window::Window(const cg::Rect& frame) : View(frame) {
    // The base setter, so construction runs no appearance transition and no key resignation.
    View::setHidden(true);
    Application::sharedApplication()->registerWindow(this);
}

Window::~Window() = default;

void Window::setWindowLevel(WindowLevel level) {
    level_ = level;
}

void Window::setRootViewController(const ns::Ref<ViewController>& controller) {
    NS_ASSERT_MAIN_THREAD();
    if (controller == rootViewController_) return;
    auto old = rootViewController_;
    // Taken before anything changes: transitions run only for a window that is shown.
    bool visible = !isHidden();
    if (old) {
        if (visible) old->beginAppearanceTransition(false, false);
        // Only a loaded view is removed, so swapping does not load the old controller's view.
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        if (visible) old->endAppearanceTransition();
    }
    rootViewController_ = controller;
    if (controller) {
        auto view = controller->view();
        // The new root view fills the window and resizes with it.
        view->setFrame(bounds());
        view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
        if (visible) controller->beginAppearanceTransition(true, false);
        addSubview(view);
        if (visible) controller->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible() {
    NS_ASSERT_MAIN_THREAD();
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow() {
    Application::sharedApplication()->setKeyWindow(this);
}

void Window::becomeKeyWindow() {
    ns::NotificationCenter::defaultCenter()->postNotificationName(WindowDidBecomeKeyNotification, ns::retained(this));
}

void Window::resignKeyWindow() {
    // The application forgets the key window before observers hear of the resignation.
    Application::sharedApplication()->clearKeyWindow(this);
    ns::NotificationCenter::defaultCenter()->postNotificationName(WindowDidResignKeyNotification, ns::retained(this));
}

bool Window::isKeyWindow() const {
    return Application::sharedApplication()->keyWindow().get() == this;
}

void Window::setHidden(bool hidden) {
    if (hidden == isHidden()) return;
    // Controllers and observers called below may release the window, so it keeps itself alive.
    ns::Ref<Window> keep = ns::retained(this);
    auto root = rootViewController_;
    // The transition begins before the visibility changes and ends only after any key resignation.
    if (root) root->beginAppearanceTransition(!hidden, false);
    View::setHidden(hidden);
    if (!hidden) visibleOrder_ = nextVisibleOrder();
    // Hiding the key window gives up key status; showing does not take it, which makeKeyAndVisible
    // does.
    if (hidden && isKeyWindow()) resignKeyWindow();
    if (root) root->endAppearanceTransition();
}

ns::Ref<Responder> Window::nextResponder() const {
    // Past the window, the responder chain goes to the application.
    return Application::sharedApplication();
}

void Window::sendEvent(Event& event) {
    ns::Ref<Window> keep = ns::retained(this);
    // Phases go in this fixed order, so in one event a beginning touch reaches views before an
    // ending one; stationary touches are never delivered.
    for (auto phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled}) {
        TouchSet touches;
        for (auto& touch : event.allTouches()) {
            if (touch->phase() == phase) touches.push_back(touch);
        }
        if (!touches.empty()) deliver(touches, phase, event);
    }
}

void Window::deliver(const TouchSet& touches, TouchPhase phase, Event& event) {
    if (phase == TouchPhase::Began) {
        for (auto& touch : touches) {
            touch->setWindow(ns::retained(this));
            // Hit-tested at the touch's location in window coordinates.
            auto hit = hitTest(touch->locationInView(this), &event);
            touch->setView(hit);
            std::vector<ns::Weak<GestureRecognizer>> recognizers;
            // Recognizers are gathered from the hit view up through each superview, enabled ones
            // only, each reset for a new sequence and kept weakly.
            for (auto view = hit; view; view = view->superview()) {
                for (auto& recognizer : view->gestureRecognizers()) {
                    if (!recognizer->isEnabled()) continue;
                    recognizer->prepareForNewSequence();
                    recognizers.emplace_back(recognizer);
                }
            }
            touch->setRecognizers(std::move(recognizers));
            // A new touch starts as not yet cancelled in its view.
            cancelledTouches()[touch.get()] = false;
        }
    }
    // Recognizers first, in the order of the views from the touched one up.
    for (auto& touch : touches) {
        for (auto& weak : touch->gestureRecognizers()) {
            auto recognizer = weak.lock();
            // A recognizer disabled since the touch began is skipped.
            if (!recognizer || !recognizer->isEnabled()) continue;
            TouchSet one{touch};
            switch (phase) {
                case TouchPhase::Began: recognizer->touchesBegan(one, &event); break;
                case TouchPhase::Moved: recognizer->touchesMoved(one, &event); break;
                case TouchPhase::Ended: recognizer->touchesEnded(one, &event); break;
                case TouchPhase::Cancelled: recognizer->touchesCancelled(one, &event); break;
                case TouchPhase::Stationary: break;
            }
        }
    }
    // Then the views, grouped by view, unless a recognizer has taken the touch.
    std::vector<std::pair<ns::Ref<View>, TouchSet>> byView;
    for (auto& touch : touches) {
        auto view = touch->view();
        bool& cancelled = cancelledTouches()[touch.get()];
        // Claimed when any recognizer has taken the touch and cancels touches in its view.
        bool claimed =
            std::any_of(touch->gestureRecognizers().begin(), touch->gestureRecognizers().end(), [](const auto& w) {
                auto r = w.lock();
                return r && r->hasClaimedTouches() && r->cancelsTouchesInView();
            });
        bool finished = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
        // A claim after Began sends the view touchesCancelled once for that touch, and the mark
        // keeps it from later phases; on Began a claim is ignored and the view gets the touch.
        if (view && !cancelled && claimed && phase != TouchPhase::Began) {
            cancelled = true;
            view->touchesCancelled({touch}, &event);
        } else if (view && !cancelled) {
            // Touches on one view go to it together in one call.
            auto it = std::find_if(byView.begin(), byView.end(), [&](const auto& e) { return e.first == view; });
            if (it == byView.end()) {
                byView.push_back({view, {touch}});
            } else {
                it->second.push_back(touch);
            }
        }
        // Finished touches leave the map in every branch, cancelled ones included.
        if (finished) cancelledTouches().erase(touch.get());
    }
    for (auto& [view, set] : byView) {
        switch (phase) {
            case TouchPhase::Began: view->touchesBegan(set, &event); break;
            case TouchPhase::Moved: view->touchesMoved(set, &event); break;
            case TouchPhase::Ended: view->touchesEnded(set, &event); break;
            case TouchPhase::Cancelled: view->touchesCancelled(set, &event); break;
            case TouchPhase::Stationary: break;
        }
    }
}

}  // namespace ui
