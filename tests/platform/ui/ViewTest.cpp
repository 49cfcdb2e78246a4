/*
 * Exercises ui::View's hierarchy, geometry, layout, hit testing and threading rules. The hierarchy
 * tests check subview ordering, the will/did notifications sent when a subtree changes window,
 * refusal of cycles, the order of tag search and the weak link to a superview. The geometry tests
 * cover autoresizing when a superview grows, how frame follows bounds, center and transform, and
 * converting points through nested and scrolled views. The remaining tests check that
 * layoutIfNeeded lays out only views that need it, that hit testing honours hidden, faint,
 * non-interactive and overhanging views, and that view calls off the main thread end the process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

using ns::make;
using ns::Ref;
using ui::View;

// Records the hierarchy notifications a view receives.
class DrawRecordingView : public View {
public:
    // log is borrowed, not owned, so the vector must outlive the view; the name prefixes each
    // entry so parent and child lines can be told apart.
    explicit DrawRecordingView(std::vector<std::string>* log, std::string name, cg::Rect frame = {})
        : View(frame), log_(log), name_(std::move(name)) {}
    void willMoveToSuperview(View* superview) override {
        // Notes only whether the move is into a view or out to none.
        log_->push_back(name_ + ".willMoveToSuperview " + (superview ? "view" : "nil"));
    }
    void didMoveToSuperview() override { log_->push_back(name_ + ".didMoveToSuperview"); }
    void willMoveToWindow(ui::Window* window) override {
        log_->push_back(name_ + ".willMoveToWindow " + (window ? "window" : "nil"));
    }
    void didMoveToWindow() override { log_->push_back(name_ + ".didMoveToWindow"); }
    void layoutSubviews() override { log_->push_back(name_ + ".layoutSubviews"); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST(ViewHierarchy, OrderingOperationsKeepOneEntryPerSubview) {
    auto parent = make<View>();
    auto a = make<View>(), b = make<View>(), c = make<View>();
    parent->addSubview(a);
    parent->addSubview(b);
    // Index 0 is the back: the vector runs back to front, as bringSubviewToFront moving c to the
    // end shows.
    parent->insertSubviewAtIndex(c, 0);
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{c, a, b}));
    parent->bringSubviewToFront(c.get());
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{a, b, c}));
    parent->sendSubviewToBack(b.get());
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{b, a, c}));
    // Puts b just after a in the vector, one step nearer the front: {b, a, c} becomes {a, b, c}.
    parent->insertSubviewAboveSubview(b, a.get());
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{a, b, c}));
    parent->addSubview(a);  // re-adding moves it to the front, never duplicates
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{b, c, a}));
    a->removeFromSuperview();
    EXPECT_EQ(parent->subviews(), (std::vector<Ref<View>>{b, c}));
    EXPECT_FALSE(a->superview());
}

TEST(ViewHierarchy, MovingASubtreeNotifiesEveryViewOfTheWindowChange) {
    host::Host host;
    std::vector<std::string> log;
    auto window = make<ui::Window>(cg::makeRect(0, 0, 320, 480));
    auto parent = make<DrawRecordingView>(&log, "parent");
    auto child = make<DrawRecordingView>(&log, "child");
    parent->addSubview(child);
    log.clear();
    // Only the moved view gets the superview calls; willMoveToWindow then reaches each view in the
    // subtree, parent before child, and the did calls follow in the same order.
    window->addSubview(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"parent.willMoveToSuperview view", "parent.willMoveToWindow window",
                                             "child.willMoveToWindow window", "parent.didMoveToSuperview",
                                             "parent.didMoveToWindow", "child.didMoveToWindow"}));
    EXPECT_EQ(child->window(), window);
    log.clear();
    parent->removeFromSuperview();
    // Removal sends the same sequence with nil arguments, and the child loses its window too.
    EXPECT_EQ(log, (std::vector<std::string>{"parent.willMoveToSuperview nil", "parent.willMoveToWindow nil",
                                             "child.willMoveToWindow nil", "parent.didMoveToSuperview",
                                             "parent.didMoveToWindow", "child.didMoveToWindow"}));
    EXPECT_FALSE(child->window());
}

TEST(ViewHierarchy, AViewCannotBecomeItsOwnAncestor) {
    auto a = make<View>();
    auto b = make<View>();
    a->addSubview(b);
    // Both calls would make a view its own ancestor, so they change nothing and a stays b's
    // parent.
    b->addSubview(a);
    b->addSubview(b);
    EXPECT_EQ(b->superview(), a);
    EXPECT_FALSE(a->superview());
    EXPECT_TRUE(b->subviews().empty());
}

TEST(ViewHierarchy, ViewWithTagSearchesItselfFirstThenDepthFirst) {
    auto root = make<View>();
    auto first = make<View>(), nested = make<View>(), second = make<View>();
    root->setTag(5);
    first->addSubview(nested);
    root->addSubview(first);
    root->addSubview(second);
    nested->setTag(7);
    second->setTag(7);
    EXPECT_EQ(root->viewWithTag(5), root);
    // nested and second both have tag 7; nested wins because first's whole subtree is searched
    // before second.
    EXPECT_EQ(root->viewWithTag(7), nested);
    EXPECT_FALSE(root->viewWithTag(9));
}

TEST(ViewHierarchy, SubviewsKeepTheirSuperviewOnlyWeakly) {
    ns::Weak<View> weakParent;
    auto child = make<View>();
    {
        auto parent = make<View>();
        parent->addSubview(child);
        // Once the scope ends nothing else holds parent, and the child's weak link to it reads as
        // empty.
        weakParent = parent;
    }
    EXPECT_TRUE(weakParent.expired());
    EXPECT_FALSE(child->superview());
}

struct AutoresizeCase {
    // ViewAutoresizing flags OR-ed together.
    unsigned mask;
    // The child's frame inside the 100x100 parent.
    cg::Rect start;
    // The child's frame after the parent becomes 200x300.
    cg::Rect expected;
};

class Autoresizing : public ::testing::TestWithParam<AutoresizeCase> {};

TEST_P(Autoresizing, SuperviewResizeFrom100x100To200x300) {
    auto parent = make<View>(cg::makeRect(0, 0, 100, 100));
    auto child = make<View>(GetParam().start);
    child->setAutoresizingMask(GetParam().mask);
    parent->addSubview(child);
    // Width grows by 100 and height by 200; the mask decides which parts of the child's frame take
    // up the change.
    parent->setFrame(cg::makeRect(0, 0, 200, 300));
    EXPECT_EQ(child->frame(), GetParam().expected);
}

// A flexible left margin alone takes all 100 of new width, x 10 to 110; top and bottom margins of
// 20 and 20 share 200 evenly, y 20 to 120; left 20 and right 60 split 100 as 25 and 75, x to 45;
// width 50 and right margin 50 split 100 evenly, width to 100.
INSTANTIATE_TEST_SUITE_P(
    Masks, Autoresizing,
    ::testing::Values(AutoresizeCase{ui::ViewAutoresizingNone, cg::makeRect(10, 10, 20, 20),
                                     cg::makeRect(10, 10, 20, 20)},
                      AutoresizeCase{ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight,
                                     cg::makeRect(0, 0, 100, 100), cg::makeRect(0, 0, 200, 300)},
                      AutoresizeCase{ui::ViewAutoresizingFlexibleLeftMargin, cg::makeRect(10, 10, 20, 20),
                                     cg::makeRect(110, 10, 20, 20)},
                      AutoresizeCase{ui::ViewAutoresizingFlexibleTopMargin | ui::ViewAutoresizingFlexibleBottomMargin,
                                     cg::makeRect(0, 20, 10, 60), cg::makeRect(0, 120, 10, 60)},
                      // Several flexible parts share the change in proportion to their sizes.
                      AutoresizeCase{ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin,
                                     cg::makeRect(20, 0, 20, 10), cg::makeRect(45, 0, 20, 10)},
                      AutoresizeCase{ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleRightMargin,
                                     cg::makeRect(0, 0, 50, 10), cg::makeRect(0, 0, 100, 10)}));

TEST(ViewGeometry, FrameFollowsBoundsCenterAndTransform) {
    // Frame (10,20,100,50) gives center (60,45) and bounds with a zero origin.
    auto view = make<View>(cg::makeRect(10, 20, 100, 50));
    EXPECT_EQ(view->center(), cg::makePoint(60, 45));
    EXPECT_EQ(view->bounds(), cg::makeRect(0, 0, 100, 50));
    view->setTransform(cg::makeScale(2, 2));
    // Scale 2 about the center: a 200x100 box centred on (60,45) starts at (60-100, 45-50) =
    // (-40,-5); bounds stay as they were.
    EXPECT_EQ(view->frame(), cg::makeRect(-40, -5, 200, 100));
    EXPECT_EQ(view->bounds(), cg::makeRect(0, 0, 100, 50));
    view->setTransform(cg::affineIdentity);
    // A new bounds origin keeps the frame; it shifts only the view's own coordinate space.
    view->setBounds(cg::makeRect(5, 5, 100, 50));
    EXPECT_EQ(view->frame(), cg::makeRect(10, 20, 100, 50));
}

TEST(ViewGeometry, ConversionGoesThroughBoundsOriginsAndTransforms) {
    host::Host host;
    auto window = make<ui::Window>(cg::makeRect(0, 0, 320, 480));
    auto outer = make<View>(cg::makeRect(10, 20, 200, 200));
    auto inner = make<View>(cg::makeRect(30, 40, 50, 50));
    window->addSubview(outer);
    outer->addSubview(inner);
    // nullptr converts to base coordinates, which match the window's here: inner's origin (30,40)
    // plus outer's (10,20) gives (40,60).
    EXPECT_EQ(inner->convertPointToView({0, 0}, nullptr), cg::makePoint(40, 60));
    EXPECT_EQ(inner->convertPointToView({0, 0}, window.get()), cg::makePoint(40, 60));
    EXPECT_EQ(window->convertPointToView({40, 60}, inner.get()), cg::makePoint(0, 0));
    // Scrolling the outer view (moving its bounds origin) moves what is inside it.
    outer->setBounds(cg::makeRect(0, 15, 200, 200));
    // Outer's bounds origin y=15 moves its contents up by 15, so 60 becomes 45.
    EXPECT_EQ(inner->convertPointToView({0, 0}, nullptr), cg::makePoint(40, 45));
    outer->setBounds(cg::makeRect(0, 0, 200, 200));
    inner->setTransform(cg::makeScale(2, 2));
    // Inner scaled 2x about its center (55,65) in outer covers 100x100 from (5,15); adding outer's
    // (10,20) gives (15,35).
    EXPECT_EQ(inner->convertRectToView(inner->bounds(), nullptr), cg::makeRect(15, 35, 100, 100));
    auto sibling = make<View>(cg::makeRect(100, 100, 10, 10));
    window->addSubview(sibling);
    // Sibling's origin (100,100) maps back through the scale: 15+2x=100 gives x=42.5 and 35+2y=100
    // gives y=32.5.
    EXPECT_EQ(inner->convertPointFromView({0, 0}, sibling.get()), cg::makePoint(42.5, 32.5));
}

TEST(ViewLayout, LayoutRunsOnceWhenNeededAndForSubviewsThatNeedIt) {
    std::vector<std::string> log;
    auto parent = make<DrawRecordingView>(&log, "parent", cg::makeRect(0, 0, 100, 100));
    auto child = make<DrawRecordingView>(&log, "child", cg::makeRect(0, 0, 10, 10));
    parent->addSubview(child);
    log.clear();
    // Both views start out needing layout, and the parent is laid out before the child.
    parent->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"parent.layoutSubviews", "child.layoutSubviews"}));
    log.clear();
    parent->layoutIfNeeded();
    EXPECT_TRUE(log.empty());
    child->setFrame(cg::makeRect(0, 0, 20, 20));  // a new size asks for layout
    parent->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"child.layoutSubviews"}));
    log.clear();
    child->setFrame(cg::makeRect(5, 5, 20, 20));  // moving alone does not
    parent->layoutIfNeeded();
    EXPECT_TRUE(log.empty());
}

struct HitCase {
    const char* name;
    // change alters the child before the hit test; childHit says whether (20,20) should land on
    // it.
    std::function<void(View& child)> change;
    bool childHit;
};

class HitTesting : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTesting, PropertiesOfTheChildDecideWhetherItIsHit) {
    auto parent = make<View>(cg::makeRect(0, 0, 100, 100));
    auto child = make<View>(cg::makeRect(10, 10, 50, 50));
    parent->addSubview(child);
    GetParam().change(*child);
    // (20,20) lies inside the child's 10..60 frame, so only the child's properties decide the
    // result.
    auto hit = parent->hitTest({20, 20}, nullptr);
    EXPECT_EQ(hit == child, GetParam().childHit) << GetParam().name;
    EXPECT_EQ(hit, GetParam().childHit ? child : parent) << GetParam().name;
}

// Alpha 0.01 is still hit but 0.009 is not, so the cut-off lies between the two.
INSTANTIATE_TEST_SUITE_P(Cases, HitTesting,
                         ::testing::Values(HitCase{"plain", [](View&) {}, true},
                                           HitCase{"hidden", [](View& v) { v.setHidden(true); }, false},
                                           HitCase{"alpha 0.009", [](View& v) { v.setAlpha(0.009); }, false},
                                           HitCase{"alpha 0.01", [](View& v) { v.setAlpha(0.01); }, true},
                                           HitCase{"no interaction",
                                                   [](View& v) { v.setUserInteractionEnabled(false); }, false}));

TEST(HitTestingClip, PartsOfSubviewsOutsideTheirSuperviewAreNotHitWhetherClippedOrNot) {
    for (bool clips : {false, true}) {
        auto root = make<View>(cg::makeRect(0, 0, 300, 300));
        auto box = make<View>(cg::makeRect(0, 0, 100, 100));
        auto overhang = make<View>(cg::makeRect(80, 80, 50, 50));
        root->addSubview(box);
        box->addSubview(overhang);
        box->setClipsToBounds(clips);
        // (90,90) is inside both box and overhang; (120,120) is inside overhang only, outside box,
        // so the search never reaches overhang whether or not box clips, and root is hit.
        EXPECT_EQ(root->hitTest({90, 90}, nullptr), overhang) << clips;
        EXPECT_EQ(root->hitTest({120, 120}, nullptr), root) << clips;
    }
}

TEST(HitTestingOrder, TheFrontmostSubviewWinsAndDisabledInteractionHidesTheWholeSubtree) {
    auto root = make<View>(cg::makeRect(0, 0, 100, 100));
    auto back = make<View>(cg::makeRect(0, 0, 100, 100));
    auto front = make<View>(cg::makeRect(0, 0, 100, 100));
    auto inFront = make<View>(cg::makeRect(0, 0, 10, 10));
    root->addSubview(back);
    root->addSubview(front);
    front->addSubview(inFront);
    // front comes later in subviews, so it is tried first, and inFront inside it wins.
    EXPECT_EQ(root->hitTest({5, 5}, nullptr), inFront);
    front->setUserInteractionEnabled(false);
    // Disabling front removes it and inFront from the search, so the hit falls through to back.
    EXPECT_EQ(root->hitTest({5, 5}, nullptr), back);
}

// Views belong to the main thread: each entry point taken from another thread ends the process
// where the mistake is made instead of racing with the main thread's layout and drawing.
TEST(ViewThreadingDeathTest, EntryPointsTakenOffTheMainThreadAreCaught) {
    // The threadsafe style re-runs the test binary for each death check, which suits checks that
    // start a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto root = make<View>(cg::makeRect(0, 0, 100, 100));
    auto child = make<View>(cg::makeRect(0, 0, 10, 10));
    root->addSubview(child);
    auto controller = make<ui::ViewController>();
    const std::vector<std::pair<std::string, std::function<void()>>> entryPoints = {
        {"addSubview", [&] { root->addSubview(make<View>()); }},
        {"removeFromSuperview", [&] { child->removeFromSuperview(); }},
        {"bringSubviewToFront", [&] { root->bringSubviewToFront(child.get()); }},
        {"setNeedsLayout", [&] { root->setNeedsLayout(); }},
        {"layoutIfNeeded", [&] { root->layoutIfNeeded(); }},
        {"setNeedsDisplay", [&] { child->setNeedsDisplay(); }},
        {"view of a controller", [&] { controller->view(); }},
    };
    for (const auto& [name, touch] : entryPoints) {
        // Each entry point runs on a fresh thread and must abort with this message; join keeps the
        // death check waiting for that thread.
        EXPECT_DEATH(std::thread(touch).join(), "check failed: called on the main thread") << name;
    }
    // The same calls on the main thread are fine.
    for (const auto& [name, touch] : entryPoints) touch();
    // Calling view() on the main thread above loaded the controller's view.
    EXPECT_TRUE(controller->isViewLoaded());
}

}  // namespace
