/*
 * Drawing is handed to the stored block, which receives the rectangle passed to drawRect.
 */
#include "ui/LZView.h"

void LZView::drawRect(const cg::Rect& rect) {
    if (drawRectBlock_) drawRectBlock_(rect);
}
