#pragma once

// The score panel at the top of the practice-set report: the score with the level reached and
// the paper's total score, and below it, between two rules, the site-wide average, the share of
// examinees beaten and the accuracy, each value above its caption. It shows what the service
// answered to the submission and is filled once, by setting `info`.

#include "platform/ns/Dictionary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class KVNAllTestResultHeaderView : public ui::View {
    NS_OBJECT(KVNAllTestResultHeaderView, ui::View)
public:
    explicit KVNAllTestResultHeaderView(const cg::Rect& frame);

    // Fills and places the labels from the report; the dictionary is not kept.
    void setInfo(const ns::Ref<ns::Dictionary>& info);

    const ns::Ref<ui::Label>& tipsLabel() const { return tipsLabel_; }
    const ns::Ref<ui::Label>& totalTipsLabel() const { return totalTipsLabel_; }
    const ns::Ref<ui::Label>& scoreLabel() const { return scoreLabel_; }
    const ns::Ref<ui::Label>& rankLabel() const { return rankLabel_; }
    const ns::Ref<ui::ImageView>& lineView() const { return lineView_; }
    const ns::Ref<ui::ImageView>& lineView1() const { return lineView1_; }
    const ns::Ref<ui::Label>& averageTipsLabel() const { return averageTipsLabel_; }
    const ns::Ref<ui::Label>& averageLabel() const { return averageLabel_; }
    const ns::Ref<ui::Label>& beatTipsLabel() const { return beatTipsLabel_; }
    const ns::Ref<ui::Label>& beatLabel() const { return beatLabel_; }
    const ns::Ref<ui::Label>& correctTipsLabel() const { return correctTipsLabel_; }
    const ns::Ref<ui::Label>& correctLabel() const { return correctLabel_; }

private:
    void setupViews();

    ns::Ref<ui::Label> tipsLabel_;
    ns::Ref<ui::Label> totalTipsLabel_;
    ns::Ref<ui::Label> scoreLabel_;
    ns::Ref<ui::Label> rankLabel_;
    ns::Ref<ui::ImageView> lineView_;
    ns::Ref<ui::ImageView> lineView1_;
    ns::Ref<ui::Label> averageTipsLabel_;
    ns::Ref<ui::Label> averageLabel_;
    ns::Ref<ui::Label> beatTipsLabel_;
    ns::Ref<ui::Label> beatLabel_;
    ns::Ref<ui::Label> correctTipsLabel_;
    ns::Ref<ui::Label> correctLabel_;
};
