#include "platform/ui/Toolbar.h"

#include "platform/cg/GraphicsContext.h"
#include "platform/ui/BarItemView.h"

namespace ui {

namespace {
Toolbar::DrawHook& drawHook() {
    static Toolbar::DrawHook hook;
    return hook;
}
constexpr double kMargin = 12;
constexpr double kSpacing = 8;

bool isSpace(const BarButtonItem& item, BarButtonSystemItem kind) { return item.systemItem() && *item.systemItem() == kind; }
}  // namespace

void Toolbar::setDrawHook(DrawHook hook) { drawHook() = std::move(hook); }

Toolbar::Toolbar() : Toolbar(cg::rectZero) {}
Toolbar::Toolbar(const cg::Rect& frame) : View(frame) {}

void Toolbar::setItems(std::vector<ns::Ref<BarButtonItem>> items, bool) {
    items_ = std::move(items);
    itemViewsDirty_ = true;
    setNeedsLayout();
}

void Toolbar::setBackgroundImage(const ns::Ref<Image>& image, BarPosition position, BarMetrics metrics) {
    backgrounds_[{static_cast<int>(position), static_cast<int>(metrics)}] = image;
    setNeedsDisplay();
}

ns::Ref<Image> Toolbar::backgroundImageForToolbarPosition(BarPosition position, BarMetrics metrics) const {
    if (auto it = backgrounds_.find({static_cast<int>(position), static_cast<int>(metrics)}); it != backgrounds_.end()) {
        return it->second;
    }
    return {};
}

void Toolbar::layoutSubviews() {
    if (itemViewsDirty_) {
        itemViewsDirty_ = false;
        for (auto& view : itemViews_) {
            if (view->superview().get() == this) view->removeFromSuperview();
        }
        itemViews_.clear();
        for (auto& item : items_) {
            if (isSpace(*item, BarButtonSystemItem::FlexibleSpace) || isSpace(*item, BarButtonSystemItem::FixedSpace)) continue;
            auto view = viewForBarItem(item);
            itemViews_.push_back(view);
            addSubview(view);
        }
    }
    const auto& b = bounds();
    double fixed = 0;
    int flexible = 0;
    std::size_t viewIndex = 0;
    for (auto& item : items_) {
        if (isSpace(*item, BarButtonSystemItem::FlexibleSpace)) {
            ++flexible;
        } else if (isSpace(*item, BarButtonSystemItem::FixedSpace)) {
            fixed += item->width();
        } else {
            fixed += itemViews_[viewIndex++]->frame().size.width + kSpacing;
        }
    }
    double spare = std::max(0.0, b.size.width - 2 * kMargin - fixed);
    double flex = flexible > 0 ? spare / flexible : 0;
    double x = kMargin;
    viewIndex = 0;
    for (auto& item : items_) {
        if (isSpace(*item, BarButtonSystemItem::FlexibleSpace)) {
            x += flex;
        } else if (isSpace(*item, BarButtonSystemItem::FixedSpace)) {
            x += item->width();
        } else {
            auto& view = itemViews_[viewIndex++];
            auto f = view->frame();
            view->setFrame({{x, (b.size.height - f.size.height) / 2}, f.size});
            x += f.size.width + kSpacing;
        }
    }
}

void Toolbar::drawRect(const cg::Rect& rect) {
    if (auto& hook = drawHook()) {
        auto copy = hook;
        copy(*this, rect);
        return;
    }
    if (auto image = backgroundImageForToolbarPosition(BarPosition::Any, BarMetrics::Default)) {
        image->drawInRect(bounds());
        return;
    }
    auto context = cg::currentContext();
    if (!context) return;
    context->setFillColor(barTintColor_ ? barTintColor_->cgColor() : cg::Color::white(0.97, translucent_ ? 0.9 : 1));
    context->fillRect(bounds());
    context->setFillColor(cg::Color::white(0.7, 1));
    context->fillRect({{0, 0}, {bounds().size.width, 0.5}});
}

cg::Size Toolbar::sizeThatFits(const cg::Size& size) const { return {size.width, kHeight}; }

}  // namespace ui
