/*
 * Builds the action sheet as a three-section table that acts as its own data source and delegate.
 * Section 0 holds the title row, section 1 the icon grid and section 2 the text rows. The row
 * counts and heights that the table asks for are the same ones actionSheetContentHeight sums, so
 * sizeThatFits can size the sheet before it is shown. showInViewController wraps the sheet in a
 * popup view inside a dimming cover button on the host's top screen, then animates both in. Every
 * close passes through handleCloseAction and dismissWithAnimation, whose final step removes the
 * views and then runs the completion handler before the un-dim handler. Under VoiceOver the same
 * items are rebuilt as an LZActionSheet instead.
 */
#include "ui/LZCustomActionSheet.h"

#include <algorithm>

#include "foundation/Localization.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/LZActionSheet.h"
#include "ui/LZCustomActionSheetIconTableViewCell.h"
#include "ui/LZCustomActionSheetTextTableViewCell.h"
#include "ui/LZCustomActionSheetTitleTableViewCell.h"

NS_REGISTER_CLASS(LZCustomActionSheet);

namespace {

// An empty string counts as absent, so a title of "" adds no title row and no accessibility text.
bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// The last screen that the key window's root (or the given screen) presents.
ns::Ref<ui::ViewController> topPresented(ns::Ref<ui::ViewController> controller) {
    while (controller && controller->presentedViewController()) controller = controller->presentedViewController();
    return controller;
}

// Null when there is no key window, which callers treat as having nowhere to show.
ns::Ref<ui::ViewController> keyRootController() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    return window ? window->rootViewController() : nullptr;
}

// Finds the sheet through its kSheetTag tag and returns null when the view is null or the tagged
// view is not a sheet.
ns::Ref<LZCustomActionSheet> shownSheetIn(const ns::Ref<ui::View>& view) {
    return view ? ns::cast<LZCustomActionSheet>(view->viewWithTag(LZCustomActionSheet::kSheetTag)) : nullptr;
}

// Item titles are compared with this localized string to spot the cancel row, so the match follows
// the current language.
std::string cancelTitle() {
    return localizedStringNoComment("取消");
}

}  // namespace

// The 320×276 frame is only a starting size; showInViewController resizes it to the host width and
// the content height. The tag is what lets shownSheetIn and isShowing find the sheet later.
LZCustomActionSheet::LZCustomActionSheet() : ui::TableView(cg::Rect{{0, 0}, {320, 276}}, ui::TableViewStyle::Plain) {
    setTag(kSheetTag);
    setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    setDataSource(static_cast<ns::Object*>(this), static_cast<ui::TableViewDataSource*>(this));
    setTableDelegate(static_cast<ns::Object*>(this), static_cast<ui::TableViewDelegate*>(this));

    auto background = ns::make<ui::View>(bounds());
    background->setBackgroundColor(ui::Color::clearColor());
    // Starts kTopLineHeight down, so the skin background colour sits below the top header line and
    // leaves that strip clear.
    internalMask_ = ns::make<ui::View>(cg::Rect{{0, kTopLineHeight}, {320, bounds().size.height - kTopLineHeight}});
    internalMask_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    internalMask_->setBackgroundColor(skinColorForKey("MainActionSheetBackgroundColor"));
    background->addSubview(internalMask_);
    setBackgroundView(background);
}

// Delegates to the default constructor so the table and background are set up before the strings
// are stored.
LZCustomActionSheet::LZCustomActionSheet(std::optional<std::string> title, std::optional<std::string> subTitle)
    : LZCustomActionSheet() {
    sheetSubTitle_ = std::move(subTitle);
    sheetTitle_ = std::move(title);
}

// Every type other than icon, including the cancel type, goes to the text list.
void LZCustomActionSheet::addActionSheetItem(const ns::Ref<LZCustomActionSheetItem>& item) {
    if (!item) return;
    (item->itemType() == LZCustomActionSheetItemTypeIcon ? iconItems_ : textItems_).push_back(item);
}

// std::remove drops every entry equal to item, so an item added twice is removed entirely.
void LZCustomActionSheet::removeActionSheetItem(const ns::Ref<LZCustomActionSheetItem>& item) {
    if (!item) return;
    auto& list = item->itemType() == LZCustomActionSheetItemTypeIcon ? iconItems_ : textItems_;
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

void LZCustomActionSheet::addButtonWithTitle(const std::string& title, Handler selected) {
    addActionSheetItem(
        LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeText, title, std::move(selected)));
}

