/*
 * Exercises LZAsyncDrawingView through PaintingView, a subclass that paints the top half of its
 * bounds and logs every drawInRect call and every start and finish callback. Tests compare those
 * logs and the layer's installed contents. Each test gets a visible 100x100 window, a 10x10 view
 * at scale 1, and a host whose runOnce turns the main loop. Suspended OperationQueues let a test
 * decide when background drawings run. TearDown resets the class-wide asynchronous switch, which
 * is static and would otherwise carry into later tests.
 */
#include "ui/LZAsyncDrawingView.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/host/Host.h"
#include "platform/net/OperationQueue.h"
#include "platform/ui/Window.h"
#include "tests/platform/cg/PixelTestSupport.h"

using namespace pixeltest;

namespace {

// Fills its bounds with a colour chosen per drawing and records what the cycle tells it.
class PaintingView : public LZAsyncDrawingView {
public:
    explicit PaintingView(const cg::Rect& frame) : LZAsyncDrawingView(frame) {}

    using LZAsyncDrawingView::drawInRect;

    // The flag is recorded before answer is checked, so a failed drawing still appears in drawn.
    // Only rows 0 to 4 of a 10x10 bitmap are filled, so tests sample row 2 for the paint and row 8
    // for whatever lies beneath it.
    bool drawInRect(const cg::Rect& rect, cg::Context& context, bool asynchronously) override {
        drawn.push_back(asynchronously);
        if (!answer) return false;
        context.setFillColor(paint);
        context.fillRect(cg::makeRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height / 2));
        return true;
    }
    void drawingWillStartAsynchronously(bool asynchronously) override { started.push_back(asynchronously); }
    void drawingDidFinishAsynchronously(bool asynchronously, bool success) override {
        finished.emplace_back(asynchronously, success);
    }

    // Read when drawInRect runs, not when the redraw is requested, so changing it before a queued
    // drawing runs decides that drawing's colour.
    cg::Color paint = cg::Color::rgba(0, 0, 1);
    // When false, drawInRect returns false without painting.
    bool answer = true;
    std::vector<bool> drawn;
    std::vector<bool> started;
    // Pairs of (asynchronously, success), in the order the finish callback was called.
    std::vector<std::pair<bool, bool>> finished;
};

class AsyncDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ns::make<ui::Window>(cg::makeRect(0, 0, 100, 100));
        window->makeKeyAndVisible();
        view = ns::make<PaintingView>(cg::makeRect(0, 0, 10, 10));
        // Scale 1 makes bitmap pixels equal to points, which the pixelAt coordinates rely on.
        view->layer()->setContentsScale(1);
    }
    // The switch is class-wide, so it must be turned off again after every test.
    void TearDown() override { LZAsyncDrawingView::setDisablesAsyncDrawingGlobally(false); }

    // Lets a held queue go and waits for its drawings and their installation on the main loop.
    void release(const ns::Ref<ns::OperationQueue>& queue) {
        // Unsuspending lets the held operations run in the order they were queued.
        queue->setSuspended(false);
        queue->waitUntilAllOperationsAreFinished();
        host.runOnce();
    }

    host::Host host;
    ns::Ref<ui::Window> window;
    ns::Ref<PaintingView> view;
};

TEST_F(AsyncDrawingTest, OnlyTheNewestOfOverlappingDrawingsIsInstalled) {
    window->addSubview(view);
    // The first display pass in the window draws the view once. The logs are then cleared so that
    // the expectations below count only the drawings this test starts.
    host.runOnce();
    view->finished.clear();
    view->drawn.clear();

    auto queue = ns::make<ns::OperationQueue>();
    queue->setSuspended(true);
    // One operation at a time makes the stale red drawing run before the green one, so the order
    // of finished is fixed.
    queue->setMaxConcurrentOperationCount(1);
    view->setDrawQueue(queue);
    // Policy 2 draws asynchronously whether or not the contents-changed mark is set.
    view->setDrawingPolicy(2);
    view->paint = cg::Color::rgba(1, 0, 0);
    view->redraw();
    EXPECT_FALSE(view->layer()->contents()) << "an asynchronous drawing empties the old contents as it starts";

    // Two redraw requests while the first drawing waits on the held queue; the display pass
    // starts one newer drawing for both.
    view->setNeedsDisplay();
    view->setNeedsDisplay();
    view->paint = cg::Color::rgba(0, 1, 0);
    host.runOnce();
    // Two operations are queued: the red one from redraw, and one green drawing covering both
    // setNeedsDisplay calls.
    EXPECT_EQ(queue->operationCount(), 2u);

    release(queue);
    // The red drawing reports (true, false) without ever reaching drawInRect. Only the green one
    // draws and succeeds.
    EXPECT_EQ(view->drawn, std::vector<bool>{true}) << "the stale drawing stops before it draws";
    EXPECT_EQ(view->finished, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}}));
    const auto& contents = view->layer()->contents();
    ASSERT_TRUE(contents);
    // Row 8 stays clear because the view has no background colour.
    EXPECT_TRUE(near(contents->pixelAt(5, 2), kGreen));
    EXPECT_TRUE(near(contents->pixelAt(5, 8), kClear));
}

