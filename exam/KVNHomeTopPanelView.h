#pragma once

// The head of the exam home's catalogue: the forecast score and level, the questions answered
// and the days of practice from the exam's status, a button to the data report and the
// quick-test button. The home screen sets the buttons' targets and hands the panel each status.

#include "platform/ns/Dictionary.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class KVNHomeTopPanelView : public ui::View {
    NS_OBJECT(KVNHomeTopPanelView, ui::View)
public:
    explicit KVNHomeTopPanelView(const cg::Rect& frame);

    // Shows the status's figures; the labels keep the sizes measured for their first texts, and
    // the score moves left of the middle to leave room for a level.
    void setInfo(const ns::Ref<ns::Dictionary>& info);
    const ns::Ref<ns::Dictionary>& info() const { return info_; }

    const ns::Ref<ui::Label>& tipsLabel() const { return tipsLabel_; }
    const ns::Ref<ui::Label>& scoreLabel() const { return scoreLabel_; }
    const ns::Ref<ui::Label>& rankLabel() const { return rankLabel_; }
    const ns::Ref<ui::Label>& questionLabel() const { return questionLabel_; }
    const ns::Ref<ui::Label>& questionTipsLabel() const { return questionTipsLabel_; }
    const ns::Ref<ui::Label>& daysLabel() const { return daysLabel_; }
    const ns::Ref<ui::Label>& daysTipsLabel() const { return daysTipsLabel_; }
    const ns::Ref<ui::Button>& detailButton() const { return detailButton_; }
    const ns::Ref<ui::Button>& quickTestButton() const { return quickTestButton_; }
    const ns::Ref<ui::ImageView>& lineView() const { return lineView_; }
    const ns::Ref<ui::View>& buttonBgView() const { return buttonBgView_; }

private:
    void setupViews();

    ns::Ref<ui::Label> tipsLabel_;
    ns::Ref<ui::Label> scoreLabel_;
    ns::Ref<ui::Label> rankLabel_;
    ns::Ref<ui::Label> questionLabel_;
    ns::Ref<ui::Label> questionTipsLabel_;
    ns::Ref<ui::Label> daysLabel_;
    ns::Ref<ui::Label> daysTipsLabel_;
    ns::Ref<ui::Button> detailButton_;
    ns::Ref<ui::Button> quickTestButton_;
    ns::Ref<ui::ImageView> lineView_;
    ns::Ref<ui::View> buttonBgView_;
    ns::Ref<ns::Dictionary> info_;
};
