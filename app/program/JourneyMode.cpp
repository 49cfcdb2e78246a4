// Headless: the main job of the application, walked as a user would on the manual clock against
// the sample services: log in with the sample account, open the TEF "图片题" exercise from the
// home catalogue, answer every page, submit from "答题卡", read "练习报告" and open the analysis;
// then the TEF past paper from the home's menu, answered, handed in and its report.
// Each screen is written as a PNG into the folder named on the command line, with one line per
// step on standard output. The question stems are laid out by the web engine when a display is
// there (scripts/run gives it a virtual one), so that the pictures show them as the window does:
// the stem's picture and its recording's player with the recording's length.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/program/RunMode.h"
#include "exam/KVNAllTestAnswerSheetViewController.h"
#include "exam/KVNAllTestViewController.h"
#include "exam/KVNExamAllTestResultViewController.h"
#include "exam/KVNExamAnalyzeViewController.h"
#include "exam/KVNExamAnswerSheetViewController.h"
#include "exam/KVNExamNotifications.h"
#include "exam/KVNExamResultTableViewController.h"
#include "exam/KVNExamViewController.h"
#include "exam/KVNHomeTableViewCell.h"
#include "exam/KVNMainTableViewController.h"
#include "exam/KVNExamContainerView.h"
#include "exam/KVNExamHeaderView.h"
#include "platform/host/Host.h"
#include "platform/ns/IndexPath.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "shell/KQAccountManager.h"
#include "shell/KQLoginViewController.h"

namespace {

// The sample service's account (tools/sample_service/fixtures/accounts.json).
constexpr const char* kSamplePhone = "13800000001";
constexpr const char* kSamplePassword = "bonjour123";
// The sub-row of "听力" that holds "图片题".
constexpr std::size_t kPictureExerciseRow = 1;
// True once the stem page is loaded, its pictures are in, its recordings' lengths are known and
// none of them is loading any more (the player shows no spinner).
constexpr const char* kStemShownScript =
    "(function(){if(document.readyState!=='complete')return false;"
    "var images=document.images;for(var i=0;i<images.length;i++){if(!images[i].complete)return false;}"
    "var audios=document.getElementsByTagName('audio');for(var j=0;j<audios.length;j++){var a=audios[j];"
    "if(a.readyState<1||!isFinite(a.duration)||a.networkState===HTMLMediaElement.NETWORK_LOADING)return false;}"
    "return true;})()";

class Journey {
public:
    explicit Journey(const RunOptions& options) : options_(options), host_(host::ClockMode::Manual) {}

