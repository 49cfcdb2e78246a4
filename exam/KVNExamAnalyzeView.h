#pragma once

// The analysis under an answered page: the right answer and the user's as letters, whether the
// answer was right, the question's source, the explanation, a button that plays the explanation
// video when there is one, and the listening transcript when there is one. A group page takes
// the answer and explanation from its sub-question and the rest from the group. A text of the
// page longer than its bound shows, and is measured by, its start only (shownText).

#include <cstddef>
#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

inline constexpr const char* KVNPlayVideoNotification = "KVNPlayVideo";
inline constexpr const char* KVNPlayVideoURLKey = "videoURL";

class KVNExamAnalyzeView : public ui::View {
    NS_OBJECT(KVNExamAnalyzeView, ui::View)
public:
    // Stands for the user's answer on a page answered with no option.
    static constexpr const char* kNoAnswerText = "未作答";
    // The most characters (UTF-16 units) shown of an explanation or a transcript: far above any
    // real one, while a text of any size would be laid out whole on the main thread.
    static constexpr std::size_t kShownTextLimit = 20000;

    explicit KVNExamAnalyzeView(const cg::Rect& frame);

    // The view's height for the page, at the screen's width.
    static double heightOfAnalyzeView(const ns::Ref<ns::Dictionary>& page);
    // "A" to "E"; an option number outside them has no letter.
    static std::string getIndexString(std::int64_t option);

    const ns::Ref<ns::Dictionary>& data() const { return data_; }
    // Keeps the page (merged with its mark) and lays the view out for it.
    void setData(ns::Ref<ns::Dictionary> data);

    // Asks for the page's video to be played.
    void openVideo(const ns::Id& sender);

    const ns::Ref<ui::Label>& tipsTopLabel() const { return tipsTopLabel_; }
    const ns::Ref<ui::Label>& answerLabel() const { return answerLabel_; }
    const ns::Ref<ui::Label>& rightLabel() const { return rightLabel_; }
    const ns::Ref<ui::Label>& sourceTipsLabel() const { return sourceTipsLabel_; }
    const ns::Ref<ui::Label>& sourceLabel() const { return sourceLabel_; }
    const ns::Ref<ui::Label>& analyzeTipsLabel() const { return analyzeTipsLabel_; }
    const ns::Ref<ui::Label>& analyzeLabel() const { return analyzeLabel_; }
    const ns::Ref<ui::Button>& grammarVideoButton() const { return grammarVideoButton_; }
    const ns::Ref<ui::Label>& originTipsLabel() const { return originTipsLabel_; }
    const ns::Ref<ui::Label>& originLabel() const { return originLabel_; }

private:
    ns::Ref<ui::Label> addLabel(std::optional<std::string> fixedText);

    ns::Ref<ns::Dictionary> data_;
    ns::Ref<ui::Label> tipsTopLabel_;
    ns::Ref<ui::Label> answerLabel_;
    ns::Ref<ui::Label> rightLabel_;
    ns::Ref<ui::Label> sourceTipsLabel_;
    ns::Ref<ui::Label> sourceLabel_;
    ns::Ref<ui::Label> analyzeTipsLabel_;
    ns::Ref<ui::Label> analyzeLabel_;
    ns::Ref<ui::Button> grammarVideoButton_;
    ns::Ref<ui::Label> originTipsLabel_;
    ns::Ref<ui::Label> originLabel_;
};
