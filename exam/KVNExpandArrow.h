#pragma once

// The expand arrow of a catalogue row (home, question lists, data report): it turns half a turn
// over 0.2 s as the row unfolds and back as it folds. Once folded, the table's own indicator
// goes, as the arrow stands for it.

#include "platform/ui/ExpandableTableView.h"
#include "platform/ui/ImageView.h"

inline constexpr double KVNExpandArrowAnimationDuration = 0.2;

void turnExpandArrow(ui::ExpandableTableViewCell& cell, const ns::Ref<ui::ImageView>& arrow);