// Adds an ordinary text item. It is treated as the cancel row only when isCancelButtomItemInItems
// sees it last and titled with cancelTitle.
void LZCustomActionSheet::addCancelButtonWithTitle(const std::string& title, Handler selected) {
    addButtonWithTitle(title, std::move(selected));
}

bool LZCustomActionSheet::hasTitleRow() const {
    return hasText(sheetTitle_) || hasText(sheetSubTitle_);
}

std::int64_t LZCustomActionSheet::rowCount(std::int64_t section) const {
    switch (section) {
        case 0: return hasTitleRow() ? 1 : 0;
        // One row per four icons, rounded up. For example, 5 icons give (5+3)/4 = 2 rows and 0
        // icons give 0 rows.
        case 1: return static_cast<std::int64_t>((iconItems_.size() + 3) / 4);
        case 2: return static_cast<std::int64_t>(textItems_.size());
        default: return 0;
    }
}

double LZCustomActionSheet::rowHeight(std::int64_t section) const {
    switch (section) {
        case 0:
            // The title cell's own height plus 40 when there is no icon grid below it, or 15 when
            // there is one.
            return LZCustomActionSheetTitleTableViewCell::customActionSheetTitleTableViewHeight(sheetTitle_,
                                                                                                sheetSubTitle_) +
                   (iconItems_.empty() ? 40 : 15);
        case 1: return kIconRowHeight;
        default: return kTextRowHeight;
    }
}

// Sums the header line and every row, matching the table's answers. For example, no title, 5 icons
// and 2 text rows give 6 + 2·78 + 2·44 = 250.
double LZCustomActionSheet::actionSheetContentHeight() {
    double height = kTopLineHeight;
    for (std::int64_t section = 0; section < 3; ++section)
        height += static_cast<double>(rowCount(section)) * rowHeight(section);
    return height;
}

// On a 320×568 window this gives 518 in portrait and 270 in landscape. With no key window it
// returns 0, which then clamps the sheet's height to 0.
double LZCustomActionSheet::LZCustomActionSheetMaxAllowedHeight() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return 0;
    cg::Size size = window->frame().size;
    auto orientation = currentAppOrientation();
    bool portrait = orientation == ui::InterfaceOrientation::Portrait ||
                    orientation == ui::InterfaceOrientation::PortraitUpsideDown;
    return (portrait ? std::max(size.width, size.height) : std::min(size.width, size.height)) - 50;
}

ui::InterfaceOrientation LZCustomActionSheet::currentAppOrientation() {
    auto top = topPresented(keyRootController());
    if (!top) return ui::InterfaceOrientation::Portrait;
    // While a sheet is shown, the orientation it recorded wins, so the value stays the same during
    // rotation.
    if (auto sheet = shownSheetIn(top->view())) return sheet->currentSheetOrientation();
    return top->interfaceOrientation();
}

bool LZCustomActionSheet::isShowing() {
    auto top = topPresented(keyRootController());
    return top && shownSheetIn(top->view()) != nullptr;
}

// Needs non-const calls, hence the const_cast. Width stays at the current bounds and only the
// height is computed.
cg::Size LZCustomActionSheet::sizeThatFits(const cg::Size&) const {
    auto* self = const_cast<LZCustomActionSheet*>(this);
    double content = self->actionSheetContentHeight();
    double maximum = LZCustomActionSheetMaxAllowedHeight();
    // Only a sheet taller than the screen allows scrolls.
    self->setBounces(content > maximum);
    return {bounds().size.width, std::min(content, maximum)};
}

// Out-of-range indexes answer false. An item already of cancel type counts at any position, but
// only the last item can be promoted by its title, and that promotion changes the item itself.
bool LZCustomActionSheet::isCancelButtomItemInItems(const std::vector<ns::Ref<LZCustomActionSheetItem>>& items,
                                                    std::size_t index) {
    if (index >= items.size()) return false;
    const auto& item = items[index];
    if (item->itemType() == LZCustomActionSheetItemTypeCancel) return true;
    if (index + 1 == items.size() && item->itemTitle() == cancelTitle()) {
        item->setItemType(LZCustomActionSheetItemTypeCancel);
        return true;
    }
    return false;
}

