#include "platform/web/WebKitEngine.h"

#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dispatch/RunLoop.h"
#include "platform/net/URLError.h"
#include "platform/ns/Check.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Log.h"
#include "platform/ns/NoDestructor.h"
#include "platform/ui/WebView.h"
#include "platform/web/GLibEventSource.h"
#include "platform/web/WebKitCookies.h"
#include "platform/web/WebKitDroppedPages.h"
#include "platform/web/WebKitErrors.h"
#include "platform/web/WebKitPageProcessWalls.h"
#include "platform/web/WebKitRefusals.h"
#include "platform/web/WebKitScripts.h"

namespace web {

namespace {

// Where the engine's window lies: beyond any screen's edge, as far as X coordinates reach.
constexpr gint kOutsideTheScreen = -30000;

bool displayAvailable() {
    static const bool available = gtk_init_check(nullptr, nullptr);
    return available;
}

// The request as the client sees it: the main document is the request's own unless one is given.
ns::Ref<ns::URLRequest> requestFor(WebKitURIRequest* request, const ns::Ref<ns::URL>& mainDocumentURL = {}) {
    auto url = ns::URL::withString(webkit_uri_request_get_uri(request));
    if (!url) return {};
    auto copy = ns::MutableURLRequest::withURL(url);
    copy->setMainDocumentURL(mainDocumentURL ? mainDocumentURL : url);
    if (const char* method = webkit_uri_request_get_http_method(request)) copy->setHTTPMethod(method);
    return copy;
}

// The view's drawing, on a surface that started out clear, as an image the renderer draws. The
// view paints every pixel of its page opaque (a page's background is white unless it says
// otherwise); a pixel left clear means the view had no drawing of the page to give, or only part
// of one, and there is no picture.
ns::Ref<cg::Image> imageOf(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    std::uint32_t alpha = 0xFF000000u;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            alpha &= row[x];
            out[x] = row[x];
        }
    }
    if ((alpha & 0xFF000000u) != 0xFF000000u) return {};
    return cg::Image::create(width, height, std::move(pixels), true);
}

// The result of a script as the platform answers it: undefined and null are the empty text.
std::string textOf(JSCValue* value) {
    if (!value || jsc_value_is_undefined(value) || jsc_value_is_null(value)) return "";
    char* text = jsc_value_to_string(value);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// A script that follows a link the way a tap on it does.
std::string linkClickScript(const ns::URL& url) {
    std::string quoted = "'";
    for (char c : url.absoluteString()) {
        if (c == '\\' || c == '\'') quoted += '\\';
        quoted += c;
    }
    quoted += "'";
    return "(function(){var a=document.createElement('a');a.href=" + quoted +
           ";document.documentElement.appendChild(a);a.click();a.remove();})()";
}

// The view's pixels to a point of the page, the screen's: the view is zoomed by it, and a tap's
// point converts by it.
double pixelsPerPoint() {
    return std::max(1.0, ns::DeviceProfile::current().scale);
}

// The viewport size last given to any engine.
std::optional<cg::Size>& lastSize() {
    static std::optional<cg::Size> size;
    return size;
}

// The processes below this one whose program has one of the names (as the kernel keeps them, cut
// to fifteen characters), the deepest first.
std::vector<pid_t> descendantsNamed(std::initializer_list<std::string_view> names) {
    struct Process {
        pid_t pid;
        pid_t parent;
        bool named;
    };
    std::vector<Process> processes;
    if (GDir* proc = g_dir_open("/proc", 0, nullptr)) {
        while (const char* entry = g_dir_read_name(proc)) {
            const pid_t pid = static_cast<pid_t>(std::strtol(entry, nullptr, 10));
            gchar* path = g_strdup_printf("/proc/%d/stat", pid);
            gchar* stat = nullptr;
            if (pid > 0 && g_file_get_contents(path, &stat, nullptr, nullptr)) {
                // "pid (name) state ppid …": the name may hold spaces and parentheses; it ends at the last.
                const std::string_view line(stat);
                const auto open = line.find('(');
                const auto close = line.rfind(')');
                pid_t parent = 0;
                if (open != std::string_view::npos && close != std::string_view::npos && close > open &&
                    std::sscanf(stat + close + 1, " %*c %d", &parent) == 1) {
                    const auto name = line.substr(open + 1, close - open - 1);
                    processes.push_back({pid, parent, std::find(names.begin(), names.end(), name) != names.end()});
                }
            }
            g_free(stat);
            g_free(path);
        }
        g_dir_close(proc);
    }
    std::vector<pid_t> below{getpid()};
    std::vector<pid_t> found;
    for (std::size_t next = 0; next < below.size(); ++next) {
        for (const auto& process : processes) {
            if (process.parent != below[next]) continue;
            below.push_back(process.pid);
            if (process.named) found.push_back(process.pid);
        }
    }
    std::reverse(found.begin(), found.end());
    return found;
}

// Every engine alive, so that their page processes end with the program.
std::vector<WebKitEngine*>& liveEngines() {
    static ns::NoDestructor<std::vector<WebKitEngine*>> engines;
    return *engines;
}

// One picture of the page: what is visible, and the page's size, measured by a script in the page.
// The engine may be gone when the page answers.
struct Redraw {
    ns::Weak<WebKitEngine> engine;
    ns::Ref<cg::Image> image;
};

}  // namespace