TEST_F(AsyncDrawingTest, ARequestWhileTheBitmapIsInFlightKeepsItOut) {
    auto queue = ns::make<ns::OperationQueue>();
    view->setDrawQueue(queue);
    view->setDrawingPolicy(2);
    view->redraw();
    // Waiting on the queue alone lets the bitmap be made off the main thread. Installing it still
    // needs a turn of the main loop.
    queue->waitUntilAllOperationsAreFinished();
    // The bitmap is made; the request comes before the main thread installs it.
    view->interruptDrawingWhenPossible();
    // On this turn the ready bitmap is dropped. drawInRect ran once, the finish callback reports
    // failure, and no contents are set.
    host.runOnce();
    EXPECT_EQ(view->drawn.size(), 1u);
    EXPECT_EQ(view->finished, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_FALSE(view->layer()->contents());
}

TEST_F(AsyncDrawingTest, DrawingCountWrapsAtTenThousand) {
    // Each call advances drawingCount by one. The 10000th call takes it from 9999 back to 0.
    for (int i = 0; i < 9999; ++i) view->interruptDrawingWhenPossible();
    EXPECT_EQ(view->drawingCount(), 9999u);
    view->interruptDrawingWhenPossible();
    EXPECT_EQ(view->drawingCount(), 0u);
}

TEST_F(AsyncDrawingTest, PolicyDecidesAsynchrony) {
    struct Case {
        std::int64_t policy;
        bool changed;
        bool asynchronously;
    };
    // Policy 0 follows the changed mark. Policies 1 and 7 stay synchronous even when the mark is
    // set. Policy 2 is asynchronous even when it is not.
    for (const Case& c : {Case{0, false, false}, Case{0, true, true}, Case{1, true, false}, Case{2, false, true},
                          Case{7, true, false}}) {
        view->setDrawingPolicy(c.policy);
        view->setContentsChangedAfterLastAsyncDrawing(c.changed);
        EXPECT_EQ(view->drawsAsynchronously(), c.asynchronously) << "policy " << c.policy << " changed " << c.changed;
    }
}

TEST_F(AsyncDrawingTest, ClassWideSwitchMakesEveryDrawingSynchronous) {
    view->setDrawingPolicy(2);
    view->setContentsChangedAfterLastAsyncDrawing(true);
    view->setReserveContentsBeforeNextDrawingComplete(true);
    // The switch overrides policy 2 and both marks, so the drawing starts and finishes with
    // asynchronously false.
    LZAsyncDrawingView::setDisablesAsyncDrawingGlobally(true);
    EXPECT_TRUE(LZAsyncDrawingView::asyncDrawingDisabledGlobally());
    view->redraw();
    EXPECT_EQ(view->started, std::vector<bool>{false});
    EXPECT_EQ(view->finished, (std::vector<std::pair<bool, bool>>{{false, true}}));
    EXPECT_TRUE(view->layer()->contents()) << "installed before redraw returns";
    // Installing clears both marks.
    EXPECT_FALSE(view->contentsChangedAfterLastAsyncDrawing());
    EXPECT_FALSE(view->reserveContentsBeforeNextDrawingComplete());
}

TEST_F(AsyncDrawingTest, PolicyZeroDrawsOffTheMainThreadOnceAfterAMarkedChange) {
    auto queue = ns::make<ns::OperationQueue>();
    view->setDrawQueue(queue);
    // No policy is set here. The changed mark makes the first redraw asynchronous. Installing that
    // drawing clears the mark, so the second redraw is synchronous.
    view->setContentsChangedAfterLastAsyncDrawing(true);
    view->setReserveContentsBeforeNextDrawingComplete(true);
    view->redraw();
    release(queue);
    view->redraw();
    EXPECT_EQ(view->started, (std::vector<bool>{true, false}));
    EXPECT_EQ(view->finished, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));
}

