/*
 * Puts the host's screen in a GTK window. A retained frame composes the screen at device scale.
 * update() paints the frame's changed parts directly, and the draw signal paints the whole surface
 * whenever the desktop exposes the canvas. Mouse and key signals become touches and text edits,
 * which are posted to the main run loop rather than run inside the GTK handler. The frame clock's
 * tick calls update() on each frame. GTK's events are only dispatched through the GLib source the
 * constructor attaches to the main run loop, so nothing here happens unless that loop runs.
 */
#include "platform/host/desktop/DesktopWindow.h"

#include <gtk/gtk.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/dispatch/RunLoop.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/Check.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextInput.h"
#include "platform/web/GLibEventSource.h"

namespace host {

// GTK callbacks. Each one gets the window as its user data; they are connected in the constructor
// and disconnected in the destructor before the widgets go.
struct DesktopWindow::Signals {
    static gboolean draw(GtkWidget* widget, cairo_t* cr, gpointer data) {
        auto* self = static_cast<DesktopWindow*>(data);
        cairo_surface_t* surface = self->frame_.surface();
        // Nothing has been composed yet; TRUE still ends the signal and leaves the canvas as it
        // is.
        if (!surface) return TRUE;
        // On a desktop that scales its windows, one frame pixel is one device pixel all the same.
        const int factor = gtk_widget_get_scale_factor(widget);
        cairo_scale(cr, 1.0 / factor, 1.0 / factor);
        cairo_set_source_surface(cr, surface, 0, 0);
        // SOURCE replaces the canvas pixels instead of blending over them, so the transparent
        // parts of a frame do not show what was painted before.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        // Every paint, whether from an exposure or from update(), counts as a presented frame and
        // tells the application it was shown; main's screenshot waits on this count.
        ++self->framesPresented_;
        self->host_.application()->frameShown();
        return TRUE;
    }

    static gboolean tick(GtkWidget*, GdkFrameClock*, gpointer data) {
        static_cast<DesktopWindow*>(data)->update();
        return G_SOURCE_CONTINUE;
    }

    static gboolean buttonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
        auto* self = static_cast<DesktopWindow*>(data);
        // Only a single primary press starts a touch, since double-click events have another type.
        // A press during a touch is ignored, so there is only ever one finger.
        if (event->button != GDK_BUTTON_PRIMARY || event->type != GDK_BUTTON_PRESS || self->touching_) return TRUE;
        self->touching_ = true;
        const cg::Point point = self->pointAt(event->x, event->y);
        // The point is worked out now from this event's coordinates; the touch itself runs later
        // on the run loop.
        self->post([self, point] { self->host_.screenTouchDown(point); });
        return TRUE;
    }

    static gboolean motion(GtkWidget*, GdkEventMotion* event, gpointer data) {
        auto* self = static_cast<DesktopWindow*>(data);
        // Motion is only requested while button 1 is held, and this check drops motion that
        // belongs to no touch started here.
        if (!self->touching_) return TRUE;
        const cg::Point point = self->pointAt(event->x, event->y);
        self->post([self, point] { self->host_.screenTouchMove(point); });
        return TRUE;
    }