struct WebKitEngine::Signals {
    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            if (WebKitRefusals::refuseUnshowableResponse(decision)) {
                if (webkit_response_policy_decision_is_main_frame_main_resource(
                        WEBKIT_RESPONSE_POLICY_DECISION(decision)))
                    static_cast<WebKitEngine*>(data)->responseRefused_ = true;
                return TRUE;
            }
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        auto* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        auto* self = static_cast<WebKitEngine*>(data);
        // The engine does not say which frame a navigation is for. The frames of a document
        // start theirs after the document has arrived and before its load has finished, unasked
        // by the user and not as a redirect; those keep the main frame's document.
        const bool subframe = self->mainFrameLoading_ && self->mainDocumentArrived_ &&
                              !webkit_navigation_action_is_redirect(action) &&
                              !webkit_navigation_action_is_user_gesture(action);
        auto request =
            requestFor(webkit_navigation_action_get_request(action), subframe ? self->mainDocumentURL_ : nullptr);
        auto navigation = self->navigationTypeOf(action);
        const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
        // The question waits for the main loop's turn, so the delegate never answers from inside
        // the engine (a script evaluation spinning it, say).
        g_object_ref(decision);
        ns::Weak<WebKitEngine> weak(self);
        ns::RunLoop::main()->perform([weak, decision, request, navigation, newWindow] {
            auto engine = weak.lock();
            bool allowed =
                engine && request && (!engine->client_ || engine->client_->engineShouldStartLoad(request, navigation));
            // A page coming back from the back/forward list is restored, not fetched: changing
            // the engine's cookies under it would hold the restore up.
            if (allowed && !newWindow && navigation != ui::WebViewNavigationType::BackForward) {
                // The page goes out with the cookies the rest of the application has now.
                WebKitCookies::push(engine->cancellable_, [decision] {
                    webkit_policy_decision_use(decision);
                    g_object_unref(decision);
                });
                return;
            }
            if (allowed && !newWindow) {
                webkit_policy_decision_use(decision);
                g_object_unref(decision);
                return;
            }
            webkit_policy_decision_ignore(decision);
            g_object_unref(decision);
            // A page of its own window opens in this view, which is the only window there is.
            if (allowed) engine->load(request);
        });
        return TRUE;
    }

    static void loadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        auto* engine = static_cast<WebKitEngine*>(data);
        const char* uri = webkit_web_view_get_uri(view);
        auto url = ns::URL::withString(uri ? uri : "about:blank");
        if (event == WEBKIT_LOAD_STARTED) {
            engine->failed_ = false;
            engine->responseRefused_ = false;
            engine->mainFrameLoading_ = true;
            engine->mainDocumentArrived_ = false;
            engine->mainDocumentURL_ = url;
            auto request = url ? ns::MutableURLRequest::withURL(url) : ns::Ref<ns::MutableURLRequest>();
            if (request) request->setMainDocumentURL(url);
            engine->post([request](ui::WebEngineClient& client) { client.engineDidStartLoad(request); });
        } else if (event == WEBKIT_LOAD_REDIRECTED) {
            engine->mainDocumentURL_ = url;
        } else if (event == WEBKIT_LOAD_COMMITTED) {
            engine->mainDocumentArrived_ = true;
            engine->mainDocumentURL_ = url;
            engine->documentDrawn_ = false;
        } else if (event == WEBKIT_LOAD_FINISHED) {
            engine->mainFrameLoading_ = false;
            // The picture does not wait for the cookies.
            engine->scheduleRedraw();
            // What the page set is in the shared storage by the time the delegate hears of the load.
            ns::Weak<WebKitEngine> weak(engine);
            WebKitCookies::pull(uri ? uri : "", engine->cancellable_, [weak, failed = engine->failed_] {
                auto self = weak.lock();
                if (self && !failed) self->post([](ui::WebEngineClient& client) { client.engineDidFinishLoad(); });
            });
        }
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* failure, gpointer data) {
        auto* engine = static_cast<WebKitEngine*>(data);
        engine->failed_ = true;
        engine->mainFrameLoading_ = false;
        // The view's own refusal of a response it cannot show ends the load as a failure.
        if (!isPolicyInterruption(*failure) || std::exchange(engine->responseRefused_, false)) {
            auto error = isPolicyInterruption(*failure)
                             ? ns::makeURLError(ns::URLErrorUnknown, ns::URL::withString(uri ? uri : ""))
                             : urlErrorForLoadFailure(*failure, ns::URL::withString(uri ? uri : ""));
            engine->post([error](ui::WebEngineClient& client) { client.engineDidFailLoad(error); });
        }
        // The engine's own error page would be a load of its own.
        return TRUE;
    }

    // A page's engine that died (a crash, or the memory limit) ends the page's load as a failure;
    // a reload starts a new one.
    static void webProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
        if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
        auto* engine = static_cast<WebKitEngine*>(data);
        engine->failed_ = true;
        engine->terminated_ = true;
        const char* uri = webkit_web_view_get_uri(view);
        auto error = ns::makeURLError(ns::URLErrorUnknown, ns::URL::withString(uri ? uri : ""));
        engine->post([error](ui::WebEngineClient& client) { client.engineDidFailLoad(error); });
    }

    static void pageProcessAnswered(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<ns::Weak<WebKitEngine>> weak(static_cast<ns::Weak<WebKitEngine>*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value) g_object_unref(value);
        auto engine = weak->lock();
        if (error) g_error_free(error);
        if (!engine) return;
        engine->pageProcessStarted_ = !error;
        engine->pageProcessAnswered();
    }

    // The page process's guard runs: its pages may play media.
    static gboolean userMessageReceived(WebKitWebView* view, WebKitUserMessage* message, gpointer data) {
        if (g_strcmp0(webkit_user_message_get_name(message), WebKitPageProcessWalls::kGuardRanMessage) != 0)
            return FALSE;
        auto* engine = static_cast<WebKitEngine*>(data);
        webkit_settings_set_enable_media(webkit_web_view_get_settings(view), TRUE);
        engine->guardHeard_ = true;
        engine->releaseHeldLoad();
        return TRUE;
    }

    // The picture goes to the client once the page has been measured; a page that could not be
    // measured gives none.
    static void measured(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Redraw> redraw(static_cast<Redraw*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        auto size = textOf(value);
        if (value) g_object_unref(value);
        auto engine = redraw->engine.lock();
        if (!engine) {
            if (error) g_error_free(error);
            return;
        }
        engine->redrawFinished();
        if (error) {
            g_error_free(error);
            return;
        }
        double width = 0;
        double height = 0;
        cg::Size contentSize;
        if (std::sscanf(size.c_str(), "%lf,%lf", &width, &height) == 2) contentSize = {width, height};
        engine->post([image = redraw->image, contentSize](ui::WebEngineClient& client) {
            client.engineDidDraw(image, contentSize);
        });
    }

    // A picture refused while the view's size was pending is taken once the view has its size:
    // the page's drawing that came meanwhile may be the only one a still page sends.
    static void viewSized(GtkWidget*, GdkRectangle*, gpointer data) {
        auto* engine = static_cast<WebKitEngine*>(data);
        if (engine->pictureRefused_) engine->scheduleRedraw();
    }

    // The page process has sent a new drawing of the page, which the view has just shown in the
    // unseen window: the picture follows it.
    static gboolean viewDrawn(GtkWidget*, cairo_t*, gpointer data) {
        auto* engine = static_cast<WebKitEngine*>(data);
        if (engine->takingPicture_) return FALSE;
        engine->documentDrawn_ = true;
        engine->scheduleRedraw();
        return FALSE;
    }
};

