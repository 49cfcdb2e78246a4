/*
 * Makes a fresh image view on each call, so separators never share a view.
 */
#include "ui/CommentSeparatorImage.h"

#include "ui/ImageSkin.h"

ns::Ref<ui::ImageView> makeCommentSeparatorImageView() {
    return ns::make<ui::ImageView>(skinImageNamedWithStretchCaps("statusdetail_comment_background_bottom.png", 17, 1));
}
