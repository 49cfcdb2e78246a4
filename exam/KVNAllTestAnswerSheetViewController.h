#pragma once

// The answer sheet of a practice set ("答题卡"): the page buttons grouped under a title per
// section, in the exam's section order, each showing whether its page is answered and jumping
// back to it. "交卷并查看结果" hands the section answers in and opens the practice-set report
// with the reply. Opened from an analysis it shows right and wrong answers and submits nothing.

#include <cstdint>
#include <vector>

#include "exam/KVNExamAnswerSheetViewController.h"
#include "platform/ui/Label.h"

class KVNAllTestAnswerSheetViewController : public KVNExamAnswerSheetViewController {
    NS_OBJECT(KVNAllTestAnswerSheetViewController, KVNExamAnswerSheetViewController)
public:
    // The practice set's reply and section answers, the practice-set screen's own objects.
    const ns::Ref<ns::Dictionary>& realData() const { return realData_; }
    void setRealData(ns::Ref<ns::Dictionary> data) { realData_ = std::move(data); }
    const ns::Ref<ns::MutableDictionary>& realAnswerDict() const { return realAnswerDict_; }
    void setRealAnswerDict(ns::Ref<ns::MutableDictionary> answers) { realAnswerDict_ = std::move(answers); }
    std::uint64_t basicType() const { return basicType_; }
    void setBasicType(std::uint64_t type) { basicType_ = type; }
    // The section titles in grid order.
    const std::vector<ns::Ref<ui::Label>>& sectionTitleLabels() const { return sectionTitleLabels_; }

protected:
    double placeGridButtons(ui::ScrollView& gridView, const KVNAnswerGridLayout& grid,
                            const KVNAnswerGridStyle& style) override;
    ns::Ref<ns::Dictionary> submissionBody() const override;
    ns::Ref<ui::ViewController> makeResultVC(const ns::Id& reply) const override;

private:
    ns::Ref<ns::Dictionary> realData_;
    ns::Ref<ns::MutableDictionary> realAnswerDict_;
    std::uint64_t basicType_ = 0;
    std::vector<ns::Ref<ui::Label>> sectionTitleLabels_;
};