ns::Ref<WebKitEngine> WebKitEngine::create() {
    NS_ASSERT_MAIN_THREAD();
    if (!displayAvailable()) return {};
    return ns::make<WebKitEngine>();
}

bool WebKitEngine::becomeDefault() {
    if (!displayAvailable()) return false;
    ui::WebView::setEngineFactory([]() -> ns::Ref<ui::WebEngine> { return create(); });
    return true;
}

WebKitEngine::WebKitEngine() {
    static const bool endedAtExit = std::atexit(endPageProcessesAtExit) == 0;
    NS_CHECK(endedAtExit);
    liveEngines().push_back(this);
    glib_ = GLibEventSource::attachToMainRunLoop();
    cancellable_ = g_cancellable_new();
    // A real window, shown far outside the screen: the engine starts media (a stem's recording)
    // only in a page that is in an on-screen window, which an offscreen window never is.
    window_ = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_move(GTK_WINDOW(window_), kOutsideTheScreen, kOutsideTheScreen);
    WebKitPageProcessWalls::raise();
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(webkit_web_context_get_default()));
    // Media plays only once the page process's guard has said it runs there.
    webkit_settings_set_enable_media(webkit_web_view_get_settings(view_), FALSE);
    // A cookie a page's script sets reaches the engine's storage on the engine's own time, after
    // the load has ended on a busy machine: it is copied over when it lands.
    cookieChanges_ = WebKitCookies::observeChanges([this] { pullPageCookies(); });
    // Nobody sees the window: the application shows pictures of it. Without composited layers
    // the page process paints the page once, into the view's own copy, which the pictures are
    // taken from; composited, it would be drawn by a compositor (through a software GL rasteriser
    // where there is no GPU) for a window no one sees.
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view_),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(view_, "decide-policy", G_CALLBACK(Signals::decidePolicy), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(Signals::loadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(Signals::loadFailed), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(Signals::webProcessTerminated), this);
    g_signal_connect(view_, "user-message-received", G_CALLBACK(Signals::userMessageReceived), this);
    g_signal_connect_after(view_, "draw", G_CALLBACK(Signals::viewDrawn), this);
    g_signal_connect_after(view_, "size-allocate", G_CALLBACK(Signals::viewSized), this);
    WebKitRefusals::refuseDialogs(view_);
    WebKitRefusals::refuseDownloads();
    gtk_widget_show_all(window_);
}

