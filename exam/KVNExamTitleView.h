#pragma once

// The bar over a question page: the page's title on the left, at most two lines, and its place
// in the exercise ("3/12") on the right. The index is set first, as the title takes the room
// the index leaves.

#include <optional>
#include <string>

#include "platform/ui/Label.h"

class KVNExamTitleView : public ui::View {
    NS_OBJECT(KVNExamTitleView, ui::View)
public:
    static constexpr double kHeight = 50;

    explicit KVNExamTitleView(const cg::Rect& frame);

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::optional<std::string>& indexTitle() const { return indexTitle_; }
    void setIndexTitle(std::optional<std::string> indexTitle);
    const ns::Ref<ui::Label>& contentLabel() const { return contentLabel_; }
    const ns::Ref<ui::Label>& indexLabel() const { return indexLabel_; }

private:
    std::optional<std::string> title_;
    std::optional<std::string> indexTitle_;
    ns::Ref<ui::Label> contentLabel_;
    ns::Ref<ui::Label> indexLabel_;
};
