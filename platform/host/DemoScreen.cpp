/*
 * Builds the demonstration screen: a window whose navigation controller holds a plain home screen,
 * with a list screen pushed on top. The list's view controller is its own table's data source and
 * delegate. It lays out the table between a 64-point top area and a bottom button bar.
 * buildDemoScreen runs the host for half a second, then copies the table and button out of the
 * controller.
 */
#include "platform/host/DemoScreen.h"

#include <string>

#include "platform/ui/Button.h"

namespace host {

namespace {

// Height of the strip under the table that holds the button; the table's height subtracts it as
// well as the 64 points above.
constexpr double kButtonBarHeight = 64;

// The rows of the demonstration list.
class PracticeList final : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    void loadView() override {
        ui::ViewController::loadView();
        auto view = this->view();
        view->setBackgroundColor(ui::Color::whiteColor());
        const auto& b = view->bounds();
        // For a view 667 points tall, the table starts at y 64 and is 667 − 64 − 64 = 539 points
        // high, ending at 603.
        table = ns::make<ui::TableView>(cg::Rect{{0, 64}, {b.size.width, b.size.height - 64 - kButtonBarHeight}},
                                        ui::TableViewStyle::Plain);
        table->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
        table->setDataSource(ns::retained(this));
        table->setDelegate(ns::retained(this));
        view->addSubview(table);
        button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        // The 44-point button sits 10 points into the bar, at y 613 on a 667-point view, 16 points
        // in from each side.
        button->setFrame({{16, b.size.height - kButtonBarHeight + 10}, {b.size.width - 32, 44}});
        button->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleTopMargin);
        button->setBackgroundColor(ui::Color::colorWithRed(0.16, 0.55, 0.93, 1));
        button->setTitle(std::string("开始练习 Start"), ui::ControlStateNormal);
        button->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
        button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(17));
        view->addSubview(button);
    }

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) override { return 20; }

    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override {
        // Reuses a queued "practice" cell and makes a subtitle cell only when none is waiting.
        auto cell = tableView.dequeueReusableCellWithIdentifier("practice");
        if (!cell) cell = ns::make<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, std::string("practice"));
        auto row = indexPath->row();
        cell->textLabel()->setText("练习 " + std::to_string(row + 1) + " · Exercise");
        // Detail shows row*3 modulo 20: row 7 gives 21 % 20 = 1, so "1 / 20".
        cell->detailTextLabel()->setText(std::to_string(row * 3 % 20) + " / 20");
        // Rows 0, 5, 10 and 15 get a checkmark; the rest get a disclosure indicator.
        cell->setAccessoryType(row % 5 == 0 ? ui::TableViewCellAccessoryType::Checkmark
                                            : ui::TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }

    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) override { return 56; }

    ns::Ref<ui::TableView> table;
    ns::Ref<ui::Button> button;
};

}  // namespace

DemoScreen buildDemoScreen(Host& host) {
    DemoScreen demo;
    demo.window = ns::make<ui::Window>(cg::Rect{{0, 0}, host.application()->screenSize()});
    auto home = ns::make<ui::ViewController>();
    home->setTitle(std::string("首页 Home"));
    demo.navigation = ns::make<ui::NavigationController>(home);
    demo.window->setRootViewController(demo.navigation);
    demo.window->makeKeyAndVisible();
    auto list = ns::make<PracticeList>();
    list->setTitle(std::string("练习 Practice"));
    list->navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withTitle(std::string("Edit"), ui::BarButtonItemStyle::Plain, {}, {}));
    demo.navigation->pushViewController(list, false);
    // Lets the push and the work it made due finish before the table and button are read off the
    // controller.
    host.runFor(0.5);
    demo.table = list->table;
    demo.button = list->button;
    demo.window->layoutIfNeeded();
    return demo;
}

}  // namespace host
