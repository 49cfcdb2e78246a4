#pragma once

// The answer sheet of a per-type exercise ("答题卡"): a button per page that shows whether the
// page is answered and jumps back to it, and the submission of the exercise. After a successful
// submission the exercise leaves the stack and its report stands on the root screen. Opened from
// an analysis it shows right and wrong answers and submits nothing.

#include <optional>
#include <string>

#include "exam/KVNAnswerGrid.h"
#include "exam/KVNExamRequests.h"
#include "platform/ns/Notification.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "ui/LZViewController.h"

// Nothing posts it; a sheet that hears it leaves for the root screen.
inline constexpr const char* KVNExamResultClosedNotification = "ExamResultClosed";

class KVNExamAnswerSheetViewController : public LZViewController {
    NS_OBJECT(KVNExamAnswerSheetViewController, LZViewController)
public:
    static constexpr double kGridTop = 100;

    KVNExamAnswerSheetViewController();
    ~KVNExamAnswerSheetViewController() override;

    // The exercise's own arrays, not copies.
    const ns::Ref<ns::MutableArray>& answerIndexsArray() const { return answerIndexsArray_; }
    void setAnswerIndexsArray(ns::Ref<ns::MutableArray> marks) { answerIndexsArray_ = std::move(marks); }
    const ns::Ref<ns::MutableArray>& answersArray() const { return answersArray_; }
    void setAnswersArray(ns::Ref<ns::MutableArray> results) { answersArray_ = std::move(results); }
    const ns::Ref<ns::Array>& testDataArray() const { return testDataArray_; }
    void setTestDataArray(ns::Ref<ns::Array> pages) { testDataArray_ = std::move(pages); }
    const std::optional<std::string>& path() const { return path_; }
    void setPath(std::optional<std::string> path) { path_ = std::move(path); }
    const std::optional<std::string>& typeStr() const { return typeStr_; }
    void setTypeStr(std::optional<std::string> typeStr) { typeStr_ = std::move(typeStr); }
    bool isAnalyze() const { return isAnalyze_; }
    void setIsAnalyze(bool analyze) { isAnalyze_ = analyze; }
    const ns::Ref<ui::Button>& submitButton() const { return submitButton_; }
    const ns::Ref<ui::ScrollView>& gridView() const { return gridView_; }
    bool isSubmitting() const { return requests_.isRunning(); }

    void viewDidLoad() override;
    void configSubmitButton();
    void indexAction(const ns::Id& sender);
    void submitAction(const ns::Id& sender);
    // Replaces the exercise by its report, standing on the root screen.
    void openResultVC(const ns::Id& reply);
    void examResultClosed(const ns::Ref<ns::Notification>& notification);

protected:
    // Puts the page buttons into the grid; answers the top of the last row (0 without buttons).
    virtual double placeGridButtons(ui::ScrollView& gridView, const KVNAnswerGridLayout& grid,
                                    const KVNAnswerGridStyle& style);
    // The button of the page, its look from the page's mark and result, jumping back to it.
    void addGridButton(ui::ScrollView& gridView, const KVNAnswerGridStyle& style, std::size_t page,
                       const std::string& title, const cg::Rect& frame);
    virtual ns::Ref<ns::Dictionary> submissionBody() const;
    // The report of the submission's reply, handed the sheet's arrays.
    virtual ns::Ref<ui::ViewController> makeResultVC(const ns::Id& reply) const;

private:
    void configGrid();

    ns::Ref<ns::MutableArray> answerIndexsArray_;
    ns::Ref<ns::MutableArray> answersArray_;
    ns::Ref<ns::Array> testDataArray_;
    std::optional<std::string> path_;
    std::optional<std::string> typeStr_;
    bool isAnalyze_ = false;
    ns::Ref<ui::Button> submitButton_;
    ns::Ref<ui::ScrollView> gridView_;
    KVNExamRequests requests_;
};
