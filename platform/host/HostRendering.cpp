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
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    return std::fwrite(bytes->data(), 1, bytes->size(), file.get()) == bytes->size();
}

bool Host::writePNG(ui::Window& root, const std::string& path, double scale) {
    auto context = cg::Context::createImageContext(root.bounds().size, true, scale);
    if (!context) return false;
    drawWindow(root, *context);
    return writeImagePNG(context->makeImage(), path);
}

bool Host::writeScreenPNG(const std::string& path, double scale) {
    cg::Size screen = application()->screenSize();
    auto context = cg::Context::createImageContext(screen, true, scale);
    if (!context) return false;
    context->setFillColor(cg::Color::white());
    context->fillRect({{0, 0}, screen});
    for (const auto& window : application()->windows()) {
        if (window->isHidden()) continue;
        window->layoutIfNeeded();
        context->saveGState();
        context->translateCTM(window->frame().origin.x, window->frame().origin.y);
        ui::renderViewTree(*window, *context);
        context->restoreGState();
    }
    return writeImagePNG(context->makeImage(), path);
}

}  // namespace host
