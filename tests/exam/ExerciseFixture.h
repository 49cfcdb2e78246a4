#pragma once

// What the exercise screen tests share: the home of a logged-in account on the TEF catalogue,
// from which "图片题" opens, and the ways a user answers, opens the sheet and reads HUDs.

#include <string>
#include <thread>
#include <vector>

#include "exam/KVNExamAnswerSheetViewController.h"
#include "exam/KVNExamNotifications.h"
#include "exam/KVNExamViewController.h"
#include "platform/ns/Json.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/TimeZone.h"
#include "platform/ui/NavigationController.h"
#include "tests/exam/ExamHomeFixture.h"
#include "ui/ImageSkin.h"
#include "ui/LZProgressHUD.h"

class ExerciseFixture : public ExamHomeFixture {
protected:
    static constexpr const char* kPhone = "13800000001";
    static constexpr const char* kPassword = "bonjour123";
    static constexpr const char* kExerciseRoute = "GET /api/q/{code}/exercise";
    static constexpr const char* kSubmitRoute = "POST /api/q/{code}/exercise";
    // The right option of each page of "图片题".
    static constexpr std::int64_t kRightOptions[] = {3, 2, 1, 3, 4, 2};

    void SetUp() override {
        ExamHomeFixture::SetUp();
        ns::TimeZone::setLocalSecondsFromGMT(8 * 3600);
        KVNExamViewController::registerScreenMaker();
    }

    void TearDown() override {
        ns::TimeZone::setLocalSecondsFromGMT(std::nullopt);
        ExamHomeFixture::TearDown();
    }

    // The home on a phone of the size, its screen and window of that size too.
    void launchOnPhone(double width, double height) {
        launchHome(width, height);
        host_->application()->setScreenSize({width, height});
        window_->setFrame({{0, 0}, {width, height}});
        window_->layoutIfNeeded();
    }

    void showTEFHome(double width = 375, double height = 667) {
        logIn(kPhone, kPassword);
        launchOnPhone(width, height);
        waitForStatus();
        ns::NotificationCenter::defaultCenter()->postNotificationName(
            KVNExerciseTypeDidChangeNotification, nullptr,
            ns::Dictionary::of({{KVNExerciseTypeKey, ns::Number::withInt(1)}}));
        waitForStatus();
        host_->runFor(0.5);
        home_screen_->tableView()->toggleRowAtIndexPath(ns::IndexPath::indexPathForRow(0, 0));
        host_->runFor(0.5);
    }

    // Taps the edit button of a sub-row of "听力" (1 "图片题" … 6 "长听力") and waits for its
    // questions.
    ns::Ref<KVNExamViewController> openListening(std::size_t subRow) {
        auto row = cellAt({0, 0, subRow});
        return row ? openExerciseWith(*row->editButton()) : nullptr;
    }

    // Taps an edit sign and waits for the questions of the exercise it opens.
    ns::Ref<KVNExamViewController> openExerciseWith(const ui::Button& editButton) {
        if (!host_->tap(editButton)) return {};
        host_->runFor(0.6);
        auto exam = ns::cast<KVNExamViewController>(topScreen());
        if (!exam) return {};
        runUntil([&] { return !exam->isLoading(); });
        host_->runFor(0.6);
        return exam;
    }

    ns::Ref<KVNExamViewController> openPictureExercise() { return openListening(1); }

    ns::Ref<ui::NavigationController> navigation() const { return home_screen_->navigationController(); }
    ns::Ref<ui::ViewController> topScreen() const { return navigation()->topViewController(); }

    // Taps option `option` (from 1) on the page shown.
    bool answer(KVNExamViewController& exam, std::int64_t option) {
        auto page = exam.pageView(static_cast<std::int64_t>(exam.currentIndex()));
        if (!page) return false;
        page->tableView()->layoutIfNeeded();
        auto cell = page->tableView()->cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(option - 1, 0));
        if (!cell || !host_->tap(*cell)) return false;
        host_->runFor(0.6);
        return true;
    }

    // Waits in small steps of the manual clock, so that what the reply shows only briefly (a
    // message hidden at once fades for 0.4 s) is still on screen when it returns.
    bool waitBriefly(const std::function<bool()>& done) {
        for (int step = 0; step < 5000 && !done(); ++step) {
            host_->runFor(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Taps a button of the navigation bar, once the bar has placed its items.
    bool tapBarButton(const ui::Button& button) {
        window_->layoutIfNeeded();
        return host_->tap(button);
    }

    // Whether the image shows the skin image of the name, pixel for pixel.
    static bool showsSkinImage(const ns::Ref<ui::Image>& image, const char* name) {
        const ns::Ref<ui::Image> skin = skinImageNamed(name);
        return image && skin && image->cgImage() && skin->cgImage() &&
               image->cgImage()->pixels() == skin->cgImage()->pixels();
    }

    // The texts of the HUDs shown over the view.
    static std::vector<std::string> hudTexts(const ui::View& view) {
        std::vector<std::string> texts;
        for (const auto& sub : view.subviews()) {
            if (auto hud = ns::cast<LZProgressHUD>(sub)) texts.push_back(hud->text().value_or(""));
        }
        return texts;
    }

    std::vector<sampleservice::LoggedRequest> requestsTo(const std::string& route) const {
        std::vector<sampleservice::LoggedRequest> found;
        for (auto& request : service_->log().entries()) {
            if (request.route == route) found.push_back(request);
        }
        return found;
    }

    static std::string json(const ns::Id& object) {
        return ns::JSONSerialization::stringWithJSONObject(object).value_or("not JSON");
    }
};
