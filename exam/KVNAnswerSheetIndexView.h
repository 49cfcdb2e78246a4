#pragma once

// A further answer-sheet view: over a stretched sheet background, one button per complete group
// of five marks of the answers it was made with. Its marks cannot be given before it is made, so
// it shows no button; nothing in the application makes one.

#include <optional>
#include <string>

#include "platform/ns/Array.h"
#include "platform/ui/ImageView.h"

class KVNAnswerSheetIndexView final : public ui::View {
    NS_OBJECT(KVNAnswerSheetIndexView, ui::View)
public:
    static constexpr std::size_t kGroupSize = 5;

    explicit KVNAnswerSheetIndexView(const cg::Rect& frame);

    const ns::Ref<ns::MutableArray>& answerIndexsArray() const { return answerIndexsArray_; }
    void setAnswerIndexsArray(ns::Ref<ns::MutableArray> marks) { answerIndexsArray_ = std::move(marks); }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    // Made with the view's bounds; the view does not show it.
    const ns::Ref<ui::ImageView>& backView() const { return backView_; }

private:
    ns::Ref<ns::MutableArray> answerIndexsArray_ = ns::make<ns::MutableArray>();
    std::optional<std::string> title_;
    ns::Ref<ui::ImageView> backView_;
};