std::int64_t LZCustomActionSheet::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t section) {
    return rowCount(section);
}

double LZCustomActionSheet::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef& indexPath) {
    return rowHeight(indexPath->section());
}

double LZCustomActionSheet::tableViewHeightForHeaderInSection(ui::TableView&, std::int64_t section) {
    return section == 0 ? kTopLineHeight : 0;
}

ns::Ref<ui::View> LZCustomActionSheet::tableViewViewForHeaderInSection(ui::TableView&, std::int64_t section) {
    if (section != 0) return nullptr;
    auto line = skinImageNamed("list_line.png", false);
    auto view = ns::make<ui::ImageView>(line ? stretchableImageByCenter(*line) : nullptr);
    view->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    return view;
}

ns::Ref<ui::TableViewCell> LZCustomActionSheet::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPathRef& indexPath) {
    ns::Ref<ui::TableViewCell> cell;
    const auto row = static_cast<std::size_t>(indexPath->row());
    if (indexPath->section() == 0) {
        // Title cells are created fresh rather than dequeued. Layout style 1 is used when no icon
        // grid follows and 0 otherwise.
        auto title = ns::make<LZCustomActionSheetTitleTableViewCell>(ui::TableViewCellStyle::Subtitle, "TitleCell");
        title->setLayoutStyle(iconItems_.empty() ? 1 : 0);
        title->updateWithActionSheetTitle(sheetTitle_, sheetSubTitle_);
        cell = title;
    } else if (indexPath->section() == 1) {
        const std::string identifier = LZCustomActionSheetIconTableViewCell::staticClass().name();
        auto icons =
            ns::cast<LZCustomActionSheetIconTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
        if (!icons) icons = ns::make<LZCustomActionSheetIconTableViewCell>(ui::TableViewCellStyle::Default, identifier);
        // Slices this row's icons. For example, with 6 icons row 1 takes items 4 and 5, because
        // the end is clamped to the list size.
        std::size_t first = row * 4;
        std::vector<ns::Ref<LZCustomActionSheetItem>> items(
            iconItems_.begin() + static_cast<std::ptrdiff_t>(first),
            iconItems_.begin() + static_cast<std::ptrdiff_t>(std::min(first + 4, iconItems_.size())));
        // The cell is given a retained reference to this sheet together with its slice of items.
        icons->updateWithActionSheetItems(items, ns::retained(this));
        cell = icons;
    } else {
        const std::string identifier = LZCustomActionSheetTextTableViewCell::staticClass().name();
        auto text =
            ns::cast<LZCustomActionSheetTextTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
        if (!text) text = ns::make<LZCustomActionSheetTextTableViewCell>(ui::TableViewCellStyle::Default, identifier);
        text->updateWithActionSheetItem(textItems_[row]);
        // The first text row gets a top separator only when a title or icon grid sits above it.
        if (row == 0 && (hasTitleRow() || !iconItems_.empty())) text->topSeperator()->setHidden(false);
        // Separators are drawn between text rows except directly above the cancel row, which
        // instead shows its own special top separator.
        if (row + 1 < textItems_.size() && !isCancelButtomItemInItems(textItems_, row + 1)) {
            text->bottomSeperator()->setHidden(false);
        }
        if (isCancelButtomItemInItems(textItems_, row)) text->specialTopSeperator()->setHidden(false);
        cell = text;
    }
    // Clear, so the skin colour of internalMask_ shows through every cell.
    cell->setBackgroundColor(ui::Color::clearColor());
    return cell;
}

void LZCustomActionSheet::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPathRef& indexPath) {
    // Only text rows act here; selecting a title or icon-grid row just deselects it.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath->section() != 2) return;
    // Store the chosen item's block first, then close with a null sender. That drops the un-dim
    // handler, so only the item's block runs once the sheet is gone.
    completionHandler_ = textItems_[static_cast<std::size_t>(indexPath->row())]->itemSelectBlock();
    handleCloseAction(nullptr);
}

