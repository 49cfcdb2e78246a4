#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dispatch/RunLoop.h"
#include "platform/host/DemoScreen.h"
#include "platform/host/desktop/DesktopWindow.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DialogWindow.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

// Last: Xlib's macros would rename the names above.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

using namespace std::chrono_literals;

// The demonstration screen in a desktop window under the test display, at scale 1 so that the
// whole window fits on the display's screen.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No accessibility bridge: it talks to a D-Bus session the tests do not have and keeps
        // what it allocated until the process ends.
        ::setenv("NO_AT_BRIDGE", "1", 0);
        if (!std::getenv("DISPLAY") || !host::DesktopWindow::displayAvailable()) {
            GTEST_SKIP() << "the desktop window needs a display (scripts/test starts Xvfb)";
        }
        demo = host::buildDemoScreen(host);
        window = std::make_unique<host::DesktopWindow>(host, 1);
        window->show();
        ASSERT_TRUE(waitFor([&] { return window->framesPresented() > 0; }));
        // No window manager runs under the test display, and other tests' windows may share it:
        // this window goes on top and takes the keyboard itself.
        GtkWidget* toplevel = gtk_widget_get_toplevel(window->canvas());
        gdk_window_focus(gtk_widget_get_window(toplevel), GDK_CURRENT_TIME);
        ASSERT_TRUE(waitFor([&] { return gtk_window_has_toplevel_focus(GTK_WINDOW(toplevel)) != FALSE; }));
    }

    // The bound is for a fault only: a loaded machine holds a frame for seconds where it takes a
    // moment alone.
    bool waitFor(const std::function<bool()>& done) { return ns::RunLoop::main()->runUntil(done, 60s); }
    // The desktop shows what the renderer draws once the window's last frame is up, which the
    // window's own frame ticks bring whenever the machine lets them.
    bool showsTheRendering() {
        long differing = -1;
        const bool same = waitFor([&] { return (differing = differingPixels()) == 0; });
        EXPECT_TRUE(same) << differing << " pixels differ";
        return same;
    }

    // Waits until the window's frame clock has ticked twice without the window painting, so that
    // what the set-up queued (the focus change's repaint, the first exposures) is on screen.
    void waitUntilIdle() {
        GdkFrameClock* clock = gtk_widget_get_frame_clock(window->canvas());
        ASSERT_TRUE(clock);
        int painted = -1;
        gint64 paintedAtTick = 0;
        ASSERT_TRUE(waitFor([&] {
            const gint64 tick = gdk_frame_clock_get_frame_counter(clock);
            if (window->framesPresented() != painted) {
                painted = window->framesPresented();
                paintedAtTick = tick;
            }
            return tick >= paintedAtTick + 2;
        }));
    }

    // Counts from now on every frame the application hears of: each count waits for the next.
    void countFramesHeard() {
        host.application()->performAfterNextFrameShown([this] {
            ++framesHeard;
            countFramesHeard();
        });
    }

    // The screen drawn from scratch by the renderer.
    ns::Ref<cg::Image> rendered() {
        auto context = cg::Context::createImageContext(host.application()->screenSize(), true, 1);
        host.drawScreen(*context);
        return context->makeImage();
    }

    // Pixels where the desktop's copy of the window differs from a fresh rendering.
    long differingPixels() {
        gdk_display_sync(gdk_display_get_default());
        auto captured = window->capture();
        auto expected = rendered();
        if (!captured || captured->width() != expected->width() || captured->height() != expected->height()) return -1;
        long differing = 0;
        for (int y = 0; y < expected->height(); ++y) {
            for (int x = 0; x < expected->width(); ++x) {
                const std::uint32_t a = captured->pixelAt(x, y), b = expected->pixelAt(x, y);
                for (int shift = 0; shift < 24; shift += 8) {
                    // Edges drawn again under a clip may round one step differently.
                    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) {
                        ++differing;
                        break;
                    }
                }
            }
        }
        return differing;
    }

    // Input as the X server's test extension makes it: real pointer and key events.
    void click(const cg::Point& point, bool press) {
        gint left = 0, top = 0;
        gdk_window_get_origin(gtk_widget_get_window(window->canvas()), &left, &top);
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        XTestFakeMotionEvent(display, -1, left + static_cast<int>(point.x), top + static_cast<int>(point.y),
                             CurrentTime);
        XTestFakeButtonEvent(display, 1, press, CurrentTime);
        XFlush(display);
    }
    void key(KeySym symbol, bool shift = false, bool control = false) {
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
        const KeyCode controlCode = XKeysymToKeycode(display, XK_Control_L);
        const KeyCode code = XKeysymToKeycode(display, symbol);
        if (shift) XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
        if (control) XTestFakeKeyEvent(display, controlCode, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (control) XTestFakeKeyEvent(display, controlCode, False, CurrentTime);
        if (shift) XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
        XFlush(display);
    }

    host::Host host{host::ClockMode::Real};
    host::DemoScreen demo;
    std::unique_ptr<host::DesktopWindow> window;
    int framesHeard = 0;
};

