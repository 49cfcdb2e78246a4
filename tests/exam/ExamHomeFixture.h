#pragma once

// What the exam screen tests share beyond a fresh application home: the application's chrome, an
// account logged in on the sample service, and the drawer root built as the application builds it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exam/KVNHomeTableViewCell.h"
#include "exam/KVNLeftPanelViewController.h"
#include "exam/KVNMainTableViewController.h"
#include "exam/KVNScreenOpener.h"
#include "network/LZNetworkClient.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/String.h"
#include "platform/ui/DialogWindow.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/Window.h"
#include "shell/KQAccountManager.h"
#include "tests/app/ApplicationHomeFixture.h"
#include "tools/sample_service/SampleService.h"
#include "ui/ApplicationChrome.h"
#include "ui/ColorSkin.h"
#include "ui/DrawerNavigationController.h"
#include "ui/LZAlertView.h"

class ExamHomeFixture : public ApplicationHomeFixture {
protected:
    void SetUp() override {
        ApplicationHomeFixture::SetUp();
        installApplicationChrome();
    }

    void TearDown() override {
        ui::DialogWindow::closeAll();
        for (const char* name :
             {KVNExamViewControllerClass, KVNAllTestViewControllerClass, KVNQuestionListViewControllerClass,
              KVNAnalyzeViewControllerClass, KQSettingViewControllerClass,
              KVNExamNotifycationListTableViewControllerClass, KQLoginViewControllerClass}) {
            registerScreenMaker(name, {});
        }
        window_.reset();
        drawer_.reset();
        panel_.reset();
        home_screen_.reset();
        ApplicationHomeFixture::TearDown();
    }

    // The root as launch builds it: the drawer panel on the left, the home in a navigation
    // controller in the centre.
    void launchHome(double screenWidth = 375, double screenHeight = 667) {
        ns::DeviceProfile profile;
        profile.screenWidth = screenWidth;
        profile.screenHeight = screenHeight;
        ns::DeviceProfile::setCurrent(profile);
        host_ = std::make_unique<host::Host>();
        window_ = ns::make<ui::Window>(cg::Rect{{0, 0}, host_->application()->screenSize()});
        home_screen_ = ns::make<KVNMainTableViewController>();
        home_screen_->setBasicType(0);
        panel_ = ns::make<KVNLeftPanelViewController>();
        // As launch wraps the home: an opaque bar in the skin's navigation colour.
        auto homeNavigation = ns::make<DrawerNavigationController>(home_screen_);
        homeNavigation->navigationBar()->setTranslucent(false);
        homeNavigation->navigationBar()->setBarTintColor(skinColorForKey("KVNMainNavigationbarBackgroundColor"));
        drawer_ = ns::make<ui::DrawerController>(homeNavigation, panel_);
        drawer_->setMaximumLeftDrawerWidth(KVNLeftPanelViewController::drawerWidth());
        window_->setRootViewController(drawer_);
        window_->makeKeyAndVisible();
        host_->runOnce();
    }

    // Runs the loop until the home's status request has finished.
    void waitForStatus() {
        ASSERT_TRUE(runUntil([&] { return !home_screen_->isLoadingStatus(); }));
        host_->runOnce();
    }

    std::vector<sampleservice::LoggedRequest> statusRequests() const {
        std::vector<sampleservice::LoggedRequest> found;
        for (auto& request : service_->log().entries()) {
            if (request.path.ends_with("/exercise_status")) found.push_back(request);
        }
        return found;
    }

    static std::optional<std::string> header(const sampleservice::LoggedRequest& request, const std::string& name) {
        for (const auto& [key, value] : request.headers) {
            if (key == name) return value;
        }
        return std::nullopt;
    }

    // The visible cell of a catalogue row (two indexes) or sub-row (three), scrolled to.
    ns::Ref<KVNHomeTableViewCell> cellAt(std::vector<std::size_t> indexes) {
        const auto& table = home_screen_->tableView();
        table->layoutIfNeeded();
        auto flat = table->tableIndexPathFor(ns::IndexPath::indexPathWithIndexes(std::move(indexes)));
        if (!flat) return {};
        table->scrollToRowAtIndexPath(flat, ui::TableViewScrollPosition::Middle, false);
        table->layoutIfNeeded();
        return ns::cast<KVNHomeTableViewCell>(table->cellForRowAtIndexPath(flat));
    }

    // Registers a maker that records what it was asked for and makes a plain screen.
    std::shared_ptr<std::vector<KVNScreenInputs>> recordScreens(const char* className) {
        auto made = std::make_shared<std::vector<KVNScreenInputs>>();
        registerScreenMaker(className, [made](const KVNScreenInputs& inputs) {
            made->push_back(inputs);
            auto screen = ns::make<ui::ViewController>();
            screen->setTitle(inputs.className);
            return screen;
        });
        return made;
    }

    ns::Ref<ui::Window> window_;
    ns::Ref<KVNMainTableViewController> home_screen_;
    ns::Ref<KVNLeftPanelViewController> panel_;
    ns::Ref<ui::DrawerController> drawer_;
};