WebKitEngine::~WebKitEngine() {
    liveEngines().erase(std::find(liveEngines().begin(), liveEngines().end(), this));
    cookieChanges_.reset();
    g_cancellable_cancel(cancellable_);
    g_signal_handlers_disconnect_by_data(view_, this);
    WebKitDroppedPages::endLater(view_, window_, glib_);
    g_object_unref(cancellable_);
}

void WebKitEngine::endPageProcessesAtExit() {
    for (WebKitEngine* engine : liveEngines()) {
        g_signal_handlers_disconnect_by_data(engine->view_, engine);
        webkit_web_view_terminate_web_process(engine->view_);
    }
    // A page process still starting, a dropped page's still waiting to end, or one the engine
    // keeps of no view, is ended with the sandbox's launchers above it, the innermost first: an outer launcher ended
    // before the inner one has been told to follow it would leave the page process running, with no application.
    for (pid_t process : descendantsNamed({"bwrap", "WebKitWebProces"})) kill(process, SIGKILL);
}

void WebKitEngine::startPageProcess() {
    // A script in the view's empty first document needs the process; it is no navigation, so the
    // first page still has nothing to go back to. The script lays out a line in the languages of
    // the application's pages, unseen: the process then has its fonts found before the first page
    // comes, which would otherwise wait for that.
    static const std::string start =
        "(function(){var p=document.createElement('p');p.style.cssText='font:17px sans-serif;visibility:hidden';"
        "p.textContent='Lisez le texte et répondez à la question. 阅读下面的短文，然后回答问题。';"
        "document.documentElement.appendChild(p);p.offsetHeight;p.remove();return 0;})()";
    if (std::exchange(pageProcessAsked_, true)) return;
    webkit_web_view_evaluate_javascript(view_, start.c_str(), static_cast<gssize>(start.size()), nullptr, nullptr,
                                        cancellable_, Signals::pageProcessAnswered, new ns::Weak<WebKitEngine>(this));
}

