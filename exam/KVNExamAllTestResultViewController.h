#pragma once

// The report of a submitted practice set ("练习报告"): the set's title and submit time, the score
// panel with what the service answered, an answer grid per section in the order the pages were
// answered, and a summary "考试情况" with each section's count, right answers and accuracy, all
// but the panel worked out on the device. It opens the analysis of the wrong pages, of all
// pages, or of all pages from one page of the grid.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exam/KVNAllTestResultHeaderView.h"
#include "exam/KVNReportParts.h"
#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "ui/LZViewController.h"

class KVNExamAllTestResultViewController : public LZViewController {
    NS_OBJECT(KVNExamAllTestResultViewController, LZViewController)
public:
    static constexpr double kHeaderHeight = 256;

    // Set before the view loads: the submission's reply and the answer sheet's own objects.
    const ns::Ref<ns::Dictionary>& info() const { return info_; }
    void setInfo(ns::Ref<ns::Dictionary> info) { info_ = std::move(info); }
    std::uint64_t basicType() const { return basicType_; }
    void setBasicType(std::uint64_t type) { basicType_ = type; }
    const ns::Ref<ns::Array>& testDataArray() const { return testDataArray_; }
    void setTestDataArray(ns::Ref<ns::Array> pages) { testDataArray_ = std::move(pages); }
    const ns::Ref<ns::MutableArray>& answersArray() const { return answersArray_; }
    void setAnswersArray(ns::Ref<ns::MutableArray> results) { answersArray_ = std::move(results); }
    const ns::Ref<ns::MutableArray>& answerIndexsArray() const { return answerIndexsArray_; }
    void setAnswerIndexsArray(ns::Ref<ns::MutableArray> marks) { answerIndexsArray_ = std::move(marks); }
    const ns::Ref<ns::MutableDictionary>& realAnswerDict() const { return realAnswerDict_; }
    void setRealAnswerDict(ns::Ref<ns::MutableDictionary> answers) { realAnswerDict_ = std::move(answers); }
    const ns::Ref<ns::Dictionary>& realData() const { return realData_; }
    void setRealData(ns::Ref<ns::Dictionary> data) { realData_ = std::move(data); }
    const std::optional<std::string>& typeStr() const { return typeStr_; }
    void setTypeStr(std::optional<std::string> typeStr) { typeStr_ = std::move(typeStr); }

    const ns::Ref<ns::MutableArray>& wrongAnswerArray() const { return wrong_.results; }
    const ns::Ref<ns::MutableArray>& wrongAnswerIndexsArray() const { return wrong_.marks; }
    const ns::Ref<ns::MutableArray>& wrongTestDataArray() const { return wrong_.pages; }
    // The right answers of "L", "G", "R", "W" and "C".
    std::uint64_t listenRightNum() const { return rightNums_[0]; }
    std::uint64_t grammarRightNum() const { return rightNums_[1]; }
    std::uint64_t readRightNum() const { return rightNums_[2]; }
    std::uint64_t wordRightNum() const { return rightNums_[3]; }
    std::uint64_t compositionRightNum() const { return rightNums_[4]; }

    const ns::Ref<KVNAllTestResultHeaderView>& headerView() const { return headerView_; }
    const ns::Ref<ui::Label>& sourceLabel() const { return sourceLabel_; }
    const ns::Ref<ui::Label>& timeLabel() const { return timeLabel_; }
    const ns::Ref<ui::ScrollView>& scrollView() const { return scrollView_; }
    const ns::Ref<ui::Button>& wrongButton() const { return wrongButton_; }
    const ns::Ref<ui::Button>& allButton() const { return allButton_; }
    // The grid's section titles in grid order, and the summary's section lines in summary order.
    const std::vector<ns::Ref<ui::Label>>& sectionTitleLabels() const { return sectionTitleLabels_; }
    const std::vector<ns::Ref<ui::Label>>& summaryNameLabels() const { return summaryNameLabels_; }
    const std::vector<ns::Ref<ui::Label>>& summaryDetailLabels() const { return summaryDetailLabels_; }
    // A section's question count and right answers.
    KVNExerciseCounts sectionCounts(const char* letter) const;

    void viewDidLoad() override;
    void configData();
    void configSourceView();
    void configSubmitButton();
    void indexAction(const ns::Id& sender);
    void submitAction(const ns::Id& sender);
    void submitWrongAction(const ns::Id& sender);

private:
    // Under the grid: "考试情况" and a line per section; answers the box's bottom.
    double addSummary(double top);
    void openAnalysis(std::optional<std::uint64_t> firstPage);
    // The position of the section letter among "L", "G", "R", "W", "C".
    static std::size_t sectionIndex(const char* letter);

    ns::Ref<ns::Dictionary> info_;
    std::uint64_t basicType_ = 0;
    ns::Ref<ns::Array> testDataArray_;
    ns::Ref<ns::MutableArray> answersArray_;
    ns::Ref<ns::MutableArray> answerIndexsArray_;
    ns::Ref<ns::MutableDictionary> realAnswerDict_;
    ns::Ref<ns::Dictionary> realData_;
    std::optional<std::string> typeStr_;
    KVNWrongPages wrong_;
    // Per section, in the order "L", "G", "R", "W", "C".
    std::array<std::uint64_t, 5> rightNums_{};
    ns::Ref<KVNAllTestResultHeaderView> headerView_;
    ns::Ref<ui::Label> sourceLabel_;
    ns::Ref<ui::Label> timeLabel_;
    ns::Ref<ui::ScrollView> scrollView_;
    ns::Ref<ui::Button> wrongButton_;
    ns::Ref<ui::Button> allButton_;
    std::vector<ns::Ref<ui::Label>> sectionTitleLabels_;
    std::vector<ns::Ref<ui::Label>> summaryNameLabels_;
    std::vector<ns::Ref<ui::Label>> summaryDetailLabels_;
};