TEST_F(DesktopWindowTest, ShowsWhatTheRendererDrawsBeforeAndAfterAScroll) {
    showsTheRendering();
    // A drag moves the table; only what changed is drawn again, and the result is the same.
    host.drag(demo.window, {180, 400}, {180, 250}, 8);
    ASSERT_TRUE(waitFor([&] { return demo.table->contentOffset().y > 50; }));
    showsTheRendering();
}

TEST_F(DesktopWindowTest, AClickOnTheButtonDeliversTheTouchSequence) {
    std::vector<std::string> events;
    demo.button->addTarget(
        nullptr, "down", [&](const ns::Id&, ui::Event*) { events.push_back("down"); }, ui::ControlEventTouchDown);
    demo.button->addTarget(
        nullptr, "up", [&](const ns::Id&, ui::Event*) { events.push_back("up inside"); },
        ui::ControlEventTouchUpInside);
    const auto& b = demo.button->bounds();
    auto centre = demo.button->convertPointToView({b.size.width / 2, b.size.height / 2}, demo.window.get());
    click(centre, true);
    ASSERT_TRUE(waitFor([&] { return !events.empty(); }));
    EXPECT_TRUE(demo.button->isHighlighted());
    click(centre, false);
    ASSERT_TRUE(waitFor([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up inside"}));
    EXPECT_FALSE(demo.button->isHighlighted());
}

TEST_F(DesktopWindowTest, TypedKeysReachTheFocusedTextField) {
    auto field = ns::make<ui::TextField>(cg::makeRect(16, 80, 343, 40));
    demo.window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    int returns = 0;
    field->addTarget(
        nullptr, "return", [&](const ns::Id&, ui::Event*) { ++returns; }, ui::ControlEventEditingDidEndOnExit);
    key(XK_b, true);
    for (KeySym symbol : {XK_o, XK_n, XK_x, XK_BackSpace, XK_s}) key(symbol);
    ASSERT_TRUE(waitFor([&] { return field->text() == "Bons"; })) << field->text();
    // The editing keys work at the caret.
    for (KeySym symbol : {XK_Home, XK_Delete, XK_End, XK_Left}) key(symbol);
    key(XK_exclam, true);
    ASSERT_TRUE(waitFor([&] { return field->text() == "on!s"; })) << field->text();
    key(XK_Return);
    ASSERT_TRUE(waitFor([&] { return returns == 1; }));
    // The caret stops blinking, so that the two pictures are of the same moment.
    field->resignFirstResponder();
    showsTheRendering();
}

TEST_F(DesktopWindowTest, TheArrowsAndAPasteEditAFocusedTextViewAtItsCaret) {
    auto view = ns::make<ui::TextView>(cg::makeRect(16, 80, 343, 120));
    demo.window->addSubview(view);
    view->setText("ab\ncd");
    ASSERT_TRUE(view->becomeFirstResponder());
    // Up to the first line, then a paste from the desktop's clipboard at the caret.
    key(XK_Up);
    ASSERT_TRUE(waitFor([&] { return view->insertionPoint() == 2; })) << view->insertionPoint();
    key(XK_Left);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "XY", -1);
    key(XK_v, false, true);
    ASSERT_TRUE(waitFor([&] { return view->text() == "aXYb\ncd"; })) << view->text();
    for (KeySym symbol : {XK_Down, XK_Delete}) key(symbol);
    ASSERT_TRUE(waitFor([&] { return view->text() == "aXYb\ncd" && view->insertionPoint() == 7; }))
        << view->text() << " " << view->insertionPoint();
    key(XK_Home);
    key(XK_Delete);
    ASSERT_TRUE(waitFor([&] { return view->text() == "aXYb\nd"; })) << view->text();
    // The caret shows where the editing is.
    ASSERT_TRUE(view->caretView());
    EXPECT_EQ(view->caretView()->superview(), view);
}

// The window tells the application of each frame it paints, once, and of no other: neither the
// host's own turn nor a tick of the frame clock that paints nothing is a frame shown. Whether an
// exposure paints during the host's turn is the machine's to decide, so every step compares the
// frames heard of with the frames painted.
TEST_F(DesktopWindowTest, TheApplicationHearsOfAFrameWhenTheWindowHasPaintedIt) {
    waitUntilIdle();
    const int idle = window->framesPresented();
    countFramesHeard();
    host.runOnce();
    EXPECT_EQ(framesHeard, window->framesPresented() - idle) << "the host's turn";
    waitUntilIdle();
    EXPECT_EQ(framesHeard, window->framesPresented() - idle) << "ticks that paint nothing";
    const int painted = window->framesPresented();
    demo.button->setHighlighted(true);
    ASSERT_TRUE(waitFor([&] { return window->framesPresented() > painted; }));
    EXPECT_EQ(framesHeard, window->framesPresented() - idle) << "a change painted";
}

// Notes the alert's entrance and its answer.
class AlertNotes : public ns::Object, public ui::AlertViewDelegate {
public:
    void didPresentAlertView(ui::AlertView&) override { presented = true; }
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, std::int64_t) override { dismissed = true; }
    bool presented = false;
    bool dismissed = false;
};

TEST_F(DesktopWindowTest, AnAlertShowsOverTheScreenAndAClickOnItsButtonAnswersIt) {
    auto alert = ns::make<ui::AlertView>(std::string("Titre"), std::string("Le message"), std::string("OK"),
                                         std::vector<std::string>{});
    auto notes = ns::make<AlertNotes>();
    alert->setDelegate(notes);
    alert->show();
    ASSERT_EQ(ui::DialogWindow::shown().size(), 1u);
    ASSERT_TRUE(waitFor([&] { return notes->presented; })) << "past the alert's entrance";
    // The desktop shows the alert's window, as the renderer draws the whole screen.
    showsTheRendering();
    const cg::Rect box = alert->convertRectToView(alert->bounds(), nullptr);
    const cg::Point button{box.origin.x + box.size.width / 2, box.origin.y + box.size.height - 10};
    click(button, true);
    click(button, false);
    ASSERT_TRUE(waitFor([&] { return notes->dismissed && ui::DialogWindow::shown().empty(); }));
    showsTheRendering();
}

// Input the toolkit holds for the loop's next turn, as a busy machine leaves it: a click, or keys.
void queueClick(GtkWidget* canvas, const cg::Point& point) {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(canvas)));
        event->button.x = point.x;
        event->button.y = point.y;
        event->button.button = GDK_BUTTON_PRIMARY;
        gdk_event_set_device(event, gdk_seat_get_pointer(seat));
        gdk_event_put(event);
        gdk_event_free(event);
    }
}

