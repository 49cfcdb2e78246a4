#include "platform/ui/ViewRendering.h"

#include "platform/cg/GraphicsContext.h"

namespace ui {

namespace {
void renderContent(View& view, cg::Context& context) {
    const auto& b = view.bounds();
    if (view.clipsToBounds()) context.clipToRect(b);
    if (const auto& background = view.backgroundColor(); background && background->alpha() > 0) {
        context.setFillColor(background->cgColor());
        context.fillRect(b);
    }
    cg::pushContext(ns::retained(&context));
    context.saveGState();
    view.displayContent();
    context.restoreGState();
    cg::popContext();
    auto children = view.subviews();
    for (auto& child : children) renderView(*child, context);
}
}  // namespace

void renderView(View& view, cg::Context& context) {
    if (view.isHidden() || view.alpha() <= 0) return;
    const auto& b = view.bounds();
    context.saveGState();
    context.translateCTM(view.center().x, view.center().y);
    if (!cg::isIdentity(view.transform())) context.concatCTM(view.transform());
    context.translateCTM(-b.size.width / 2 - b.origin.x, -b.size.height / 2 - b.origin.y);
    context.setAlpha(context.alpha() * view.alpha());
    renderContent(view, context);
    context.restoreGState();
}

void renderViewTree(View& root, cg::Context& context) {
    root.layoutIfNeeded();
    const auto& b = root.bounds();
    context.saveGState();
    context.translateCTM(-b.origin.x, -b.origin.y);
    renderContent(root, context);
    context.restoreGState();
}

}  // namespace ui
