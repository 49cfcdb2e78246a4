#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cg/Image.h"
#include "platform/cg/UIImage.h"
#include "platform/host/Host.h"
#include "platform/ns/Array.h"
#include "platform/ns/Notification.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MapView.h"
#include "platform/ui/MoviePlayer.h"
#include "platform/ui/PeoplePicker.h"
#include "platform/ui/StoreProductViewController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ns/TemporaryFolder.h"
#include "tests/platform/ui/SampleMovie.h"

namespace {

using ns::make;
using ns::Ref;

// A window with a screen that presents the stand-ins.
struct StandInStage {
    // Declared first, so it is constructed before the window and screen and destroyed after them.
    host::Host host;
    Ref<ui::Window> window = make<ui::Window>(cg::makeRect(0, 0, 320, 480));
    Ref<ui::ViewController> screen = make<ui::ViewController>();

    // Makes the screen the window's root and the window key, then runs one host pass before any
    // test step uses the stage.
    StandInStage() {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        host.runOnce();
    }
};

// Presents the player and lets one second of host time pass, so that it is shown and playing the
// server's movie. Then calls done and expects the player dismissed and exactly three notifications
// in order: two state changes, logged as the integer cast of the state, then one finish.
TEST(StandInControllersTest, MoviePlayerPlaysWhenShownAndItsDoneControlEndsAndDismisses) {
    StandInStage stage;
    // The movie comes from a local test server, and its URL is compared later with the player's
    // contentURL.
    testsupport::TestServer server;
    server.route("GET", "/sample_movie.ogv", sampleMovieReply());
    const std::string movie = server.url("/sample_movie.ogv");
    auto viewer = make<ui::MoviePlayerViewController>(ns::URL::withString(movie));
    auto player = viewer->moviePlayer();
    std::vector<std::string> heard;
    auto center = ns::NotificationCenter::defaultCenter();
    // Both observers are filtered to this player as sender and capture heard and player by
    // reference, which is why they are removed before the test returns.
    auto stateObserver = center->addObserverForName(
        ui::kMoviePlayerPlaybackStateDidChangeNotification, player, [&](const Ref<ns::Notification>&) {
            heard.push_back("state " + std::to_string(static_cast<int>(player->playbackState())));
        });
    auto finishObserver = center->addObserverForName(
        ui::kMoviePlayerPlaybackDidFinishNotification, player, [&](const Ref<ns::Notification>& note) {
            // A missing or non-number reason logs -1, so it would show up as a mismatch in the
            // expected log.
            auto reason = ns::cast<ns::Number>(
                note->userInfo()->objectForKey(ui::kMoviePlayerPlaybackDidFinishReasonUserInfoKey));
            heard.push_back("finish " + std::to_string(reason ? reason->integerValue() : -1));
        });

    ui::presentMoviePlayerViewControllerAnimated(*stage.screen, viewer);
    stage.host.runFor(1);
    EXPECT_EQ(stage.screen->presentedViewController(), viewer);
    EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Playing);
    EXPECT_EQ(player->contentURL()->absoluteString(), movie);

    // done must both end playback, which yields the second state change and the finish note, and
    // dismiss the viewer from the screen.
    viewer->done();
    stage.host.runFor(1);
    EXPECT_FALSE(stage.screen->presentedViewController());
    EXPECT_EQ(heard, (std::vector<std::string>{"state 1", "state 0", "finish 2"}));
    // Removed so that nothing holding references to this test's locals can fire after it ends.
    center->removeObserver(stateObserver.get());
    center->removeObserver(finishObserver.get());
}

// Keeps every info dictionary it is handed and counts cancellations, so a test can check that no
// delegate call happened.
class PickerDelegate : public ns::Object, public ui::ImagePickerControllerDelegate {
public:
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController&,
                                                            const Ref<ns::Dictionary>& info) override {
        picked.push_back(info);
    }
    void imagePickerControllerDidCancel(ui::ImagePickerController&) override { ++cancelled; }
    std::vector<Ref<ns::Dictionary>> picked;
    int cancelled = 0;
};

