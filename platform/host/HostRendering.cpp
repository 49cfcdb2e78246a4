/*
 * Renders windows and the whole screen into image contexts and saves them as PNG files. drawWindow
 * paints white under a window's view tree. drawScreen paints white, then walks the application's
 * windows in order. It puts the status bar in before the first window at or above the status-bar
 * level, so higher windows cover it. The write helpers make a context of the right size and scale,
 * draw into it and encode the result.
 */
#include <cstdio>
#include <memory>

#include "platform/cg/Codecs.h"
#include "platform/cg/Context.h"
#include "platform/host/Host.h"
#include "platform/ui/ViewRendering.h"

namespace host {

void drawWindow(ui::Window& root, cg::Context& context) {
    context.setFillColor(cg::Color::white());
    context.fillRect({{0, 0}, root.bounds().size});
    ui::renderViewTree(root, context);
}

bool writeImagePNG(const ns::Ref<cg::Image>& image, const std::string& path) {
    auto bytes = image ? cg::codec::encodePng(*image) : std::nullopt;
    if (!bytes) return false;
    // fclose runs on the FILE on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    // Succeeds only when every encoded byte was written.
    return std::fwrite(bytes->data(), 1, bytes->size(), file.get()) == bytes->size();
}

bool Host::writePNG(ui::Window& root, const std::string& path, double scale) {
    auto context = cg::Context::createImageContext(root.bounds().size, true, scale);
    if (!context) return false;
    drawWindow(root, *context);
    return writeImagePNG(context->makeImage(), path);
}

void Host::drawScreen(cg::Context& context) {
    auto app = application();
    const cg::Size screen = app->screenSize();
    context.setFillColor(cg::Color::white());
    context.fillRect({{0, 0}, screen});
    // The bar view is made on the first call and kept across calls.
    if (!statusBar_) statusBar_ = ns::make<ui::StatusBarView>(cg::makeRect(0, 0, screen.width, 20));
    const cg::Rect bar = app->statusBarFrame();
    // Always 20 points tall across the screen; hidden when the application reports an empty status
    // bar frame.
    statusBar_->setFrame(cg::makeRect(0, 0, screen.width, 20));
    statusBar_->setHidden(cg::isEmpty(bar));
    statusBar_->update(app->statusBarStyle(), ns::Clock::current().wallSeconds());
    bool barDrawn = false;
    for (const auto& window : app->windows()) {
        if (!barDrawn && window->windowLevel() >= ui::WindowLevelStatusBar) {
            ui::renderScreenView(*statusBar_, context);
            barDrawn = true;
        }
        if (!window->isHidden()) ui::renderScreenView(*window, context);
    }
    // When no window reaches the status-bar level, the bar is drawn above all of them.
    if (!barDrawn) ui::renderScreenView(*statusBar_, context);
}

bool Host::writeScreenPNG(const std::string& path, double scale) {
    auto context = cg::Context::createImageContext(application()->screenSize(), true, scale);
    if (!context) return false;
    drawScreen(*context);
    return writeImagePNG(context->makeImage(), path);
}

}  // namespace host
