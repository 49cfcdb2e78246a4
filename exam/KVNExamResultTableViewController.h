#pragma once

// The report of a submitted per-type exercise ("练习报告"), worked out on the device from the
// answers the exercise recorded: the right count, the grid of all pages coloured right, wrong or
// open, the submit time and a summary with the accuracy. It opens the analysis of the wrong
// pages, of all pages, or of all pages from one page of the grid.

#include <cstdint>
#include <optional>
#include <string>

#include "exam/KVNExamResultHeaderView.h"
#include "exam/KVNReportParts.h"
#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "ui/LZViewController.h"

class KVNExamResultTableViewController : public LZViewController {
    NS_OBJECT(KVNExamResultTableViewController, LZViewController)
public:
    KVNExamResultTableViewController();

    // The submission reply, kept but not read.
    const ns::Ref<ns::Dictionary>& info() const { return info_; }
    void setInfo(ns::Ref<ns::Dictionary> info) { info_ = std::move(info); }
    const ns::Ref<ns::Array>& testDataArray() const { return testDataArray_; }
    void setTestDataArray(ns::Ref<ns::Array> pages) { testDataArray_ = std::move(pages); }
    const ns::Ref<ns::MutableArray>& answersArray() const { return answersArray_; }
    void setAnswersArray(ns::Ref<ns::MutableArray> results) { answersArray_ = std::move(results); }
    const ns::Ref<ns::MutableArray>& answerIndexsArray() const { return answerIndexsArray_; }
    void setAnswerIndexsArray(ns::Ref<ns::MutableArray> marks) { answerIndexsArray_ = std::move(marks); }
    const std::optional<std::string>& typeStr() const { return typeStr_; }
    void setTypeStr(std::optional<std::string> typeStr) { typeStr_ = std::move(typeStr); }

    std::uint64_t rightNum() const { return rightNum_; }
    const ns::Ref<ns::MutableArray>& wrongAnswerArray() const { return wrongAnswerArray_; }
    const ns::Ref<ns::MutableArray>& wrongAnswerIndexsArray() const { return wrongAnswerIndexsArray_; }
    const ns::Ref<ns::MutableArray>& wrongTestDataArray() const { return wrongTestDataArray_; }
    const ns::Ref<KVNExamResultHeaderView>& headerView() const { return headerView_; }
    const ns::Ref<ui::Label>& sourceLabel() const { return sourceLabel_; }
    const ns::Ref<ui::Label>& timeLabel() const { return timeLabel_; }
    const ns::Ref<ui::Label>& summaryLabel() const { return summaryLabel_; }
    const ns::Ref<ui::Button>& wrongButton() const { return wrongButton_; }
    const ns::Ref<ui::Button>& allButton() const { return allButton_; }
    const ns::Ref<ui::ScrollView>& scrollView() const { return scrollView_; }
    KVNExerciseCounts counts() const;

    void viewDidLoad() override;
    void configData();
    void configSourceView();
    void configSubmitButton();
    void submitWrongAction(const ns::Id& sender);
    void submitAction(const ns::Id& sender);
    void indexAction(const ns::Id& sender);

private:
    void openAnalysis(const ns::Ref<ns::Array>& pages, const ns::Ref<ns::MutableArray>& results,
                      const ns::Ref<ns::MutableArray>& marks, std::uint64_t firstPage);
    // Under the grid: "考试情况", the exercise and the counts; answers the panel's bottom.
    double addSummary(double top);

    ns::Ref<ns::Dictionary> info_;
    ns::Ref<ns::Array> testDataArray_;
    ns::Ref<ns::MutableArray> answersArray_;
    ns::Ref<ns::MutableArray> answerIndexsArray_;
    std::optional<std::string> typeStr_;
    std::uint64_t rightNum_ = 0;
    ns::Ref<ns::MutableArray> wrongAnswerArray_;
    ns::Ref<ns::MutableArray> wrongAnswerIndexsArray_;
    ns::Ref<ns::MutableArray> wrongTestDataArray_;
    ns::Ref<KVNExamResultHeaderView> headerView_;
    ns::Ref<ui::Label> sourceLabel_;
    ns::Ref<ui::Label> timeLabel_;
    ns::Ref<ui::Label> summaryLabel_;
    ns::Ref<ui::Button> wrongButton_;
    ns::Ref<ui::Button> allButton_;
    ns::Ref<ui::ScrollView> scrollView_;
};