TEST(StandInControllersTest, ImagePickerHandsOverThePickedStillFromAFile) {
    using Source = ui::ImagePickerControllerSourceType;
    // Camera availability is a class-level setting; it is switched on to check the setter and
    // switched back off so that later tests see photo library only.
    EXPECT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary));
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(Source::Camera));
    ui::ImagePickerController::setSourceTypeAvailable(Source::Camera, true);
    EXPECT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(Source::Camera));
    ui::ImagePickerController::setSourceTypeAvailable(Source::Camera, false);

    // A 3×2 bitmap of six equal pixels; the width of 3 is checked again on the picked image.
    auto bitmap = cg::Image::create(3, 2, std::vector<std::uint32_t>(6, 0xFF00FF00u), true);
    auto png = ui::pngRepresentation(*ui::Image::withCGImage(bitmap));
    ASSERT_TRUE(png);
    // Files of the test's own: another copy of the suite may be writing its own.
    const TemporaryFolder files;
    const std::string path = files / "picked.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->length()));
    // Named like a PNG but holding text; picking it must return false and must not reach the
    // delegate.
    const std::string notImage = files.write("not-an-image.png", "text");

    auto picker = make<ui::ImagePickerController>();
    auto delegate = make<PickerDelegate>();
    picker->setDelegate(delegate);
    EXPECT_EQ(picker->mediaTypes(), std::vector<std::string>{"public.image"});
    EXPECT_FALSE(picker->pickImageFromFile(notImage));
    EXPECT_TRUE(delegate->picked.empty());
    ASSERT_TRUE(picker->pickImageFromFile(path));
    ASSERT_EQ(delegate->picked.size(), 1u);
    // The info dictionary carries the decoded image under the original-image key and the media
    // type under its own key.
    auto image = ns::cast<ui::Image>(delegate->picked[0]->objectForKey(ui::kImagePickerControllerOriginalImage));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size().width, 3);
    EXPECT_EQ(ns::cast<ns::String>(delegate->picked[0]->objectForKey(ui::kImagePickerControllerMediaType))->str(),
              "public.image");
    picker->cancel();
    EXPECT_EQ(delegate->cancelled, 1);
    std::remove(path.c_str());
    std::remove(notImage.c_str());
}

// newer decides what respondsToDidSelectPerson answers, and the test shows the picker using that
// answer to choose which selection callback to call.
class ContactForm : public ns::Object, public ui::PeoplePickerNavigationControllerDelegate {
public:
    // When false, selectPerson calls should-continue and returns its true. When true, it calls
    // did-select and returns false.
    bool respondsToDidSelectPerson() const override { return newer; }
    void peoplePickerNavigationControllerDidSelectPerson(ui::PeoplePickerNavigationController&,
                                                         const Ref<ui::AddressBookPerson>& p) override {
        log.push_back("did select " + p->lastName().value_or(""));
    }
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        ui::PeoplePickerNavigationController&, const Ref<ui::AddressBookPerson>& p) override {
        log.push_back("should continue " + p->lastName().value_or(""));
        return true;
    }
    // Logs the property and identifier it was given and returns false, which selectProperty hands
    // back.
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonProperty(
        ui::PeoplePickerNavigationController&, const Ref<ui::AddressBookPerson>&, std::int32_t property,
        std::int32_t identifier) override {
        log.push_back("property " + std::to_string(property) + " " + std::to_string(identifier));
        return false;
    }
    void peoplePickerNavigationControllerDidCancel(ui::PeoplePickerNavigationController&) override {
        log.push_back("cancel");
    }
    bool newer = false;
    std::vector<std::string> log;
};

// The JSON has four elements. The string is skipped, leaving three people. Curie's non-string
// phone 5 is dropped, leaving two numbers. The object whose firstName is 7 is still kept, with no
// first name and no phones.
TEST(StandInControllersTest, PeoplePickerReadsContactsAndUsesTheCallbackTheDelegateAnswers) {
    auto people = ui::AddressBookPerson::peopleFromJSON(
        R"([{"firstName": "Marie", "lastName": "Curie", "phones": ["138-0000-1111", 5, "010-8888"]},
            {"lastName": "Dupont"}, "not a contact", {"firstName": 7, "phones": "none"}])");
    ASSERT_EQ(people.size(), 3u);
    EXPECT_EQ(people[0]->firstName(), "Marie");
    EXPECT_EQ(people[0]->phoneNumbers(), (std::vector<std::string>{"138-0000-1111", "010-8888"}));
    EXPECT_EQ(people[1]->firstName(), std::nullopt);
    EXPECT_TRUE(people[1]->phoneNumbers().empty());
    EXPECT_EQ(people[2]->firstName(), std::nullopt);
    // A top-level object rather than an array, and an unreadable file, both give no people.
    EXPECT_TRUE(ui::AddressBookPerson::peopleFromJSON("{}").empty());
    EXPECT_TRUE(ui::AddressBookPerson::peopleFromJSONFile("/nonexistent/contacts.json").empty());

    auto picker = make<ui::PeoplePickerNavigationController>();
    auto form = make<ContactForm>();
    picker->setPeoplePickerDelegate(form);
    // The log traces the switch: "should continue Curie" before newer is set, "did select Dupont"
    // after it, then the property call and cancel.
    EXPECT_TRUE(picker->selectPerson(people[0]));
    form->newer = true;
    EXPECT_FALSE(picker->selectPerson(people[1]));
    EXPECT_FALSE(picker->selectProperty(people[0], ui::kABPersonPhoneProperty, 1));
    picker->cancel();
    EXPECT_EQ(form->log,
              (std::vector<std::string>{"should continue Curie", "did select Dupont", "property 3 1", "cancel"}));
}

// One object acting as delegate for both the mail sheet and the store page, logging into a shared
// list so the order across the two is checked.
class Sharer : public ns::Object,
               public ui::MailComposeViewControllerDelegate,
               public ui::StoreProductViewControllerDelegate {
public:
    void mailComposeControllerDidFinishWithResult(ui::MailComposeViewController& controller,
                                                  ui::MailComposeResult result, const Ref<ns::Error>&) override {
        // Subject and body are read back from the controller, so the entry proves that the setters
        // stored them.
        log.push_back("mail " + std::to_string(static_cast<int>(result)) + " " + controller.subject() + " " +
                      controller.messageBody());
    }
    void productViewControllerDidFinish(ui::StoreProductViewController&) override { log.push_back("store done"); }
    std::vector<std::string> log;
};

