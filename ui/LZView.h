#pragma once

// A view whose drawing is a block; without one it draws nothing.

#include <functional>

#include "platform/ui/View.h"

class LZView : public ui::View {
    NS_OBJECT(LZView, ui::View)
public:
    using DrawRectBlock = std::function<void(const cg::Rect& rect)>;

    LZView() = default;
    explicit LZView(const cg::Rect& frame) : ui::View(frame) {}

    const DrawRectBlock& drawRectBlock() const { return drawRectBlock_; }
    void setDrawRectBlock(DrawRectBlock block) { drawRectBlock_ = std::move(block); }

    void drawRect(const cg::Rect& rect) override;

private:
    DrawRectBlock drawRectBlock_;
};
