#pragma once

// The scan screen's tests: the sample service as the courier service with the sample account
// signed in, the camera stand-in seeing a chosen scene, and the screen presented in a navigation
// controller of its own over an opener, on the headless host of a chosen screen size.

#include <memory>
#include <string>

#include "platform/av/SystemSound.h"
#include "scan/QRCodeReaderViewController.h"
#include "tests/courier/CourierFixture.h"
#include "tests/scan/CameraScenes.h"

class ScanScreenFixture : public CourierFixture {
protected:
    void TearDown() override {
        if (screen_ && screen_->qrCodeView()) {
            screen_->qrCodeView()->stopCapturing();
            settle();
        }
        screen_.reset();
        scanscene::noCamera();
        CourierFixture::TearDown();
    }

    // The host of that screen size, with the opener's navigation stack in a key window; a host
    // already there goes first.
    void startHostOn(double width, double height) {
        if (host_) {
            ui::DialogWindow::closeAll();
            navigation_.reset();
            window_.reset();
            delegate_.reset();
            host_.reset();
        }
        startHost();
        ns::DeviceProfile profile = ns::DeviceProfile::current();
        profile.screenWidth = width;
        profile.screenHeight = height;
        ns::DeviceProfile::setCurrent(profile);
        host_->application()->setScreenSize({width, height});
        window_->setFrame({{0, 0}, {width, height}});
        host_->runOnce();
    }

    // The screen presented as the courier screens present it.
    ns::Ref<QRCodeReaderViewController> present(bool qr, std::optional<std::string> orderID = std::nullopt) {
        screen_ = ns::make<QRCodeReaderViewController>();
        screen_->setIsQRcode(qr);
        screen_->setOrderID(std::move(orderID));
        navigation_->presentViewController(ns::make<ui::NavigationController>(screen_), false);
        host_->runOnce();
        return screen_;
    }

    bool presented() const { return static_cast<bool>(navigation_->presentedViewController()); }

    // What the camera's queues have been handed is done and told on the main queue.
    void settle() {
        auto view = screen_ ? screen_->qrCodeView() : nullptr;
        if (!view) return;
        if (auto session = view->captureSession()) {
            for (const auto& output : session->outputs()) {
                if (auto metadata = ns::cast<av::MetadataOutput>(output)) {
                    dispatch::sync(metadata->recognitionQueue(), [] {});
                }
            }
        }
        dispatch::sync(view->captureQueue(), [] {});
        host_->runOnce();
    }

    // The camera gives that many frames, each handled before the next.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            host_->runFor(scanscene::kFrameSeconds);
            settle();
        }
    }

    static std::size_t scanSounds() {
        std::size_t count = 0;
        for (const auto& sound : av::playedSystemSounds()) {
            if (sound.path.find("vornesk_scan") != std::string::npos) ++count;
        }
        return count;
    }

    ns::Ref<QRCodeReaderViewController> screen_;
};