TEST_F(AsyncDrawingTest, FadeOnlyForAsynchronousDrawingsAboveTheThreshold) {
    struct Case {
        std::int64_t policy;
        double fade;
        bool fades;
    };
    // A fade appears only for an asynchronous drawing (policy 2) with a duration of 0.3. A
    // duration of 0.0001, or a synchronous policy 1 drawing, adds no opacity animation.
    for (const Case& c : {Case{2, 0.3, true}, Case{2, 0.0001, false}, Case{1, 0.3, false}}) {
        // A fresh view for each case keeps one case's animation out of the next. The view is never
        // put in a window; redraw is called directly.
        auto v = ns::make<PaintingView>(cg::makeRect(0, 0, 10, 10));
        auto queue = ns::make<ns::OperationQueue>();
        v->setDrawQueue(queue);
        v->setDrawingPolicy(c.policy);
        v->setFadeDuration(c.fade);
        v->redraw();
        release(queue);
        auto fade = v->layer()->animationForKey("opacity");
        EXPECT_EQ(static_cast<bool>(fade), c.fades) << "policy " << c.policy << " fade " << c.fade;
        if (fade) {
            EXPECT_DOUBLE_EQ(fade->duration(), 0.3);
            // The layer's own opacity is already 1 while the animation is attached.
            EXPECT_EQ(v->layer()->opacity(), 1);
        }
    }
}

TEST_F(AsyncDrawingTest, BackgroundColourIsPaintedUnderTheDrawingUnlessClear) {
    struct Case {
        ns::Ref<ui::Color> background;
        RGBA below;
    };
    // An empty Ref behaves like clearColor: the unpainted lower half stays clear, while red fills
    // it. Contents are read straight after redraw because with the default policy and no marks the
    // drawing is synchronous.
    for (const Case& c : {Case{ui::Color::clearColor(), kClear}, Case{ui::Color::redColor(), kRed}, Case{{}, kClear}}) {
        view->setBackgroundColor(c.background);
        view->redraw();
        const auto& contents = view->layer()->contents();
        ASSERT_TRUE(contents);
        EXPECT_TRUE(near(contents->pixelAt(5, 2), kBlue));
        EXPECT_TRUE(near(contents->pixelAt(5, 8), c.below));
    }
}

TEST_F(AsyncDrawingTest, FailedDrawingInstallsNothing) {
    view->answer = false;
    view->redraw();
    EXPECT_FALSE(view->layer()->contents());
    // A drawing that returns false installs nothing and reports (false, false).
    EXPECT_EQ(view->finished, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

TEST_F(AsyncDrawingTest, BitmapIsAtLeastOnePixelAndFollowsTheScale) {
    // 0.2 x 0.4 points at scale 1 is under one pixel, yet the context is still 1x1.
    view->setFrame(cg::makeRect(0, 0, 0.2, 0.4));
    auto tiny = view->newCGContext();
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->width(), 1);
    EXPECT_EQ(tiny->height(), 1);
    // 10.7 x 5 at scale 2 is 21.4 x 10 pixels, which becomes 21 x 10.
    view->setFrame(cg::makeRect(0, 0, 10.7, 5));
    view->layer()->setContentsScale(2);
    auto scaled = view->newCGContext();
    EXPECT_EQ(scaled->width(), 21);
    EXPECT_EQ(scaled->height(), 10);
    // The bitmap's opacity follows the view's opaque flag.
    EXPECT_FALSE(scaled->isOpaque());
    view->setOpaque(true);
    EXPECT_TRUE(view->newCGContext()->isOpaque());
}

TEST_F(AsyncDrawingTest, MarkedViewIsDrawnByTheDisplayPassOnlyInAWindow) {
    // A new view outside any window is not drawn by the display pass.
    host.runOnce();
    EXPECT_TRUE(view->finished.empty()) << "outside a window nothing displays it";
    window->addSubview(view);
    host.runOnce();
    EXPECT_EQ(view->finished.size(), 1u);
    host.runOnce();
    EXPECT_EQ(view->finished.size(), 1u) << "contents are kept until the view is marked again";
    view->setNeedsDisplay();
    view->setNeedsDisplay();
    host.runOnce();
    EXPECT_EQ(view->finished.size(), 2u) << "marks before one pass give one drawing";
}

}  // namespace
