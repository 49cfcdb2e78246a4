/*
 * Builds the exam screens' plain labels and their dim secondary colour.
 */
#include "exam/KVNExamLabel.h"

ns::Ref<ui::Label> makeExamLabel(const ns::Ref<ui::Color>& color, double fontSize, std::optional<std::string> text) {
    auto label = ns::make<ui::Label>();
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(color);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    // Without a text the label keeps its default frame and is not sized.
    if (text) {
        label->setText(std::move(text));
        label->sizeToFit();
    }
    return label;
}

ns::Ref<ui::Color> examDimWhite() {
    return ui::Color::colorWithWhite(1, 0.62);
}
