#pragma once

// The modal view's style sheet, in its two looks: the flat one from system 7 on, the classic one
// before. Every value is looked up again each time it is asked for.

#include "platform/ui/Color.h"
#include "platform/cg/UIImage.h"

class LZCustomModalViewConfiguration {
public:
    static bool isUsingiOS7Scheme();

    static ns::Ref<ui::Image> modalViewBackgroundImage();
    static ns::Ref<ui::Image> modalViewButtonNormalBackgroundImage();
    static ns::Ref<ui::Image> modalViewButtonHighlightedBackgroundImage();
    static ns::Ref<ui::Image> modalViewButtonCancelNormalBackgroundImage();
    static ns::Ref<ui::Color> modalViewtitleColor();
    static ns::Ref<ui::Color> modalViewMessageColor();
    static ns::Ref<ui::Color> modalViewButtonNormalTextColor();
    static ns::Ref<ui::Color> modalViewButtonHighlightedTextColor();
    static ns::Ref<ui::Color> modalViewSeperatorLineColor();
    static ns::Ref<ui::Color> modalViewInputLineColor();
    static double modalViewLeftMargin() { return 10; }
    static double modalViewTopMargin() { return 16; }
    static double modalViewBottomMargin() { return isUsingiOS7Scheme() ? 0 : 15; }
    static double modalViewRowMargin() { return 5; }
    static double modalViewButtonColumnMargin() { return isUsingiOS7Scheme() ? 0 : 10; }
    static double modalViewButtonRowMargin() { return isUsingiOS7Scheme() ? 0 : 5; }
    static double modalViewButtonLeftMargin() { return isUsingiOS7Scheme() ? 0 : 10; }
};
