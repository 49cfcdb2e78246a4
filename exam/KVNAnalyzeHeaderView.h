#pragma once

// The head of the data report: the forecast score and level, the exam's total score, and in
// three columns the days of practice, the questions answered and the accuracy, all from the
// exam's status.

#include "platform/ns/Dictionary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class KVNAnalyzeHeaderView : public ui::View {
    NS_OBJECT(KVNAnalyzeHeaderView, ui::View)
public:
    static constexpr double kHeight = 256;

    explicit KVNAnalyzeHeaderView(const cg::Rect& frame);

    // Shows the status's figures, each label sized to its text and placed again; a member the
    // status lacks leaves its figure empty.
    void setInfo(const ns::Ref<ns::Dictionary>& info);

    const ns::Ref<ui::Label>& tipsLabel() const { return tipsLabel_; }
    const ns::Ref<ui::Label>& totalTipsLabel() const { return totalTipsLabel_; }
    const ns::Ref<ui::Label>& scoreLabel() const { return scoreLabel_; }
    const ns::Ref<ui::Label>& rankLabel() const { return rankLabel_; }
    const ns::Ref<ui::Label>& averageTipsLabel() const { return averageTipsLabel_; }
    const ns::Ref<ui::Label>& averageLabel() const { return averageLabel_; }
    const ns::Ref<ui::Label>& beatTipsLabel() const { return beatTipsLabel_; }
    const ns::Ref<ui::Label>& beatLabel() const { return beatLabel_; }
    const ns::Ref<ui::Label>& correctTipsLabel() const { return correctTipsLabel_; }
    const ns::Ref<ui::Label>& correctLabel() const { return correctLabel_; }
    const ns::Ref<ui::ImageView>& lineView() const { return lineView_; }
    const ns::Ref<ui::ImageView>& lineView1() const { return lineView1_; }

private:
    void placeViews();

    ns::Ref<ui::Label> tipsLabel_;
    ns::Ref<ui::Label> totalTipsLabel_;
    ns::Ref<ui::Label> scoreLabel_;
    ns::Ref<ui::Label> rankLabel_;
    ns::Ref<ui::Label> averageTipsLabel_;
    ns::Ref<ui::Label> averageLabel_;
    ns::Ref<ui::Label> beatTipsLabel_;
    ns::Ref<ui::Label> beatLabel_;
    ns::Ref<ui::Label> correctTipsLabel_;
    ns::Ref<ui::Label> correctLabel_;
    ns::Ref<ui::ImageView> lineView_;
    ns::Ref<ui::ImageView> lineView1_;
};
