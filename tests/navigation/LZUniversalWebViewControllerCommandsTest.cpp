/*
 * Checks how the web view decides on each clicked link: load it, turn it into a command that may
 * post a notification and close the browser, hand it to the application to open, or route it. A
 * table of cases drives a fresh browser per link. PostedNotifications records the three
 * notifications the browser may post, with sender, action and type, and the fixture's opened list
 * gives what the application was asked to open. Closing shows after a second of run loop as the
 * navigation stack dropping from two controllers to one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DictionaryTypeCast.h"
#include "navigation/LZUniversalOpenUrlManager.h"
#include "platform/ui/Application.h"
#include "tests/navigation/BrowserFixture.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace {

using browsertest::BrowserTest;
using ns::make;
using ns::Ref;

// What the browser posts on the way, as "name sender action type", with "browser" for the
// browser as sender and "-" for what is missing.
class PostedNotifications {
public:
    // Keeps the browser only as a raw pointer for identity comparison. The observer blocks capture
    // this, so they stay tied to this object until the destructor removes them.
    explicit PostedNotifications(const Ref<LZUniversalWebViewController>& browser) : browser_(browser.get()) {
        auto center = ns::NotificationCenter::defaultCenter();
        for (const char* name : {LZApplicationWillOpenThirdApp, LZOpenCamaraOrAlbumNotification,
                                 LZCloseAndRefreshUserProfileNotification}) {
            tokens_.push_back(center->addObserverForName(name, {}, [this](const Ref<ns::Notification>& notification) {
                // The sender reads "-" with no object, "browser" for the watched browser, and
                // "other" for anything else.
                std::string sender = !notification->object()                    ? "-"
                                     : notification->object().get() == browser_ ? "browser"
                                                                                : "other";
                // A missing action or type key reads as "-", so each entry keeps four
                // space-separated fields.
                const auto& info = notification->userInfo();
                log.push_back(notification->name() + " " + sender + " " +
                              lz_stringForKey(info, "action").value_or("-") + " " +
                              lz_stringForKey(info, "type").value_or("-"));
            }));
        }
    }
    // Removing every token keeps the blocks from running against a destroyed object.
    ~PostedNotifications() {
        for (const auto& token : tokens_) ns::NotificationCenter::defaultCenter()->removeObserver(token);
    }

    std::vector<std::string> log;

private:
    ns::Object* browser_;
    std::vector<ns::Id> tokens_;
};

// One link case: whether the web view should load it, what the application was asked to open, the
// notification lines posted, and whether the browser closed.
struct CommandCase {
    std::string url;
    bool loads;
    std::vector<std::string> opened;
    std::vector<std::string> posted;
    bool closes;
};

class LZBrowserCommandsTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // http, https, tel and ftp are openable for every test here; TearDown empties the list
        // again.
        ui::Application::sharedApplication()->setOpenableSchemes({"http", "https", "tel", "ftp"});
    }
    void TearDown() override {
        ui::Application::sharedApplication()->setOpenableSchemes({});
        BrowserTest::TearDown();
    }

    // Calls the web view's start-load decision directly as a link click; true means the web view
    // loads the link itself.
    bool decide(const Ref<LZUniversalWebViewController>& browser, const std::string& url) {
        auto request = ns::URLRequest::withURL(ns::URL::withString(url));
        return browser->webView()->webViewShouldStartLoadWithRequest(*browser->webView(), request,
                                                                     ui::WebViewNavigationType::LinkClicked);
    }
};

// Each row gets a new browser, so a close in one row cannot affect the next. For example, the
// store link is opened by the application, announced from the browser, and closes it, while the
// same link marked external is only opened and the browser stays.
TEST_F(LZBrowserCommandsTest, EachLinkIsLoadedTurnedIntoACommandOrSentAway) {
    const std::string store = "https://apps.store.example/app/id1";
    const std::string camera = "http://m.microblog.example/mivrabrowser/camera?type=1";
    for (const auto& c : std::vector<CommandCase>{
             // Marked external: out, even for the store, and the browser stays.
             {"http://h/p?tolvinternalbrowser=external", false, {"http://h/p?tolvinternalbrowser=external"}, {}, false},
             {store + "?tolvinternalbrowser=external", false, {store + "?tolvinternalbrowser=external"}, {}, false},
             // Only web links leave that way: this one goes to the router, which lets no ftp out.
             {"ftp://h/f?tolvinternalbrowser=external", true, {}, {}, false},
             {"http://h/p?next=TOLVMIVRA://Browser/Close", false, {}, {}, true},
             {"HTTP://M.Microblog.Example/MivraBrowser/Camera?type=1",
              false,
              {},
              {"LZOpenCamaraOrAlbumNotification browser camera 1"},
              true},
             // A command is the service's own host and path: another host cannot borrow it
             // through its query, nor a host that only starts like the store's.
             {"http://h/p?then=" + camera, true, {}, {}, false},
             {"http://m.microblog.example.evil.test/mivrabrowser/camera", true, {}, {}, false},
             {"https://apps.store.example.evil.test/app/id1", true, {}, {}, false},
             {"https://eu.apps.store.example/app/id1",
              false,
              {"https://eu.apps.store.example/app/id1"},
              {"LZApplicationWillOpenThirdApp browser - -"},
              true},
             {"http://m.microblog.example/mivrabrowser/photoalbum",
              false,
              {},
              {"LZOpenCamaraOrAlbumNotification browser album -"},
              true},
             {"http://m.microblog.example/mivrabrowser/closerefresh",
              false,
              {},
              {"LZCloseAndRefreshUserProfileNotification - - -"},
              true},
             {store, false, {store}, {"LZApplicationWillOpenThirdApp browser - -"}, true},
             {"http://h/other", true, {}, {}, false},
             {"https://h/other#part", true, {}, {}, false},
             {"tel:10086", false, {"tel:10086"}, {}, false},
             {"ftp://h/f", true, {}, {}, false},
             {"otherapp://do", true, {}, {}, false},
         }) {
        SCOPED_TRACE(c.url);
        auto browser = browserOn("/a");
        show(browser);
        PostedNotifications posted(browser);
        auto before = opened().size();

        // The decision, the opens and the posts are all checked synchronously; closing is checked
        // only after one second of run loop.
        EXPECT_EQ(decide(browser, c.url), c.loads);
        EXPECT_EQ(openedSince(before), c.opened);
        EXPECT_EQ(posted.log, c.posted);
        host_.runFor(1);
        // Two controllers means the browser is still pushed above the root; one means it was
        // popped.
        EXPECT_EQ(navigation->viewControllers().size(), c.closes ? 1u : 2u);
    }
}

// With only http openable, the https store link is refused without any open or post, yet the
// browser still closes.
TEST_F(LZBrowserCommandsTest, AStoreLinkThePlatformCannotOpenOnlyClosesTheBrowser) {
    ui::Application::sharedApplication()->setOpenableSchemes({"http"});
    auto browser = browserOn("/a");
    show(browser);
    PostedNotifications posted(browser);
    auto before = opened().size();
    EXPECT_FALSE(decide(browser, "https://apps.store.example/app/id1"));
    EXPECT_TRUE(openedSince(before).empty());
    EXPECT_TRUE(posted.log.empty());
    host_.runFor(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// The observer records the stack size at the moment the camera notification is posted. It must
// read 1, meaning the browser was already popped; 0 would mean nothing was posted.
TEST_F(LZBrowserCommandsTest, TheCameraCommandIsAnnouncedAfterTheBrowserStartedClosing) {
    auto browser = browserOn("/a");
    show(browser);
    std::size_t screensWhenPosted = 0;
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        LZOpenCamaraOrAlbumNotification, {},
        [&](const Ref<ns::Notification>&) { screensWhenPosted = navigation->viewControllers().size(); });
    EXPECT_FALSE(decide(browser, "http://m.microblog.example/mivrabrowser/camera?type=1"));
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_EQ(screensWhenPosted, 1u);
}

// A tolvmivra link is refused by the web view and handed to the router, whose probe context keeps
// the exact link.
TEST_F(LZBrowserCommandsTest, AnOwnLinkIsRoutedAndNotLoaded) {
    auto browser = browserOn("/a");
    show(browser);
    EXPECT_FALSE(decide(browser, "tolvmivra://probe/?x=1"));
    // The router made the link's context.
    ASSERT_TRUE(lastProbe());
    EXPECT_EQ(lastProbe()->contextData()->url(), "tolvmivra://probe/?x=1");
}

// A file URL loads in a browser opened on a file. A browser opened on the web refuses it: a direct
// load leaves page a, with its title and URL, in place, and the decision returns false.
TEST_F(LZBrowserCommandsTest, AFileLoadsOnlyInABrowserOpenedOnAFile) {
    // A file of the test's own: another copy of the suite may be writing its own.
    const TemporaryFolder files;
    auto path = files.write("page.html", browsertest::page("Local"));
    auto fileURL = ns::URL::fileURLWithPath(path);

    auto onFile = make<LZWebViewController>()->initWithFileURL(fileURL);
    show(onFile);
    EXPECT_EQ(onFile->navigationItem()->title(), "Local");
    EXPECT_TRUE(decide(onFile, fileURL->absoluteString()));

    // A web page that points at the device's files gets nothing.
    auto onWeb = browserOn("/a");
    show(onWeb);
    onWeb->webView()->loadRequest(ns::URLRequest::withURL(fileURL));
    ASSERT_TRUE(settle(onWeb));
    EXPECT_EQ(onWeb->navigationItem()->title(), "Page a");
    EXPECT_EQ(onWeb->webView()->request()->URL()->absoluteString(), server.url("/a"));
    EXPECT_FALSE(decide(onWeb, fileURL->absoluteString()));
}

}  // namespace
