/*
 * Lays out and draws a navigation bar from its stack of items. Pushing, popping, replacing or
 * changing items only marks the item views dirty; the next layoutSubviews rebuilds the back
 * button, the left and right views and the title from the top two items, then places them. The
 * background is drawn as one rectangle that reaches above the bar by the status bar strip's
 * height. The bar draws it in drawRect, while a separate non-interactive strip view above the bar
 * draws the same picture shifted down, and setNeedsDisplay redraws both. A single process-wide
 * hook can replace that drawing for every bar.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>

#include "platform/cg/GraphicsContext.h"
#include "platform/ui/BarItemView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {
NavigationBar::DrawHook& navigationBarDrawHook() {
    // A function-local static, so the hook exists before its first use and is shared by every bar.
    static NavigationBar::DrawHook hook;
    return hook;
}
constexpr double kNavigationBarMargin = 16;
constexpr double kNavigationBarSpacing = 8;

// The bar's background above the bar: outside the bar's bounds, so it takes no touches.
class StatusBarBackgroundView final : public View {
public:
    explicit StatusBarBackgroundView(NavigationBar* bar) : View(cg::rectZero), bar_(bar) {
        setUserInteractionEnabled(false);
        setBackgroundColor(Color::clearColor());
    }
    void drawRect(const cg::Rect&) override {
        // The strip holds its bar weakly because the bar keeps the strip as a subview and a
        // member; once the bar is gone, the strip draws nothing.
        auto bar = bar_.lock();
        auto context = cg::currentContext();
        if (!bar || !context) return;
        // The strip shows its part of the bar's one drawing.
        context->translateCTM(0, bounds().size.height);
        // Shifting down by the strip's height maps the bar's y of minus that height to the strip's
        // top: a strip 20 high shows the background rows from -20 to 0.
        bar->drawBarBackground();
    }

private:
    ns::Weak<NavigationBar> bar_;
};
}  // namespace

void NavigationBar::setDrawHook(DrawHook hook) {
    navigationBarDrawHook() = std::move(hook);
}

NavigationBar::NavigationBar() : NavigationBar(cg::rectZero) {}

NavigationBar::NavigationBar(const cg::Rect& frame) : BarView(frame) {}

NavigationBar::~NavigationBar() {
    // Each item is told it no longer belongs to a bar, so none keeps pointing at this one.
    for (auto& item : items_) item->setNavigationBar(nullptr);
}

void NavigationBar::setItems(std::vector<ns::Ref<NavigationItem>> items, bool) {
    // Old items are detached before the new ones attach, so an item in both lists ends up
    // attached; the animated flag is ignored.
    for (auto& item : items_) item->setNavigationBar(nullptr);
    items_ = std::move(items);
    for (auto& item : items_) item->setNavigationBar(this);
    itemViewsDirty_ = true;
    setNeedsLayout();
}

void NavigationBar::pushNavigationItem(const ns::Ref<NavigationItem>& item, bool) {
    // A null item is ignored.
    if (!item) return;
    items_.push_back(item);
    item->setNavigationBar(this);
    itemViewsDirty_ = true;
    setNeedsLayout();
}

ns::Ref<NavigationItem> NavigationBar::popNavigationItemAnimated(bool) {
    // Popping an empty stack returns a null item.
    if (items_.empty()) return {};
    auto item = items_.back();
    items_.pop_back();
    item->setNavigationBar(nullptr);
    itemViewsDirty_ = true;
    setNeedsLayout();
    return item;
}

void NavigationBar::setStatusBarBackgroundHeight(double height) {
    // Negative heights count as 0, which removes the strip.
    height = std::max(0.0, height);
    const bool changed = height != statusBarBackgroundHeight_;
    statusBarBackgroundHeight_ = height;
    if (height == 0) {
        if (statusBarBackground_) statusBarBackground_->removeFromSuperview();
        statusBarBackground_.reset();
    } else {
        if (!statusBarBackground_) {
            statusBarBackground_ = ns::make<StatusBarBackgroundView>(this);
            statusBarBackground_->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
            // Index 0 puts the strip behind every item view.
            insertSubviewAtIndex(statusBarBackground_, 0);
        }
        // The frame is reset on every call to follow the bar's current width, even when the height
        // has not changed.
        statusBarBackground_->setFrame({{0, -height}, {bounds().size.width, height}});
    }
    // The one drawing spans both, so the bar's own part changes too.
    if (changed) setNeedsDisplay();
}

cg::Rect NavigationBar::backgroundRect() const {
    // With bounds of 320 by 44 and a strip 20 high, this gives x 0, y -20, 320 by 64.
    return {{0, -statusBarBackgroundHeight_}, {bounds().size.width, bounds().size.height + statusBarBackgroundHeight_}};
}

void NavigationBar::drawBarBackground() {
    const cg::Rect rect = backgroundRect();
    if (auto& hook = navigationBarDrawHook()) {
        // The hook runs from a copy, so it may call setDrawHook while running without destroying
        // the function being executed.
        auto copy = hook;
        copy(*this, rect);
        return;
    }
    // The last argument is half a point above the rectangle's bottom edge: 43.5 in the example
    // above.
    drawBackground(untintedFill(barStyle() == BarStyle::Black ? 0.1 : 0.97), rect, cg::maxY(rect) - 0.5);
}

void NavigationBar::itemDidChange(NavigationItem&) {
    itemViewsDirty_ = true;
    setNeedsLayout();
}

void NavigationBar::clearItemViews() {
    auto remove = [this](const ns::Ref<View>& view) {
        // Only views still inside this bar are removed, since a title view belongs to its item and
        // may have been placed in another view.
        if (view && view->superview().get() == this) view->removeFromSuperview();
    };
    remove(backButton_);
    for (auto& v : leftViews_) remove(v);
    for (auto& v : rightViews_) remove(v);
    remove(titleView_);
    backButton_.reset();
    leftViews_.clear();
    rightViews_.clear();
    titleView_.reset();
}

void NavigationBar::rebuildItemViews() {
    clearItemViews();
    auto top = topItem();
    if (!top) return;
    auto back = backItem();
    // The back button shows only when there is an item below the top one, the top item does not
    // hide it, and the top item has no left items unless leftItemsSupplementBackButton is set.
    bool showBack =
        back && !top->hidesBackButton() && (top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton());
    if (showBack) {
        // The label prefers the lower item's back button title, then that item's own title, and
        // falls back to "Back".
        std::string text = "Back";
        if (back->backBarButtonItem() && back->backBarButtonItem()->title()) {
            text = *back->backBarButtonItem()->title();
        } else if (back->title()) {
            text = *back->title();
        }
        auto button = Button::buttonWithType(ButtonType::System);
        button->setTitle("\u2039 " + text, ControlStateNormal);
        button->setTitleColor(tintColor(), ControlStateNormal);
        // The accessibility label is the bare text, without the leading glyph.
        button->setAccessibilityLabel(text);
        ns::Weak<NavigationBar> weak(this);
        button->addTarget(
            {}, "back",
            [weak](const ns::Id&, Event*) {
                auto self = weak.lock();
                if (self && self->backAction_) {
                    // The action is copied before it runs, so it may replace backAction_ in the
                    // meantime.
                    auto action = self->backAction_;
                    action();
                }
            },
            ControlEventTouchUpInside);
        button->sizeToFit();
        backButton_ = button;
        addSubview(button);
    }
    for (auto& item : top->leftBarButtonItems()) {
        auto view = viewForBarItem(item);
        leftViews_.push_back(view);
        addSubview(view);
    }
    for (auto& item : top->rightBarButtonItems()) {
        auto view = viewForBarItem(item);
        rightViews_.push_back(view);
        addSubview(view);
    }
    if (top->titleView()) {
        titleView_ = top->titleView();
    } else if (top->title()) {
        auto label = ns::make<Label>();
        label->setText(top->title());
        label->setFont(Font::boldSystemFontOfSize(17));
        label->setTextAlignment(TextAlignment::Center);
        label->setTextColor(barStyle() == BarStyle::Black ? Color::whiteColor() : Color::blackColor());
        label->sizeToFit();
        titleView_ = label;
    }
    // A title view from the item is used as it is; a title alone gets a bold centred label
    // coloured for the bar style.
    if (titleView_) addSubview(titleView_);
}

void NavigationBar::layoutSubviews() {
    if (itemViewsDirty_) {
        // The flag is cleared before rebuilding, so one rebuild covers every change since the last
        // layout.
        itemViewsDirty_ = false;
        rebuildItemViews();
    }
    const auto& b = bounds();
    double mid = b.size.height / 2;
    double left = kNavigationBarMargin;
    if (backButton_) {
        auto f = backButton_->frame();
        backButton_->setFrame({{kNavigationBarSpacing, mid - f.size.height / 2}, f.size});
        // Left items start after the back button with 8 points on either side, or at the 16-point
        // margin when there is no back button.
        left = kNavigationBarSpacing + f.size.width + kNavigationBarSpacing;
    }
    for (auto& view : leftViews_) {
        auto f = view->frame();
        view->setFrame({{left, mid - f.size.height / 2}, f.size});
        left += f.size.width + kNavigationBarSpacing;
    }
    double right = b.size.width - kNavigationBarMargin;
    // Right items are placed from the right edge inward, so the first one listed sits rightmost.
    for (auto& view : rightViews_) {
        auto f = view->frame();
        right -= f.size.width;
        view->setFrame({{right, mid - f.size.height / 2}, f.size});
        right -= kNavigationBarSpacing;
    }
    if (titleView_) {
        auto f = titleView_->frame();
        // The title is centred on the whole bar, narrowed to the gap between the side items and
        // pushed into that gap: in a 320 bar with left at 100, right at 260 and a title 150 wide,
        // centring gives x 85, which is clamped to 100.
        double width = std::min(f.size.width, std::max(0.0, right - left));
        double x = (b.size.width - width) / 2;
        x = std::clamp(x, left, std::max(left, right - width));
        titleView_->setFrame({{x, mid - f.size.height / 2}, {width, f.size.height}});
    }
}

void NavigationBar::setNeedsDisplay() {
    BarView::setNeedsDisplay();
    if (statusBarBackground_) statusBarBackground_->setNeedsDisplay();
}

void NavigationBar::drawRect(const cg::Rect&) {
    // The whole background rectangle is drawn, including the part above the bounds that the strip
    // shows.
    drawBarBackground();
}

}  // namespace ui