void LZCustomActionSheet::showInViewController(const ns::Ref<ui::ViewController>& controller, Handler unDimHandler) {
    // Stored before any early return, so if no host is found the handler stays set and the sheet
    // does not appear.
    unDimHandler_ = std::move(unDimHandler);
    ns::Ref<ui::ViewController> host = controller;
    if (host && host->navigationController()) host = host->navigationController();
    if (!host) host = keyRootController();
    if (!host) return;
    // Under VoiceOver none of the cover, popup or animation is built.
    if (ui::Accessibility::isVoiceOverRunning()) {
        accessibilityShowInView(host->view());
        return;
    }
    // Reloads the cells so they match the current item lists before sizing.
    reloadData();
    cg::Rect frame = this->frame();
    frame.size = sizeThatFits(frame.size);
    setFrame(frame);

    auto hostView = topPresented(host)->view();
    // A sheet already showing on this view is removed at once, without animation and without
    // running its handlers.
    if (auto shown = shownSheetIn(hostView); shown && !shown->coverView_.expired()) shown->takeOffScreen();

    cg::Rect hostBounds = hostView->bounds();
    // The popup spans the host's width at the sheet's height, and the sheet fills it from its
    // top-left corner.
    auto popup = ns::make<ui::View>(cg::Rect{{0, frame.origin.y}, {hostBounds.size.width, frame.size.height}});
    popup->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin |
                               ui::ViewAutoresizingFlexibleTopMargin | ui::ViewAutoresizingFlexibleBottomMargin);
    setFrame({{0, 0}, {hostBounds.size.width, frame.size.height}});
    popup->addSubview(ns::retained(this));

    // A tap on the cover closes with the cover as sender, so the un-dim handler is kept and runs.
    auto cover = ns::make<ui::Button>(hostBounds);
    cover->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    cover->setBackgroundColor(ui::Color::colorWithWhite(0, 0.6));
    cover->addTarget(ns::retained(this), &LZCustomActionSheet::handleCloseAction, ui::ControlEventTouchUpInside);
    cover->addSubview(popup);
    // Puts the popup against the bottom edge. For example, with a 320×568 host and a 250-high
    // sheet the centre is (160, 443), covering y 318 to 568.
    popup->setCenter({hostBounds.size.width / 2, hostBounds.size.height - frame.size.height / 2});
    cover->setAlpha(0);

    // Ends editing in the key window before the sheet covers the screen.
    if (auto key = ui::Application::sharedApplication()->keyWindow()) key->endEditing(true);
    // Recorded before the cover is added, so currentAppOrientation still reads the top screen
    // rather than this sheet.
    currentSheetOrientation_ = currentAppOrientation();
    // Raises the cover's layer so it draws above sibling views.
    cover->layer()->setZPosition(200);
    hostView->addSubview(cover);
    hostView->bringSubviewToFront(cover.get());
    // Only weak references are kept; the host view owns the cover, and through it the popup and
    // the sheet.
    coverView_ = cover;
    popupView_ = popup;

    ui::ViewAnimation::animate(kAnimationDuration, [cover] { cover->setAlpha(1); });
    animatePopupWithStyle();
}

void LZCustomActionSheet::animatePopupWithStyle() {
    auto popup = popupView_.lock();
    if (!popup) return;
    cg::Point place = popup->center();
    double height = popup->frame().size.height;
    // Starts the popup one full height lower, below the bottom edge (for example, centre y 443
    // becomes 693), then animates it back into place.
    popup->setCenter({place.x, place.y + height});
    ui::ViewAnimation::animate(kAnimationDuration, [popup, place] { popup->setCenter(place); });
}

void LZCustomActionSheet::dismiss() {
    // Clearing the completion here and passing a null sender, which drops the un-dim handler,
    // means no handler runs.
    completionHandler_ = nullptr;
    handleCloseAction(nullptr);
}

void LZCustomActionSheet::handleCloseAction(const ns::Id& sender) {
    if (!sender) unDimHandler_ = nullptr;
    dismissWithAnimation(true);
}

// The host view holds the cover, the cover its popup and the popup the sheet; the sheet only
// watches the two, so a screen that goes away with its sheet still showing takes the sheet along.
void LZCustomActionSheet::takeOffScreen() {
    if (auto cover = coverView_.lock()) cover->removeFromSuperview();
    removeFromSuperview();
}

