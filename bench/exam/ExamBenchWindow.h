#pragma once

// What the exam benchmarks start from: a fresh home, the bundle resources of the source tree, the
// application's chrome on the 4.7-inch phone, and the exam service at a closed loopback port, so
// that its requests are refused at once and only the screens' own work is measured.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/cg/Context.h"
#include "platform/host/Host.h"
#include "platform/ns/Array.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewRendering.h"
#include "platform/ui/Window.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "ui/ApplicationChrome.h"
#include "tests/support/TreePaths.h"

// A question of four options with the id, or a group of three such sub-questions, without a
// stem page, so that only the screens' own work is measured.
inline ns::Ref<ns::MutableDictionary> benchQuestion(const std::string& id, bool group) {
    const auto content = [](const std::string& title) {
        return ns::Dictionary::of(
            {{"title", ns::str(title)},
             {"option",
              ns::Array::of({ns::str("Une femme lit dans un parc."), ns::str("Un homme court sur la plage."),
                             ns::str("Des enfants jouent au football."), ns::str("Un chat dort sur un canapé.")})},
             {"answer_index", ns::Number::withInt(3)}});
    };
    auto question = ns::MutableDictionary::of({{"id", ns::str(id)}, {"content_data", content("Question " + id)}});
    if (group) {
        question->setObject(
            ns::Array::of({ns::Dictionary::of({{"id", ns::str(id + "1")}, {"content_data", content("a")}}),
                           ns::Dictionary::of({{"id", ns::str(id + "2")}, {"content_data", content("b")}}),
                           ns::Dictionary::of({{"id", ns::str(id + "3")}, {"content_data", content("c")}})}),
            "sub_questions");
    }
    return question;
}

struct ExamBenchWindow {
    explicit ExamBenchWindow(host::ClockMode clock = host::ClockMode::Manual) : host(clock) {
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        setenv("LZ_SERVICE_ROOT_KVNService", "http://127.0.0.1:9/api/", 1);
        ns::DeviceProfile::setCurrent(ns::DeviceProfile{});
        installApplicationChrome();
        window = ns::make<ui::Window>(cg::Rect{{0, 0}, host.application()->screenSize()});
        context = cg::Context::createImageContext(window->bounds().size, true, 2);
    }
    ~ExamBenchWindow() { unsetenv("LZ_SERVICE_ROOT_KVNService"); }

    // Puts `root` on screen and lets it load.
    void show(const ns::Ref<ui::ViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        host.runOnce();
    }

    // One frame at scale 2, as the screen would draw it.
    void renderFrame() {
        window->layoutIfNeeded();
        ui::renderViewTree(*window, *context);
        benchmark::DoNotOptimize(context->data());
    }

    TemporaryHome home_folder;
    host::Host host;
    ns::Ref<ui::Window> window;
    ns::Ref<cg::Context> context;
};