TEST(StandInControllersTest, MailSheetAndStorePageReportTheUsersChoice) {
    StandInStage stage;
    auto sharer = make<Sharer>();
    // create gives nothing while sending mail is off. It is switched on just around create and off
    // again right after.
    EXPECT_FALSE(ui::MailComposeViewController::create());
    ui::MailComposeViewController::setCanSendMail(true);
    auto mail = ui::MailComposeViewController::create();
    ui::MailComposeViewController::setCanSendMail(false);
    ASSERT_TRUE(mail);
    mail->setMailComposeDelegate(sharer);
    mail->setSubject("分享内容");
    mail->setMessageBody("http://127.0.0.1/page", false);
    // finishWithResult reaches the delegate at once, so the mail entry precedes "store done".
    mail->finishWithResult(ui::MailComposeResult::Sent);

    auto store = make<ui::StoreProductViewController>();
    store->setDelegate(sharer);
    auto parameters = make<ns::MutableDictionary>();
    parameters->setObject(ns::str("123456"), ui::kStoreProductParameterITunesItemIdentifier);
    std::vector<bool> loads;
    // The first load carries an item identifier and the second an empty dictionary; their
    // completions must wait for the run loop.
    store->loadProductWithParameters(parameters,
                                     [&loads](bool loaded, const Ref<ns::Error>&) { loads.push_back(loaded); });
    store->loadProductWithParameters(make<ns::Dictionary>(),
                                     [&loads](bool loaded, const Ref<ns::Error>&) { loads.push_back(loaded); });
    EXPECT_TRUE(loads.empty());
    // One host pass delivers both completions in call order: true for the identified product,
    // false for the empty parameters.
    stage.host.runOnce();
    EXPECT_EQ(loads, (std::vector<bool>{true, false}));
    store->done();
    EXPECT_EQ(sharer->log, (std::vector<std::string>{"mail 2 分享内容 http://127.0.0.1/page", "store done"}));
}

// Gives its own pins for places, reused by identifier, and leaves the user's place to the map.
class PinMaker : public ns::Object, public ui::MapViewDelegate {
public:
    // Returns nothing for the user's location, so the map supplies its own view for it. Other
    // annotations take a queued "pin" view, and a new one is made, and counted, only when the
    // queue is empty.
    Ref<ui::AnnotationView> mapViewViewForAnnotation(ui::MapView& map,
                                                     const Ref<ui::MapAnnotation>& annotation) override {
        if (ns::cast<ui::UserLocation>(annotation)) return {};
        auto view = map.dequeueReusableAnnotationViewWithIdentifier("pin");
        if (!view) {
            auto pin = make<ui::PinAnnotationView>(annotation, std::string("pin"));
            pin->setAnimatesDrop(true);
            // The disabled state marks a view as made here; the test checks it on the first pin.
            pin->setEnabled(false);
            view = pin;
            ++made;
        }
        // A reused view still holds its previous annotation, so it is pointed at the new one each
        // time.
        view->setAnnotation(annotation);
        return view;
    }
    int made = 0;
};

TEST(StandInControllersTest, MapAsksForPinViewsAndReusesThemByIdentifier) {
    auto map = make<ui::MapView>(cg::makeRect(0, 0, 320, 200));
    auto maker = make<PinMaker>();
    map->setDelegate(maker);
    auto first = make<ui::PointAnnotation>();
    first->setCoordinate({48.85, 2.35});
    auto second = make<ui::PointAnnotation>();
    second->setCoordinate({39.9, 116.4});

    // Showing the user's location adds its annotation, which is why the count is 2 after the
    // second place is added.
    map->setShowsUserLocation(true);
    map->addAnnotation(first);
    auto firstPin = map->viewForAnnotation(first.get());
    ASSERT_TRUE(firstPin);
    EXPECT_FALSE(firstPin->isEnabled());
    // The map's own view for the user's location is a pin with no reuse identifier.
    auto own = ns::cast<ui::PinAnnotationView>(map->viewForAnnotation(map->userLocation().get()));
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->reuseIdentifier());

    // Removing the first place frees its view for reuse, so the second place gets that same view
    // and made stays at 1.
    map->removeAnnotation(first.get());
    map->addAnnotation(second);
    EXPECT_EQ(map->viewForAnnotation(second.get()), firstPin);
    EXPECT_EQ(firstPin->annotation(), second);
    EXPECT_EQ(maker->made, 1);
    EXPECT_EQ(map->annotations().size(), 2u);
    EXPECT_FALSE(map->viewForAnnotation(first.get()));

    // With the delegate cleared and the location hidden, only the second place remains and the
    // user's pin is detached.
    map->clearDelegate();
    map->setShowsUserLocation(false);
    EXPECT_EQ(map->annotations().size(), 1u);
    EXPECT_FALSE(own->superview());
}

}  // namespace