bool WebKitEngine::holdLoad(std::function<void()> load) {
    // The guard says so as its page is made, before the process answers anything of the page: a
    // process that answered first has no guard running.
    if (guardHeard_ || pageProcessAnswered_ || !WebKitPageProcessWalls::raise()) return false;
    heldLoad_ = std::move(load);
    startPageProcess();
    return true;
}

void WebKitEngine::pageProcessAnswered() {
    pageProcessAnswered_ = true;
    if (!guardHeard_ && WebKitPageProcessWalls::raise()) {
        static bool logged = false;
        if (!std::exchange(logged, true))
            ns::log::error("The pages' media guard did not run in a page process: its pages play no media");
    }
    releaseHeldLoad();
}

void WebKitEngine::releaseHeldLoad() {
    if (auto load = std::exchange(heldLoad_, nullptr)) load();
}

void WebKitEngine::post(std::function<void(ui::WebEngineClient&)> message) {
    ns::Weak<WebKitEngine> weak(this);
    ns::RunLoop::main()->perform([weak, message = std::move(message)] {
        auto engine = weak.lock();
        if (engine && engine->client_) message(*engine->client_);
    });
}

void WebKitEngine::load(const ns::Ref<ns::URLRequest>& request) {
    if (!request || !request->URL()) return;
    if (holdLoad([this, request] { load(request); })) return;
    requestedURI_ = request->URL()->absoluteString();
    WebKitURIRequest* page = webkit_uri_request_new(request->URL()->absoluteString().c_str());
    // The page is fetched with the request's own header fields, as the loading system would.
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(page)) {
        for (const auto& [name, value] : request->headerFields().fields()) {
            soup_message_headers_replace(headers, name.c_str(), value.c_str());
        }
    }
    webkit_web_view_load_request(view_, page);
    g_object_unref(page);
}

void WebKitEngine::loadHTML(const std::string& html, const ns::Ref<ns::URL>& baseURL) {
    if (holdLoad([this, html, baseURL] { loadHTML(html, baseURL); })) return;
    webkit_web_view_load_html(view_, html.c_str(), baseURL ? baseURL->absoluteString().c_str() : nullptr);
}

void WebKitEngine::reload() {
    // An engine that died before its page was shown leaves nothing to reload: the page last asked
    // for loads again, in a new engine.
    const bool died = std::exchange(terminated_, false);
    if (died && !webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view_))) {
        if (auto url = ns::URL::withString(requestedURI_)) return load(ns::URLRequest::withURL(url));
    }
    webkit_web_view_reload(view_);
}

