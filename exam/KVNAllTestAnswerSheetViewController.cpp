/*
 * Adapts the exam answer sheet to a practice set. The grid is placed section by section from the
 * section answers, and the submission body is built from those same answers. The report screen
 * receives this sheet's arrays, the section data and the reply.
 */
#include "exam/KVNAllTestAnswerSheetViewController.h"

#include "exam/KVNExamAllTestResultViewController.h"
#include "exam/KVNPracticeSet.h"
#include "exam/KVNSectionGrid.h"

double KVNAllTestAnswerSheetViewController::placeGridButtons(ui::ScrollView& gridView, const KVNAnswerGridLayout& grid,
                                                             const KVNAnswerGridStyle& style) {
    // Without an answer-mark array the page count is zero, so no page buttons are placed.
    const std::size_t pageCount = answerIndexsArray() ? answerIndexsArray()->count() : 0;
    KVNSectionGridPlacement placement = placeSectionGrid(
        gridView, basicType_, realAnswerDict_, pageCount, grid, 0, [&](std::size_t page, const cg::Rect& frame) {
            // Each button shows its 1-based page number, so page 0 reads "1".
            addGridButton(gridView, style, page, std::to_string(page + 1), frame);
        });
    // The placed section titles are kept for sectionTitleLabels; the placement's lastTop is what
    // this override returns.
    sectionTitleLabels_ = std::move(placement.titles);
    return placement.lastTop;
}

ns::Ref<ns::Dictionary> KVNAllTestAnswerSheetViewController::submissionBody() const {
    return practiceSetSubmission(realAnswerDict_);
}

ns::Ref<ui::ViewController> KVNAllTestAnswerSheetViewController::makeResultVC(const ns::Id& reply) const {
    auto report = ns::make<KVNExamAllTestResultViewController>();
    report->setInfo(ns::cast<ns::Dictionary>(reply));
    report->setBasicType(basicType_);
    report->setTestDataArray(testDataArray());
    report->setAnswersArray(answersArray());
    report->setAnswerIndexsArray(answerIndexsArray());
    report->setRealAnswerDict(realAnswerDict_);
    report->setRealData(realData_);
    report->setTypeStr(typeStr());
    return report;
}