    int run() {
        std::filesystem::create_directories(options_.output);
        // Nobody uses assistive technology on a walk without a window: no accessibility bridge,
        // which would look for a session bus that is not there.
        ::setenv("NO_AT_BRIDGE", "1", 0);
        webEngine_ = useWebEngine();
        host_.application()->setScreenSize({options_.profile.screenWidth, options_.profile.screenHeight});
        if (!host_.launchDelegateNamed(kApplicationDelegateClass)) return fail("no application delegate");
        settle([] {
            return static_cast<bool>(ns::UserDefaults::standardUserDefaults()->objectForKey("hide_trial_button"));
        });
        host_.runFor(2.5);

        auto login = ns::cast<KQLoginViewController>(topScreen());
        if (!login) return fail("the login screen did not show");
        if (!step("01-login", "the login screen over the exam home")) return 1;
        if (!typeInto(*login->loginNameTextFiled(), kSamplePhone) ||
            !typeInto(*login->passwordTextFiled(), kSamplePassword) || !host_.tap(*login->loginButton())) {
            return fail("the account could not be typed in");
        }
        if (!settle([this] { return !ns::cast<KQLoginViewController>(topScreen()); })) return fail("the login failed");

        auto home = homeScreen();
        if (!home) return fail("no exam home");
        ns::NotificationCenter::defaultCenter()->postNotificationName(
            KVNExerciseTypeDidChangeNotification, nullptr,
            ns::Dictionary::of({{KVNExerciseTypeKey, ns::Number::withInt(1)}}));
        if (!settle([&] { return !home->isLoadingStatus(); })) return fail("the TEF status did not arrive");
        if (!step("02-home", "logged in as " + std::string(kSamplePhone) + ", the TEF catalogue")) return 1;

        home->tableView()->toggleRowAtIndexPath(ns::IndexPath::indexPathForRow(0, 0));
        host_.runFor(0.5);
        auto row = cellAt(*home, {0, 0, kPictureExerciseRow});
        if (!row || !host_.tap(*row->editButton())) return fail("the 图片题 row could not be opened");
        host_.runFor(0.6);
        auto exam = ns::cast<KVNExamViewController>(topScreen());
        if (!exam || !settle([&] { return !exam->isLoading(); })) return fail("the exercise did not load");
        host_.runFor(0.6);
        if (!stemShown(*exam)) return fail("the stem of page 1 was not shown");
        if (!step("03-exercise", "图片题, page 1")) return 1;

        // The first option each time: some answers right, some wrong.
        const int answered = answerEveryPage(*exam);
        auto sheet = ns::cast<KVNExamAnswerSheetViewController>(topScreen());
        if (!sheet) return fail("答题卡 did not open after the last answer");
        if (!step("04-answer-sheet", "答题卡 after " + std::to_string(answered) + " answers")) return 1;

        if (!host_.tap(*sheet->submitButton())) return fail("the submit button could not be tapped");
        if (!settle([this] { return static_cast<bool>(ns::cast<KVNExamResultTableViewController>(topScreen())); })) {
            return fail("练习报告 did not open");
        }
        host_.runFor(0.6);
        auto report = ns::cast<KVNExamResultTableViewController>(topScreen());
        if (!step("05-report", "练习报告")) return 1;

        if (!host_.tap(*report->allButton())) return fail("全部解析 could not be tapped");
        host_.runFor(0.6);
        auto analysis = ns::cast<KVNExamAnalyzeViewController>(topScreen());
        if (!analysis) return fail("the analysis did not open");
        host_.runFor(0.6);
        if (!stemShown(*analysis)) return fail("the stem of the analysis was not shown");
        if (!step("06-analysis", "the analysis of page 1")) return 1;
        return walkPastPaper(*home);
    }

private:
    // From the home's menu: the TEF past paper, answered page by page, handed in from its sheet,
    // and its report.
    int walkPastPaper(KVNMainTableViewController& home) {
        home.navigationController()->popToRootViewControllerAnimated(false);
        host_.runFor(0.6);
        home.openMoreAction(nullptr);
        host_.runFor(0.4);
        if (!host_.tap(*home.homeMenuButtonView()->zhentiButton())) return fail("真题模考 could not be tapped");
        host_.runFor(0.6);
        auto set = ns::cast<KVNAllTestViewController>(topScreen());
        if (!set || !settle([&] { return !set->isLoading(); })) return fail("the past paper did not load");
        if (!stemShown(*set)) return fail("the stem of the past paper's page 1 was not shown");
        if (!step("07-past-paper", "TEF 真题模考, page 1")) return 1;
        const int answered = answerEveryPage(*set);
        auto sheet = ns::cast<KVNAllTestAnswerSheetViewController>(topScreen());
        if (!sheet) return fail("the past paper's 答题卡 did not open after the last answer");
        if (!step("08-past-paper-sheet", "答题卡 by section after " + std::to_string(answered) + " answers")) return 1;
        if (!host_.tap(*sheet->submitButton())) return fail("the past paper could not be handed in");
        if (!settle([this] { return static_cast<bool>(ns::cast<KVNExamAllTestResultViewController>(topScreen())); })) {
            return fail("the past paper's 练习报告 did not open");
        }
        host_.runFor(0.6);
        if (!step("09-past-paper-report", "练习报告 with the score")) return 1;
        return 0;
    }

    // The first option of each page until the screen gives way; answers how many were given.
    int answerEveryPage(KVNExamViewController& exam) {
        int answered = 0;
        while (topScreen().get() == &exam && answered < 500) {
            auto page = exam.pageView(static_cast<std::int64_t>(exam.currentIndex()));
            if (!page) break;
            page->tableView()->layoutIfNeeded();
            auto option = page->tableView()->cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(0, 0));
            if (!option || !host_.tap(*option)) break;
            host_.runFor(0.6);
            ++answered;
        }
        return answered;
    }