void queueKeys(GtkWidget* canvas, const std::string& characters) {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkWindow* toplevel = gtk_widget_get_window(gtk_widget_get_toplevel(canvas));
    for (const char character : characters) {
        GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
        event->key.window = GDK_WINDOW(g_object_ref(toplevel));
        event->key.keyval = gdk_unicode_to_keyval(static_cast<guint32>(character));
        gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
        gdk_event_put(event);
        gdk_event_free(event);
    }
}

// Takes the first key as the feedback screen does, showing a clear button, which leaves the loop
// work for its next pass; another key comes in meanwhile.
class FirstKeyShowsAButton : public ns::Object, public ui::TextViewDelegate {
public:
    FirstKeyShowsAButton(GtkWidget* canvas, ns::Ref<ui::View> button, std::string keyMeanwhile)
        : canvas_(canvas), button_(std::move(button)), keyMeanwhile_(std::move(keyMeanwhile)) {}

    void textViewDidChange(ui::TextView&) override {
        if (!button_->isHidden()) return;
        button_->setHidden(false);
        queueKeys(canvas_, keyMeanwhile_);
    }

private:
    GtkWidget* canvas_;
    ns::Ref<ui::View> button_;
    std::string keyMeanwhile_;
};

TEST_F(DesktopWindowTest, AClickAndTheKeysAfterItAreHandledInTheOrderTheyCame) {
    auto view = ns::make<ui::TextView>(cg::makeRect(16, 80, 343, 120));
    demo.window->addSubview(view);
    view->setText(" pour l'application");
    auto clear = ns::make<ui::View>(cg::makeRect(330, 180, 19, 19));
    clear->setHidden(true);
    demo.window->addSubview(clear);
    auto notes = ns::make<FirstKeyShowsAButton>(window->canvas(), clear, "i");
    view->setDelegate(notes);
    // A click before the text's first character, and the keys typed after it, all waiting at once;
    // the last key comes while the first is being handled.
    queueClick(window->canvas(), view->convertPointToView({6, 20}, nullptr));
    queueKeys(window->canvas(), "Merc");
    const std::string typed = "Merci pour l'application";
    ASSERT_TRUE(waitFor([&] { return view->text().size() == typed.size(); })) << view->text();
    EXPECT_EQ(view->text(), typed);
    EXPECT_EQ(view->insertionPoint(), 5u);
}

}  // namespace