void WebKitEngine::stop() {
    heldLoad_ = nullptr;
    webkit_web_view_stop_loading(view_);
}

void WebKitEngine::goBack() {
    webkit_web_view_go_back(view_);
}

void WebKitEngine::goForward() {
    webkit_web_view_go_forward(view_);
}

bool WebKitEngine::canGoBack() const {
    return webkit_web_view_can_go_back(view_);
}

bool WebKitEngine::canGoForward() const {
    return webkit_web_view_can_go_forward(view_);
}

bool WebKitEngine::isLoading() const {
    // A load waiting for the page process's word is under way as far as the client knows.
    return heldLoad_ || webkit_web_view_is_loading(view_);
}

std::string WebKitEngine::evaluateScript(const std::string& script) {
    NS_ASSERT_MAIN_THREAD();
    auto answer = std::make_shared<std::optional<std::string>>();
    WebKitScripts::evaluate(view_, cancellable_, script, [answer](std::string text) { *answer = std::move(text); });
    // Only the engine's own context turns here, and for the scripts' short bound at most: load
    // events and policy questions it raises wait for the main loop, so nothing of the page's
    // delegate runs inside this call.
    while (!*answer) g_main_context_iteration(nullptr, TRUE);
    scheduleRedraw();
    return **answer;
}

void WebKitEngine::evaluateScript(const std::string& script, std::function<void(const std::string&)> completion) {
    NS_ASSERT_MAIN_THREAD();
    ns::Weak<WebKitEngine> weak(this);
    WebKitScripts::evaluate(view_, cancellable_, script, [weak, completion = std::move(completion)](std::string text) {
        ns::RunLoop::main()->perform([weak, completion, text = std::move(text)] {
            auto engine = weak.lock();
            if (!engine) return;
            engine->scheduleRedraw();
            if (completion) completion(text);
        });
    });
}

void WebKitEngine::followLink(const ns::URL& url) {
    tappedURL_ = url.absoluteString();
    evaluateScript(linkClickScript(url), nullptr);
}

void WebKitEngine::tap(const cg::Point& point) {
    // The view takes the tap as a click of the mouse's first button at the point in its pixels:
    // the page hit-tests and handles it as the user's own gesture. What the click changes comes
    // with the page's next drawing, as any change of the page's own does.
    GtkWidget* widget = GTK_WIDGET(view_);
    GdkWindow* window = gtk_widget_get_window(widget);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
    if (!window || !seat) return;
    const double scale = pixelsPerPoint();
    for (const GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->button.window = GDK_WINDOW(g_object_ref(window));
        event->button.send_event = TRUE;
        event->button.time = GDK_CURRENT_TIME;
        event->button.x = point.x * scale;
        event->button.y = point.y * scale;
        event->button.button = 1;
        if (type == GDK_BUTTON_RELEASE) event->button.state = GDK_BUTTON1_MASK;
        gdk_event_set_device(event, gdk_seat_get_pointer(seat));
        gtk_widget_event(widget, event);
        gdk_event_free(event);
    }
}

ui::WebViewNavigationType WebKitEngine::navigationTypeOf(WebKitNavigationAction* action) {
    auto type = static_cast<ui::WebViewNavigationType>(webkit_navigation_action_get_navigation_type(action));
    if (type != ui::WebViewNavigationType::LinkClicked) return type;
    // A link the page follows by itself is no tap: only the user's gesture, or the application's
    // own tap on the link, makes a link navigation.
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const bool tapped = uri && !tappedURL_.empty() && tappedURL_ == uri;
    if (tapped) tappedURL_.clear();
    return tapped || webkit_navigation_action_is_user_gesture(action) ? type : ui::WebViewNavigationType::Other;
}

std::optional<cg::Size> WebKitEngine::lastViewportSize() {
    return lastSize();
}

bool WebKitEngine::anyPageUnderWay() {
    return std::any_of(liveEngines().begin(), liveEngines().end(), [](const WebKitEngine* engine) {
        return engine->client_ && (engine->isLoading() || !engine->documentDrawn_);
    });
}

