#pragma once

// The hairline band under placeholder rows: the skin's comment separator stretched from a left cap
// of 17 and a top cap of 1.

#include "platform/ui/ImageView.h"

ns::Ref<ui::ImageView> makeCommentSeparatorImageView();
