#pragma once

// The answer grid of a practice set, as its answer sheet and its report draw it: per section, in
// the exam's page order, a title 40 points below the top of the section's block and its page
// buttons in rows of five from 100 points below it. The next block starts 50 points below the
// last row of buttons (below the block's top when the section has none).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "exam/KVNAnswerGrid.h"
#include "platform/ns/Dictionary.h"
#include "platform/ui/Label.h"

struct KVNSectionGridPlacement {
    // The section titles in grid order.
    std::vector<ns::Ref<ui::Label>> titles;
    // The top of the last row of the last section, or of its block when it has no buttons.
    double lastTop = 0;
};

// Adds the titles to `view` from `top` on and calls `addButton` with each page and its frame.
// A section has as many buttons as its answers; none reaches beyond the last page.
KVNSectionGridPlacement placeSectionGrid(ui::View& view, std::uint64_t type,
                                         const ns::Ref<ns::Dictionary>& sectionAnswers, std::size_t pageCount,
                                         const KVNAnswerGridLayout& grid, double top,
                                         const std::function<void(std::size_t page, const cg::Rect& frame)>& addButton);
