#pragma once

// The score panel of the per-type report: "答对", the number of right answers in large type and
// "道 / n道" with the number of questions.

#include <cstdint>

#include "platform/ui/Label.h"

class KVNExamResultHeaderView : public ui::View {
    NS_OBJECT(KVNExamResultHeaderView, ui::View)
public:
    explicit KVNExamResultHeaderView(const cg::Rect& frame);

    std::uint64_t rightNum() const { return rightNum_; }
    void setRightNum(std::uint64_t rightNum);
    std::uint64_t totalNum() const { return totalNum_; }
    void setTotalNum(std::uint64_t totalNum);
    const ns::Ref<ui::Label>& tipsLabel() const { return tipsLabel_; }
    const ns::Ref<ui::Label>& scoreLabel() const { return scoreLabel_; }
    const ns::Ref<ui::Label>& questionTipsLabel() const { return questionTipsLabel_; }

private:
    void placeQuestionTips();

    std::uint64_t rightNum_ = 0;
    std::uint64_t totalNum_ = 0;
    ns::Ref<ui::Label> tipsLabel_;
    ns::Ref<ui::Label> scoreLabel_;
    ns::Ref<ui::Label> questionTipsLabel_;
};
