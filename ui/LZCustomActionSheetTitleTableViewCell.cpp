/*
 * Lays out a title and a subtitle in system fonts of 18 and 12, in a 288-wide column placed as if
 * centred on a 320-wide screen. The static height functions measure each text with the same limits
 * that layout uses, so a table can size the row without a cell. layoutSubviews measures again from
 * the labels' current text. The alignment comes from layoutStyle at layout time; the Left set by
 * the update call is replaced there.
 */
#include "ui/LZCustomActionSheetTitleTableViewCell.h"

#include "platform/ui/Text.h"
#include "ui/ColorSkin.h"

namespace {

constexpr double kTextWidth = 288;

// Missing or empty text measures 0. Otherwise the height is the text wrapped at 288 wide, capped
// at 120 when the other text is present and at 240 when it is alone.
double textHeight(const std::optional<std::string>& text, double fontSize, bool shared) {
    if (!text || text->empty()) return 0;
    return ui::sizeWithFont(*text, *ui::Font::systemFontOfSize(fontSize), {kTextWidth, shared ? 120.0 : 240.0},
                            ui::LineBreakMode::WordWrap)
        .height;
}

bool present(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace

LZCustomActionSheetTitleTableViewCell::LZCustomActionSheetTitleTableViewCell(ui::TableViewCellStyle style,
                                                                             std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    auto title = textLabel();
    title->setFont(ui::Font::systemFontOfSize(18));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setLineBreakMode(ui::LineBreakMode::WordWrap);
    title->setTextColor(skinColorForKey("MainContentTextColor"));
    auto subTitle = detailTextLabel();
    subTitle->setFont(ui::Font::systemFontOfSize(12));
    subTitle->setLineBreakMode(ui::LineBreakMode::WordWrap);
    subTitle->setTextAlignment(ui::TextAlignment::Center);
    subTitle->setTextColor(skinColorForKey("MainContentRetweetTextColor"));
    auto selected = ns::make<ui::View>();
    selected->setBackgroundColor(ui::Color::clearColor());
    setSelectedBackgroundView(selected);
}

double LZCustomActionSheetTitleTableViewCell::titleHeight(const std::optional<std::string>& title, bool hasSubTitle) {
    return textHeight(title, 18, hasSubTitle);
}

double LZCustomActionSheetTitleTableViewCell::subTitleHeight(const std::optional<std::string>& subTitle,
                                                             bool hasTitle) {
    return textHeight(subTitle, 12, hasTitle);
}

double LZCustomActionSheetTitleTableViewCell::customActionSheetTitleTableViewHeight(
    const std::optional<std::string>& title, const std::optional<std::string>& subTitle) {
    // For example, a two-line title and a one-line subtitle give their two heights plus 15; with
    // only one text present there is no gap.
    double height = titleHeight(title, present(subTitle)) + subTitleHeight(subTitle, present(title));
    if (present(title) && present(subTitle)) height += 15;
    return height;
}

void LZCustomActionSheetTitleTableViewCell::updateWithActionSheetTitle(const std::optional<std::string>& title,
                                                                       const std::optional<std::string>& subTitle) {
    // Unlimited lines, so the label can wrap to the measured height.
    textLabel()->setNumberOfLines(0);
    textLabel()->setTextAlignment(ui::TextAlignment::Left);
    textLabel()->setText(title);
    detailTextLabel()->setNumberOfLines(0);
    detailTextLabel()->setTextAlignment(ui::TextAlignment::Left);
    detailTextLabel()->setText(subTitle);
    setNeedsLayout();
}

void LZCustomActionSheetTitleTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto alignment = layoutStyle_ != 0 ? ui::TextAlignment::Center : ui::TextAlignment::Left;
    textLabel()->setTextAlignment(alignment);
    detailTextLabel()->setTextAlignment(alignment);
    auto title = textLabel()->text();
    auto subTitle = detailTextLabel()->text();
    // Places a 320-wide column in the middle of the cell: a 375-wide cell gives x = 27.5 + 16 =
    // 43.5.
    double x = (bounds().size.width - 320) / 2 + 16;
    // The top margin is 20 for the centred style and 15 for the left-aligned one.
    double y = layoutStyle_ != 0 ? 20 : 15;
    double height = titleHeight(title, present(subTitle));
    if (present(title)) textLabel()->setFrame({{x, y}, {kTextWidth, height}});
    // The 15-point gap is added even when there is no title, so a lone subtitle starts 15 points
    // lower than a lone title would.
    y += height + 15;
    if (present(subTitle))
        detailTextLabel()->setFrame({{x, y}, {kTextWidth, subTitleHeight(subTitle, present(title))}});
}
