#pragma once

// The inner parts of a search bar, found by walking its subviews (the UISearchBar(Elements)
// category); nil when the bar has no such part.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"

// A cancel button tagged so stands for a button the screen added itself and is passed over.
inline constexpr std::int64_t kSearchBarIgnoredButtonTag = 12345;

ns::Ref<ui::TextField> searchTextField(const ui::SearchBar& bar);
// The first button outside the text field whose tag is not kSearchBarIgnoredButtonTag. Below
// system version 7 it is also given the old look's place: 53 x 31, centred in the bar's height.
ns::Ref<ui::Button> cancelButton(const ui::SearchBar& bar);
ns::Ref<ui::SegmentedControl> scopeBarSegmentedControl(const ui::SearchBar& bar);
// The first label inside the search text field.
ns::Ref<ui::Label> searchTextFieldPlaceholderLabel(const ui::SearchBar& bar);
// The search text field's left view when it is an image view.
ns::Ref<ui::ImageView> searchIconImageView(const ui::SearchBar& bar);