    static gboolean buttonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
        auto* self = static_cast<DesktopWindow*>(data);
        // A release with no touch in progress is dropped, so every touch-up follows a touch-down.
        if (event->button != GDK_BUTTON_PRIMARY || !self->touching_) return TRUE;
        self->touching_ = false;
        const cg::Point point = self->pointAt(event->x, event->y);
        self->post([self, point] { self->host_.screenTouchUp(point); });
        return TRUE;
    }

    static gboolean keyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
        auto* self = static_cast<DesktopWindow*>(data);
        // Editing and movement keys map to TextInput calls. key() and move() return TRUE, so GTK
        // does not pass these keys on.
        switch (event->keyval) {
            case GDK_KEY_Return:
            case GDK_KEY_KP_Enter: return self->key([](ui::TextInput& input) { input.returnKeyPressed(); });
            case GDK_KEY_BackSpace: return self->key([](ui::TextInput& input) { input.deleteBackward(); });
            case GDK_KEY_Delete:
            case GDK_KEY_KP_Delete: return self->key([](ui::TextInput& input) { input.deleteForward(); });
            case GDK_KEY_Left:
            case GDK_KEY_KP_Left: return self->move(ui::TextMovement::Left);
            case GDK_KEY_Right:
            case GDK_KEY_KP_Right: return self->move(ui::TextMovement::Right);
            case GDK_KEY_Up:
            case GDK_KEY_KP_Up: return self->move(ui::TextMovement::Up);
            case GDK_KEY_Down:
            case GDK_KEY_KP_Down: return self->move(ui::TextMovement::Down);
            case GDK_KEY_Home:
            case GDK_KEY_KP_Home: return self->move(ui::TextMovement::Home);
            case GDK_KEY_End:
            case GDK_KEY_KP_End: return self->move(ui::TextMovement::End);
            default: break;
        }
        // Both cases of V are checked, because Shift with Control gives the capital keyval.
        if ((event->state & GDK_CONTROL_MASK) && (event->keyval == GDK_KEY_v || event->keyval == GDK_KEY_V)) {
            // The desktop's clipboard becomes the phone's pasteboard for the paste.
            gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
            // The two tasks run one after the other, so the pasteboard holds the text before the
            // field pastes. With no text on the clipboard the key is still consumed.
            if (text) {
                std::string pasted(text);
                g_free(text);
                self->post([pasted] { ui::Pasteboard::generalPasteboard()->setString(pasted); });
                self->key([](ui::TextInput& input) { input.paste(); });
            }
            return TRUE;
        }
        const gunichar character = gdk_keyval_to_unicode(event->keyval);
        // Keys with no character, control characters, and Control or Alt combinations return FALSE
        // so that GTK can handle them elsewhere.
        if (character == 0 || g_unichar_iscntrl(character) || (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) {
            return FALSE;
        }
        // g_unichar_to_utf8 writes at most six bytes, and the length it returns bounds the string,
        // so no terminator is needed.
        char utf8[8] = {};
        const int length = g_unichar_to_utf8(character, utf8);
        std::string text(utf8, static_cast<std::size_t>(length));
        return self->key([text](ui::TextInput& input) { input.insertText(text); });
    }

    static gboolean deleted(GtkWidget*, GdkEvent*, gpointer data) {
        auto* self = static_cast<DesktopWindow*>(data);
        // Returning TRUE keeps GTK from destroying the window here; the destructor does that.
        // Stopping the loop lets runUntilClosed see closed_.
        self->closed_ = true;
        ns::RunLoop::main()->stop();
        return TRUE;
    }
};

bool DesktopWindow::displayAvailable() {
    // gtk_init_check runs once, on the first call, and every later call returns that first answer.
    static const bool available = gtk_init_check(nullptr, nullptr);
    return available;
}

DesktopWindow::DesktopWindow(Host& host, double scale)
    : host_(host),
      frame_(host.application()->screenSize(), scale, [this](cg::Context& context) { host_.drawScreen(context); }) {
    NS_CHECK(displayAvailable());
    host_.setFramesShownByDisplay(true);
    // Without this source GTK's events are not dispatched while the main run loop runs; the
    // returned handle is held in glib_ for the window's life.
    glib_ = web::GLibEventSource::attachToMainRunLoop();
    toplevel_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(toplevel_), ns::Bundle::mainBundle()->displayName().c_str());
    gtk_window_set_resizable(GTK_WINDOW(toplevel_), FALSE);
    canvas_ = gtk_drawing_area_new();
    const cg::Size size = host_.application()->screenSize();
    const int factor = gtk_widget_get_scale_factor(toplevel_);
    // Points times scale give frame pixels, and dividing by the desktop's factor gives widget
    // pixels, rounded up. For example, 375 points at scale 2 asks for 750 pixels at factor 1 and
    // 375 pixels at factor 2.
    gtk_widget_set_size_request(canvas_, static_cast<int>(std::ceil(size.width * scale / factor)),
                                static_cast<int>(std::ceil(size.height * scale / factor)));
    gtk_widget_set_can_focus(canvas_, TRUE);
    // BUTTON1_MOTION delivers motion only while the left button is held, which is the only motion
    // that motion() uses.
    gtk_widget_add_events(
        canvas_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_BUTTON1_MOTION_MASK | GDK_KEY_PRESS_MASK);
    gtk_container_add(GTK_CONTAINER(toplevel_), canvas_);
    g_signal_connect(canvas_, "draw", G_CALLBACK(Signals::draw), this);
    g_signal_connect(canvas_, "button-press-event", G_CALLBACK(Signals::buttonPress), this);
    g_signal_connect(canvas_, "motion-notify-event", G_CALLBACK(Signals::motion), this);
    g_signal_connect(canvas_, "button-release-event", G_CALLBACK(Signals::buttonRelease), this);
    g_signal_connect(canvas_, "key-press-event", G_CALLBACK(Signals::keyPress), this);
    g_signal_connect(toplevel_, "delete-event", G_CALLBACK(Signals::deleted), this);
}

DesktopWindow::~DesktopWindow() {
    // The tick and the handlers go first, so no GTK callback reaches this object while or after it
    // is torn down.
    if (tick_) gtk_widget_remove_tick_callback(canvas_, tick_);
    g_signal_handlers_disconnect_by_data(canvas_, this);
    g_signal_handlers_disconnect_by_data(toplevel_, this);
    gtk_widget_destroy(toplevel_);
    host_.setFramesShownByDisplay(false);
    // Whatever the window's events left for the loop goes before the loop stops polling GLib (a
    // bounded number of passes: a source that is always ready must not hold the exit).
    for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {}
}