void LZCustomActionSheet::dismissWithAnimation(bool animated) {
    // If either view is already gone the sheet is not on screen, so this returns and any stored
    // handlers are left untouched.
    auto cover = coverView_.lock();
    auto popup = popupView_.lock();
    if (!cover || !popup) return;
    // The closure retains the sheet, because takeOffScreen removes it from the popup that was
    // keeping it alive.
    ns::Ref<LZCustomActionSheet> self = ns::retained(this);
    auto finish = [self] {
        self->takeOffScreen();
        // Both handlers are moved out and cleared before they run, so a handler that shows the
        // sheet again keeps the new handlers it sets.
        auto completion = std::move(self->completionHandler_);
        auto unDim = std::move(self->unDimHandler_);
        self->completionHandler_ = nullptr;
        self->unDimHandler_ = nullptr;
        if (completion) completion();
        if (unDim) unDim();
        // The browser locks its rotation while a sheet shows; once gone, the screen may turn.
        if (systemMainVersion() >= 5) ui::Application::sharedApplication()->attemptRotationToDeviceOrientation();
    };
    if (!animated) {
        finish();
        return;
    }
    // Slides the popup down by its own height while the cover fades, then finishes in the
    // completion.
    double height = popup->frame().size.height;
    ui::ViewAnimation::animate(
        kAnimationDuration,
        [cover, popup, height] {
            cover->setAlpha(0);
            cg::Point place = popup->center();
            popup->setCenter({place.x, place.y + height});
        },
        [finish](bool) { finish(); });
}

std::optional<std::string> LZCustomActionSheet::derivedAccessibilitySheetTitle() const {
    // An explicit accessibility title always wins. Otherwise a sheet with icons uses a generic
    // localized prompt in place of its title.
    if (accessibilitySheetTitle_) return accessibilitySheetTitle_;
    std::optional<std::string> base = iconItems_.empty() ? sheetTitle_ : localizedStringNoComment("请选择需要的操作");
    if (!hasText(base)) base.reset();
    // The subtitle follows after a blank line. For example, title "A" and subtitle "B" give
    // "A\n\nB", while an empty title gives just "B".
    if (hasText(sheetSubTitle_)) return base ? *base + "\n\n" + *sheetSubTitle_ : *sheetSubTitle_;
    return base;
}

void LZCustomActionSheet::accessibilityShowInView(const ns::Ref<ui::View>& view) {
    auto sheet = LZActionSheet::actionSheetWithTitle(derivedAccessibilitySheetTitle());
    if (!iconItems_.empty()) {
        // The whole icon grid becomes one button. It is labelled with the explicit icon-section
        // title, else the sheet title, else a localized fallback.
        std::string title = accessibilityIconSectionTitle_ ? *accessibilityIconSectionTitle_
                            : hasText(sheetTitle_)         ? *sheetTitle_
                                                           : localizedStringNoComment("共享菜单");
        auto icons = iconItems_;
        // Weak, so the stored button does not keep the host view alive. If the view is gone by the
        // time of the tap, nothing opens.
        ns::Weak<ui::View> host(view);
        // The tap opens a second sheet that lists every icon by title, with a cancel button.
        sheet->addButtonWithTitle(title, [icons, host] {
            auto target = host.lock();
            if (!target) return;
            auto iconSheet = LZActionSheet::actionSheetWithTitle(std::nullopt);
            for (const auto& item : icons)
                iconSheet->addButtonWithTitle(item->itemTitle().value_or(""), item->itemSelectBlock());
            iconSheet->addCancelButtonWithTitle(cancelTitle());
            iconSheet->showInView(*target);
        });
    }
    for (const auto& item : textItems_) {
        std::string title = item->itemTitle().value_or("");
        // A text row titled with cancelTitle becomes the cancel button, and every other row
        // becomes a normal button.
        if (title == cancelTitle()) {
            sheet->addCancelButtonWithTitle(title, item->itemSelectBlock());
        } else {
            sheet->addButtonWithTitle(title, item->itemSelectBlock());
        }
    }
    ns::Ref<LZCustomActionSheet> self = ns::retained(this);
    // Runs the un-dim handler on every dismissal, whichever button was chosen. The block retains
    // the sheet until then.
    sheet->setDidDismissBlock([self](std::int64_t) {
        if (self->unDimHandler_) self->unDimHandler_();
    });
    sheet->showInView(*view);
}