    ns::Ref<ui::Window> window() const { return ui::Application::sharedApplication()->keyWindow(); }

    ns::Ref<ui::ViewController> topScreen() const {
        auto window = this->window();
        ns::Ref<ui::ViewController> screen = window ? window->rootViewController() : nullptr;
        while (screen) {
            if (auto presented = screen->presentedViewController()) {
                screen = presented;
            } else if (auto drawer = ns::cast<ui::DrawerController>(screen)) {
                screen = drawer->centerViewController();
            } else if (auto navigation = ns::cast<ui::NavigationController>(screen)) {
                if (!navigation->topViewController()) break;
                screen = navigation->topViewController();
            } else {
                break;
            }
        }
        return screen;
    }

    ns::Ref<KVNMainTableViewController> homeScreen() const {
        auto window = this->window();
        auto drawer = window ? ns::cast<ui::DrawerController>(window->rootViewController()) : nullptr;
        auto navigation = drawer ? ns::cast<ui::NavigationController>(drawer->centerViewController()) : nullptr;
        if (!navigation || navigation->viewControllers().empty()) return {};
        return ns::cast<KVNMainTableViewController>(navigation->viewControllers().front());
    }

    static ns::Ref<KVNHomeTableViewCell> cellAt(KVNMainTableViewController& home, std::vector<std::size_t> indexes) {
        const auto& table = home.tableView();
        table->layoutIfNeeded();
        auto flat = table->tableIndexPathFor(ns::IndexPath::indexPathWithIndexes(std::move(indexes)));
        if (!flat) return {};
        table->scrollToRowAtIndexPath(flat, ui::TableViewScrollPosition::Middle, false);
        table->layoutIfNeeded();
        return ns::cast<KVNHomeTableViewCell>(table->cellForRowAtIndexPath(flat));
    }

    bool typeInto(ui::TextField& field, const std::string& text) {
        if (!host_.tap(field)) return false;
        host_.runFor(0.1);
        return host_.type(text);
    }

    // Runs the manual clock in small steps while replies arrive in real time. The limit is one only
    // a fault reaches: a busy machine took more than ten seconds over a page's stem.
    bool settle(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            host_.runFor(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        host_.runFor(0.5);
        return true;
    }

    // With the web engine: waits until the current page's stem is shown whole, then lets the
    // engine's picture of it arrive. Without it there is nothing to wait for.
    bool stemShown(KVNExamViewController& exam) {
        if (!webEngine_) return true;
        auto page = exam.pageView(static_cast<std::int64_t>(exam.currentIndex()));
        if (!page) return false;
        const auto& stem = page->headerView()->webView();
        if (!settle([&] {
                return stem->request() && !stem->isLoading() &&
                       stem->stringByEvaluatingJavaScriptFromString(kStemShownScript) == "true";
            })) {
            return false;
        }
        // The engine takes a picture of the page when asked (a script asks). The player's
        // controls catch up with the recording a moment after it is known: wait, then ask for
        // the picture again and let it arrive.
        runRealTime(std::chrono::milliseconds(400));
        stem->stringByEvaluatingJavaScriptFromString("document.readyState");
        runRealTime(std::chrono::milliseconds(500));
        return true;
    }

    // The manual clock's loop turns while real time passes, for the engine's own work.
    void runRealTime(std::chrono::milliseconds length) {
        const auto until = std::chrono::steady_clock::now() + length;
        while (std::chrono::steady_clock::now() < until) {
            host_.runFor(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    bool step(const std::string& name, const std::string& summary) {
        const std::string path = (std::filesystem::path(options_.output) / (name + ".png")).string();
        if (!host_.writeScreenPNG(path, options_.profile.scale)) {
            fail("could not write " + path);
            return false;
        }
        std::printf("%-16s %s (%s)\n", name.c_str(), summary.c_str(), path.c_str());
        std::fflush(stdout);
        return true;
    }

    static int fail(const std::string& why) {
        std::fprintf(stderr, "journey stopped: %s\n", why.c_str());
        return 1;
    }

    const RunOptions& options_;
    host::Host host_;
    bool webEngine_ = false;
};

int runJourney(const RunOptions& options) {
    return Journey(options).run();
}

const bool registeredJourney = registerRunMode("journey", runJourney);

}  // namespace