void DesktopWindow::show() {
    // Composes the first frame before the window maps, so the first draw signal has a surface to
    // paint.
    update();
    gtk_widget_show_all(toplevel_);
    gtk_widget_grab_focus(canvas_);
    // The callback is added only once, so a second show() does not tick twice.
    if (!tick_) tick_ = gtk_widget_add_tick_callback(canvas_, Signals::tick, this, nullptr);
}

void DesktopWindow::runUntilClosed() {
    // run() returns when the loop is stopped. Looping on closed_ keeps the window up if something
    // other than the close stops the loop.
    closed_ = false;
    while (!closed_) ns::RunLoop::main()->run();
}

void DesktopWindow::update() {
    const auto changed = frame_.update();
    GdkWindow* window = gtk_widget_get_window(canvas_);
    // When nothing changed, or the canvas is not yet mapped, there is no paint now. The frame
    // keeps what was composed, and the draw signal paints it whole on exposure.
    if (changed.empty() || !window || !gtk_widget_get_mapped(canvas_)) return;
    // The changed parts go to the desktop now; exposures are drawn by the draw signal.
    const int factor = gtk_widget_get_scale_factor(canvas_);
    cairo_region_t* region = cairo_region_create();
    for (const auto& rect : changed) {
        const int x0 = static_cast<int>(std::floor(rect.origin.x / factor));
        const int y0 = static_cast<int>(std::floor(rect.origin.y / factor));
        const int x1 = static_cast<int>(std::ceil((rect.origin.x + rect.size.width) / factor));
        const int y1 = static_cast<int>(std::ceil((rect.origin.y + rect.size.height) / factor));
        const cairo_rectangle_int_t area{x0, y0, x1 - x0, y1 - y0};
        cairo_region_union_rectangle(region, &area);
    }
    // Painting directly, instead of queueing a redraw, puts the change on screen within this tick;
    // the draw handler does both the painting and the counting.
    GdkDrawingContext* drawing = gdk_window_begin_draw_frame(window, region);
    Signals::draw(canvas_, gdk_drawing_context_get_cairo_context(drawing), this);
    gdk_window_end_draw_frame(window, drawing);
    cairo_region_destroy(region);
    gdk_display_flush(gdk_window_get_display(window));
}

ns::Ref<cg::Image> DesktopWindow::capture() const {
    GdkWindow* window = gtk_widget_get_window(canvas_);
    // Returns an empty image when the canvas has no window or the read-back fails.
    if (!window) return {};
    const int width = gtk_widget_get_allocated_width(canvas_);
    const int height = gtk_widget_get_allocated_height(canvas_);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(window, 0, 0, width, height);
    if (!pixbuf) return {};
    const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* data = gdk_pixbuf_read_pixels(pixbuf);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows are stride bytes apart and pixels are channels bytes apart, so both 3- and
            // 4-channel pixbufs read correctly. Any alpha is dropped, and every pixel is stored
            // opaque with FF in the top byte.
            const guchar* p = data + static_cast<std::ptrdiff_t>(y) * stride + x * channels;
            pixels[static_cast<std::size_t>(y) * w + x] =
                0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]};
        }
    }
    // The pixels have already been copied out, so the pixbuf can be released before the image is
    // made.
    g_object_unref(pixbuf);
    return cg::Image::create(w, h, std::move(pixels), true);
}

cg::Point DesktopWindow::pointAt(double x, double y) const {
    // This is widget pixels per point: frame scale over desktop factor. At scale 3 and factor 1,
    // widget x 300 is point 100; at scale 2 and factor 2, one widget pixel is one point.
    const double perPoint = frame_.scale() / gtk_widget_get_scale_factor(canvas_);
    return {x / perPoint, y / perPoint};
}

void DesktopWindow::post(std::function<void()> work) {
    ns::RunLoop::main()->perform(std::move(work));
}

bool DesktopWindow::key(std::function<void(ui::TextInput&)> edit) {
    post([edit = std::move(edit)] {
        // The responder is looked up when the task runs, so an earlier posted tap that moves focus
        // takes effect first. A responder that takes no text drops the key.
        const auto first = ui::Responder::currentFirstResponder();
        if (auto* input = dynamic_cast<ui::TextInput*>(first.get())) edit(*input);
    });
    // Always TRUE, so the key is consumed even when no text field gets it.
    return true;
}

bool DesktopWindow::move(ui::TextMovement movement) {
    return key([movement](ui::TextInput& input) { input.moveInsertionPoint(movement); });
}

}  // namespace host