void WebKitEngine::setViewportSize(const cg::Size& size) {
    lastSize() = size;
    // The page is laid out in points and drawn in the screen's pixels: a widget of the pixel size
    // shows the page zoomed by the scale, so that its pictures are as sharp as the application's
    // own drawing (the page still measures, scrolls and lays out in points).
    const double scale = pixelsPerPoint();
    const int width = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(size.height * scale)));
    webkit_web_view_set_zoom_level(view_, scale);
    gtk_widget_set_size_request(GTK_WIDGET(view_), width, height);
    gtk_window_resize(GTK_WINDOW(window_), width, height);
    scheduleRedraw();
}

void WebKitEngine::scrollTo(const cg::Point& offset) {
    auto script = "window.scrollTo(" + std::to_string(offset.x) + "," + std::to_string(offset.y) + ")";
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        cancellable_, nullptr, nullptr);
    scheduleRedraw();
}

void WebKitEngine::scheduleRedraw() {
    if (redrawScheduled_) return;
    redrawScheduled_ = true;
    ns::Weak<WebKitEngine> weak(this);
    ns::RunLoop::main()->perform([weak] {
        if (auto engine = weak.lock()) engine->redraw();
    });
}

void WebKitEngine::redraw() {
    redrawScheduled_ = false;
    // A spare engine's pictures would go nowhere: the client that takes it sizes it, which asks
    // for one.
    if (!client_) return;
    if (redrawing_) {
        redrawAgain_ = true;
        return;
    }
    // A view with no whole drawing of its document yet (the last one it has may be of the page
    // before) gives a picture when the page next draws itself: nothing to measure it for until then.
    if (!documentDrawn_) return;
    auto image = takePicture();
    pictureRefused_ = !image;
    if (!image) return;
    redrawing_ = true;
    static const std::string measure =
        "[Math.max(document.documentElement.scrollWidth,document.body?document.body.scrollWidth:0),"
        "Math.max(document.documentElement.scrollHeight,document.body?document.body.scrollHeight:0)].join(',')";
    auto* picture = new Redraw{ns::Weak<WebKitEngine>(this), std::move(image)};
    webkit_web_view_evaluate_javascript(view_, measure.c_str(), static_cast<gssize>(measure.size()), nullptr, nullptr,
                                        cancellable_, Signals::measured, picture);
}

ns::Ref<cg::Image> WebKitEngine::takePicture() {
    // The view draws the page process's last drawing of the page, at once and without asking the
    // page. It is drawn only at the size it has been given: the window gives it any size still
    // pending first, and a view still without one is drawn when the page next draws itself.
    GtkWidget* widget = GTK_WIDGET(view_);
    gtk_container_check_resize(GTK_CONTAINER(window_));
    int width = 0;
    int height = 0;
    gtk_widget_get_size_request(widget, &width, &height);
    if (!gtk_widget_get_realized(widget) || width != gtk_widget_get_allocated_width(widget) ||
        height != gtk_widget_get_allocated_height(widget)) {
        return {};
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(surface);
    takingPicture_ = true;
    gtk_widget_draw(widget, context);
    takingPicture_ = false;
    cairo_destroy(context);
    auto image = imageOf(surface);
    cairo_surface_destroy(surface);
    return image;
}

void WebKitEngine::pullPageCookies() {
    if (cookiePull_) {
        cookiePullAgain_ = true;
        return;
    }
    const char* uri = webkit_web_view_get_uri(view_);
    if (!uri || !g_str_has_prefix(uri, "http")) return;
    cookiePull_ = true;
    ns::Weak<WebKitEngine> weak(this);
    WebKitCookies::pull(uri, cancellable_, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->cookiePull_ = false;
        if (std::exchange(self->cookiePullAgain_, false)) self->pullPageCookies();
    });
}

void WebKitEngine::redrawFinished() {
    redrawing_ = false;
    if (std::exchange(redrawAgain_, false)) scheduleRedraw();
}

}  // namespace web
