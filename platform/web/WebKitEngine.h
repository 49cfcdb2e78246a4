#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/WebEngine.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;
typedef struct _WebKitNavigationAction WebKitNavigationAction;

namespace web {

// A web view's pages in WebKitGTK: an offscreen window of the view's size holding the engine's
// view, whose load events, policy questions and pictures reach the client on the main run
// loop's turns. Every engine of the process shares one engine context.
class WebKitEngine : public ui::WebEngine {
public:
    // Nil when the engine cannot run here (no display).
    static ns::Ref<WebKitEngine> create();
    // Makes every web view made from now on use this engine, when it can run; answers whether it can.
    static bool becomeDefault();

    WebKitEngine();
    ~WebKitEngine() override;

    // Starts the engine's page process before any page is asked for, as the first page would;
    // whether it has answered since.
    void startPageProcess();
    bool pageProcessStarted() const { return pageProcessStarted_; }
    // The viewport size last given to any engine: the one the application's next page most
    // likely asks for too.
    static std::optional<cg::Size> lastViewportSize();
    // Whether any engine a client shows is under way with a page: loading it, or not yet drawn.
    static bool anyPageUnderWay();

    void setClient(ui::WebEngineClient* client) override { client_ = client; }
    void load(const ns::Ref<ns::URLRequest>& request) override;
    void loadHTML(const std::string& html, const ns::Ref<ns::URL>& baseURL) override;
    void reload() override;
    void stop() override;
    void goBack() override;
    void goForward() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    bool isLoading() const override;
    std::string evaluateScript(const std::string& script) override;
    void evaluateScript(const std::string& script, std::function<void(const std::string&)> completion) override;
    void followLink(const ns::URL& url) override;
    void tap(const cg::Point& point) override;
    void setViewportSize(const cg::Size& size) override;
    void scrollTo(const cg::Point& offset) override;

private:
    struct Signals;
    // A page process outlives its application for a moment, until it sees its connection close,
    // and writes to the terminal meanwhile if the display goes first: each engine's is ended, unheard,
    // before the program exits.
    static void endPageProcessesAtExit();
    friend struct Signals;

    // Runs `message` for the client on the main run loop's next turn, if engine and client are
    // still there then.
    void post(std::function<void(ui::WebEngineClient&)> message);
    // The type the client is told: a link the page follows without a gesture is "other".
    ui::WebViewNavigationType navigationTypeOf(WebKitNavigationAction* action);
    // Measures the page and takes a picture of what is visible; several requests make one picture.
    void scheduleRedraw();
    void redraw();
    void redrawFinished();
    // What the view shows of the page now; nil while it has no whole drawing of the page at its size.
    ns::Ref<cg::Image> takePicture();
    // Copies the cookies the engine holds for the page shown into the shared storage.
    void pullPageCookies();
    // Until the page process has said whether its media guard runs, a load waits (and the process
    // is started): media set on afterwards would not reach the page already loading. True when held.
    bool holdLoad(std::function<void()> load);
    void pageProcessAnswered();
    void releaseHeldLoad();

    std::shared_ptr<void> glib_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    GCancellable* cancellable_ = nullptr;
    // Tells the engine, while it lives, that the engine's cookies changed (a page's script set one).
    std::shared_ptr<void> cookieChanges_;
    // A copy of the page's cookies is under way, and whether another is wanted once it ends.
    bool cookiePull_ = false;
    bool cookiePullAgain_ = false;
    ui::WebEngineClient* client_ = nullptr;
    bool failed_ = false;
    // The view is being drawn for a picture, not because the page sent a new drawing.
    bool takingPicture_ = false;
    // Whether the page process has sent a drawing since the main frame's document arrived.
    bool documentDrawn_ = true;
    // The main resource's response was refused as one the view cannot show.
    bool responseRefused_ = false;
    // The link the application last tapped, until its navigation is asked about.
    std::string tappedURL_;
    // The page the application last asked for, and whether the page's engine died since.
    std::string requestedURI_;
    bool terminated_ = false;
    // The main frame's load: from its start to its end, whether its document has arrived, and
    // that document's address.
    bool mainFrameLoading_ = false;
    bool mainDocumentArrived_ = false;
    ns::Ref<ns::URL> mainDocumentURL_;
    bool pageProcessAsked_ = false;
    bool pageProcessAnswered_ = false;
    bool pageProcessStarted_ = false;
    // The page process's media guard has said it runs there, and the load held until then.
    bool guardHeard_ = false;
    std::function<void()> heldLoad_;
    // The last picture asked for could not be taken: the view had no whole drawing at its size.
    bool pictureRefused_ = false;
    bool redrawScheduled_ = false;
    bool redrawing_ = false;
    bool redrawAgain_ = false;
};

}  // namespace web
