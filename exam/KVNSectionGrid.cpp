/*
 * Lays out a practice set's answer grid block by block. For each section in the type's page order
 * it adds a sized title label to the view, then passes each of that section's pages to addButton,
 * which makes the button, with a frame from the grid layout. Page numbers run on across sections,
 * while frame cells restart at 0 in each block. The returned placement keeps the titles and the
 * top of the last row.
 */
#include "exam/KVNSectionGrid.h"

#include <algorithm>

#include "exam/KVNPracticeSet.h"
#include "foundation/Localization.h"
#include "platform/ui/Font.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kTitleTop = 40;
constexpr double kButtonsTop = 100;
constexpr double kSectionGap = 50;

}  // namespace

KVNSectionGridPlacement placeSectionGrid(
    ui::View& view, std::uint64_t type, const ns::Ref<ns::Dictionary>& sectionAnswers, std::size_t pageCount,
    const KVNAnswerGridLayout& grid, double top,
    const std::function<void(std::size_t page, const cg::Rect& frame)>& addButton) {
    KVNSectionGridPlacement placement;
    const ns::Ref<ui::Font> titleFont = ui::Font::systemFontOfSize(20);
    double blockTop = top;
    std::size_t first = 0;
    for (const KVNPracticeSection& section : practiceSetPageOrder(type)) {
        auto title = ns::make<ui::Label>();
        title->setFont(titleFont);
        title->setTextColor(ui::Color::blackColor());
        title->setText(localizedString(section.title, ""));
        title->sizeToFit();
        setLeft(*title, grid.leftMargin);
        setTop(*title, blockTop + kTitleTop);
        view.addSubview(title);
        placement.titles.push_back(title);

        const std::size_t count = sectionCount(sectionAnswers, section.letter);
        // The end is clamped so no page reaches pageCount, but first still grows by the full
        // count. Once first passes pageCount, later sections get titles but no buttons; for
        // example, first 8, count 5 and pageCount 10 gives pages 8 and 9 only.
        const std::size_t end = std::min(first + count, pageCount);
        double lastTop = blockTop;
        for (std::size_t page = first; page < end; ++page) {
            const cg::Rect frame = grid.buttonFrame(page - first, blockTop + kButtonsTop);
            addButton(page, frame);
            lastTop = frame.origin.y;
        }
        placement.lastTop = lastTop;
        blockTop = lastTop + kSectionGap;
        first += count;
    }
    return placement;
}
