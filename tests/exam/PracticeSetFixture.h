#pragma once

// What the practice-set tests share: the home of a logged-in account on an exam, the practice
// sets opened from its menu, answered page by page through the page views, and handed in from
// the practice-set answer sheet.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "exam/KVNAllTestAnswerSheetViewController.h"
#include "exam/KVNAllTestViewController.h"
#include "exam/KVNExamAllTestResultViewController.h"
#include "exam/KVNHomeMenuButtonView.h"
#include "tests/exam/ExerciseFixture.h"
#include "ui/ViewSizes.h"

class PracticeSetFixture : public ExerciseFixture {
protected:
    static constexpr const char* kSetRoute = "GET /api/q/{exam}/{set}";
    static constexpr const char* kSetSubmitRoute = "POST /api/q/{exam}/{set}";
    using MenuButton = const ns::Ref<ui::Button>& (KVNHomeMenuButtonView::*)() const;

    void SetUp() override {
        ExerciseFixture::SetUp();
        KVNAllTestViewController::registerScreenMaker();
    }

    // The home of the sample account on the exam (0 TCF, 1 TEF, 2 专四).
    void showExamHome(std::int64_t type, double width = 375, double height = 667) {
        logIn(kPhone, kPassword);
        launchOnPhone(width, height);
        waitForStatus();
        if (type != 0) {
            ns::NotificationCenter::defaultCenter()->postNotificationName(
                KVNExerciseTypeDidChangeNotification, nullptr,
                ns::Dictionary::of({{KVNExerciseTypeKey, ns::Number::withInt(type)}}));
            waitForStatus();
        }
        host_->runFor(0.5);
        service_->log().clear();
    }

    // Opens the menu, taps its button and waits for the set.
    ns::Ref<KVNAllTestViewController> openFromMenu(MenuButton button) {
        home_screen_->openMoreAction(nullptr);
        host_->runFor(0.35);
        if (!host_->tap(*(home_screen_->homeMenuButtonView().get()->*button)())) return {};
        return waitForSet();
    }

    ns::Ref<KVNAllTestViewController> waitForSet() {
        host_->runFor(0.6);
        auto set = ns::cast<KVNAllTestViewController>(topScreen());
        if (!set) return {};
        runUntil([&] { return !set->isLoading(); });
        host_->runFor(0.6);
        return set;
    }

    // Answers the pages from the one shown with the options in order (0 leaves a page by way of
    // the bar's answer sheet and an index button); answers the screen on top afterwards.
    ns::Ref<ui::ViewController> answerPages(const ns::Ref<KVNAllTestViewController>& set,
                                            const std::vector<std::int64_t>& options) {
        for (std::int64_t option : options) {
            if (option > 0) {
                if (!answer(*set, option)) return {};
                continue;
            }
            const std::uint64_t next = set->currentIndex() + 1;
            if (!openSheetFromBar(set)) return {};
            auto sheet = ns::cast<KVNAllTestAnswerSheetViewController>(topScreen());
            if (!sheet || !host_->tap(*gridButton(*sheet->gridView(), static_cast<std::int64_t>(next)))) return {};
            host_->runFor(0.6);
        }
        return topScreen();
    }

    ns::Ref<KVNAllTestAnswerSheetViewController> openSheetFromBar(const ns::Ref<KVNExamViewController>& screen) {
        if (!tapBarButton(*screen->sheetButton())) return {};
        host_->runFor(0.6);
        return ns::cast<KVNAllTestAnswerSheetViewController>(topScreen());
    }

    ns::Ref<KVNExamAllTestResultViewController> submit(const ns::Ref<KVNAllTestAnswerSheetViewController>& sheet) {
        if (!sheet || !host_->tap(*sheet->submitButton())) return {};
        runUntil([&] { return !sheet->isSubmitting(); });
        host_->runFor(1.0);
        return ns::cast<KVNExamAllTestResultViewController>(topScreen());
    }

    // Scrolls the report so that the page's button stands clear of the bar of analysis buttons.
    static void showGridButton(KVNExamAllTestResultViewController& report, std::int64_t page) {
        const auto& scroll = report.scrollView();
        scroll->setContentOffset({0, std::max(0.0, top(*gridButton(*scroll, page)) - 100)});
        scroll->layoutIfNeeded();
    }

    static ns::Ref<ui::Button> gridButton(const ui::View& grid, std::int64_t tag) {
        for (const auto& sub : grid.subviews()) {
            auto button = ns::cast<ui::Button>(sub);
            if (button && button->tag() == tag) return button;
        }
        return {};
    }

    static std::vector<ns::Ref<ui::Button>> gridButtons(const ui::View& grid) {
        std::vector<ns::Ref<ui::Button>> buttons;
        for (const auto& sub : grid.subviews()) {
            if (auto button = ns::cast<ui::Button>(sub)) buttons.push_back(button);
        }
        return buttons;
    }

    static bool looks(const ns::Ref<ui::Button>& button, const char* image) {
        return button && showsSkinImage(button->backgroundImageForState(ui::ControlStateNormal), image);
    }
};
