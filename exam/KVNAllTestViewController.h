#pragma once

// A whole practice set of one exam (a past paper, a level test or a forecast set): fetched once,
// its questions laid out as pages in the exam's own section order and answered page by page.
// Every answer is recorded for its page and in its section's answers, which the practice-set
// answer sheet then hands in. The bar adds the page's question to the favourites. The pages,
// the answer sheet's opening on "OpenExamIndex" and the bar are those of the exercise screen.

#include <cstdint>

#include "exam/KVNExamViewController.h"

class KVNAllTestViewController : public KVNExamViewController {
    NS_OBJECT(KVNAllTestViewController, KVNExamViewController)
public:
    KVNAllTestViewController();

    // Registers the maker through which the home screen opens this screen.
    static void registerScreenMaker();

    std::uint64_t basicType() const { return basicType_; }
    void setBasicType(std::uint64_t type) { basicType_ = type; }
    // The reply, a practice set; nil until it arrives.
    const ns::Ref<ns::Dictionary>& realData() const { return realData_; }
    // The results of every section, the body of the submission; nil until the reply arrives.
    const ns::Ref<ns::MutableDictionary>& realAnswerDict() const { return realAnswerDict_; }

    void loadData() override;
    // Builds the pages and the section answers from the reply (nil: no pages) and shows page 0.
    void setupData(const ns::Ref<ns::Dictionary>& reply);
    // Shows the first page and starts every page unanswered: its result the placeholder, its
    // mark empty.
    void configData() override;
    void openSheetAction() override;
    void favAction(const ns::Id& sender) override;

protected:
    void recordAnswerOnPage(std::size_t page, KVNExamContainerView& view, std::int64_t option) override;

private:
    std::uint64_t basicType_ = 0;
    ns::Ref<ns::Dictionary> realData_;
    ns::Ref<ns::MutableDictionary> realAnswerDict_;
};
