/*
 * Lays out the analysis panel under one answered page: fixed captions, the right and chosen
 * options, a verdict, the source, the explanation, a grammar video button when the page has a
 * video link, and a listening transcript when it has one. analysisTexts reads all of these from
 * the page dictionary, and both heightOfAnalyzeView and setData use it, so the height and the
 * layout measure the same texts. Labels are stacked top to bottom with placeUnder, and a running
 * bottom edge decides where each optional part goes. The video button plays nothing itself; it
 * posts a notification carrying the link.
 */
#include "exam/KVNExamAnalyzeView.h"

#include "exam/KVNExamSizes.h"
#include "exam/KVNQuestionRecords.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/LZShownText.h"
#include "ui/ViewSizes.h"

namespace {

// chosen and right are option numbers; getIndexString turns them into letters only when shown.
struct AnalysisTexts {
    std::int64_t chosen = 0;
    std::int64_t right = 0;
    std::string explanation;
    std::string source;
    std::string transcript;
    std::string videoURL;
};

// The texts as the view shows and measures them: the one-line source as a row does, the
// explanation and the transcript up to their own bound.
AnalysisTexts analysisTexts(const ns::Ref<ns::Dictionary>& page) {
    // The explanation and the right answer come from the content of the page's item, while the
    // transcript and the video link come from the page's own content. A missing string becomes
    // empty, which hides the button or the transcript later.
    const ns::Ref<ns::Dictionary> itemContent = lz_dictForKey(itemOfPage(page), KVNQuestionContentKey);
    const ns::Ref<ns::Dictionary> pageContent = lz_dictForKey(page, KVNQuestionContentKey);
    constexpr std::size_t limit = KVNExamAnalyzeView::kShownTextLimit;
    return {lz_integerForKey(page, KVNAnswerMarkHasDoneKey),
            lz_integerForKey(itemContent, KVNContentAnswerIndexKey),
            shownText(lz_stringForKey(itemContent, KVNContentAnalysisKey).value_or(""), limit),
            shownText(lz_stringForKey(page, KVNQuestionSourceKey).value_or("")),
            shownText(lz_stringForKey(pageContent, KVNContentOriginalTextKey).value_or(""), limit),
            lz_stringForKey(pageContent, KVNContentVideoURLKey).value_or("")};
}

ns::Ref<ui::Font> analysisFont() {
    return ui::Font::systemFontOfSize(examSize(14));
}

double margin() {
    return examSize(25);
}

double gap() {
    return examSize(10);
}

double videoButtonHeight() {
    return examSize(24);
}

// The height of the text wrapped to width in the panel's 14-size font, bounded at 1000 points.
double analyzeTextHeight(const std::string& text, double width) {
    return ui::sizeWithFont(text, *analysisFont(), {width, 1000}, ui::LineBreakMode::WordWrap).height;
}

// Every stacked element shares the left margin; the default spacing of 0 sets it flush under the
// view above.
void placeUnder(ui::View& view, const ui::View& above, double spacing = 0) {
    setLeft(view, margin());
    setTop(view, bottom(above) + spacing);
}

}  // namespace

KVNExamAnalyzeView::KVNExamAnalyzeView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(skinColorForKey("MainFeedRetweetBackgroundColor"));
    tipsTopLabel_ = addLabel("答案解析：");
    answerLabel_ = addLabel(std::nullopt);
    rightLabel_ = addLabel(std::nullopt);
    sourceTipsLabel_ = addLabel("来源：");
    sourceLabel_ = addLabel(std::nullopt);
    analyzeTipsLabel_ = addLabel("解析：");
    analyzeLabel_ = addLabel(std::nullopt);
    analyzeLabel_->setNumberOfLines(0);
    analyzeLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    originTipsLabel_ = addLabel("听力原文：");
    originTipsLabel_->setHidden(true);
    originLabel_ = addLabel(std::nullopt);
    originLabel_->setNumberOfLines(0);
    originLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    originLabel_->setHidden(true);

    grammarVideoButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // A state gets a centre-stretched background only when its skin image loads; otherwise that
    // state keeps none.
    for (const auto& [name, state] : {std::pair{"btn_list_profile_normal.png", ui::ControlStateNormal},
                                      std::pair{"btn_list_profile_active.png", ui::ControlStateHighlighted}}) {
        if (const ns::Ref<ui::Image> image = skinImageNamed(name))
            grammarVideoButton_->setBackgroundImage(stretchableImageByCenter(*image), state);
    }
    grammarVideoButton_->setTitle("语法视频解析", ui::ControlStateNormal);
    grammarVideoButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    const double titleSize = examSize(18);
    grammarVideoButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(titleSize));
    // The width allows six characters of the title size, matching the six-character title, plus
    // 20. With examSize(18) at 18, that is 128.
    setSize(*grammarVideoButton_, {6 * titleSize + 20, videoButtonHeight()});
    grammarVideoButton_->addTarget(ns::Ref<KVNExamAnalyzeView>(ns::retained(this)), &KVNExamAnalyzeView::openVideo,
                                   ui::ControlEventTouchUpInside);
    addSubview(grammarVideoButton_);
}

// Only fixed captions are sized here; value labels stay unsized until setData fills them.
ns::Ref<ui::Label> KVNExamAnalyzeView::addLabel(std::optional<std::string> fixedText) {
    auto label = ns::make<ui::Label>();
    label->setTextColor(skinColorForKey("KVNMainContentTextColor"));
    label->setFont(analysisFont());
    if (fixedText) {
        label->setText(std::move(fixedText));
        label->sizeToFit();
    }
    setLeft(*label, margin());
    addSubview(label);
    return label;
}

std::string KVNExamAnalyzeView::getIndexString(std::int64_t option) {
    return optionLetter(option);
}

double KVNExamAnalyzeView::heightOfAnalyzeView(const ns::Ref<ns::Dictionary>& page) {
    const AnalysisTexts texts = analysisTexts(page);
    const double width = ui::Application::sharedApplication()->screenSize().width - 2 * margin();
    const double line = examSize(14);
    // The base is the explanation plus two 19-unit insets, seven line heights and two gaps. A
    // transcript adds its own height, two gaps and a caption line, and a video link adds the
    // button and two gaps. This width comes from the screen, whereas setData uses the view's
    // bounds.
    double height = analyzeTextHeight(texts.explanation, width) + 2 * examSize(19) + 7 * line + 2 * gap();
    if (!texts.transcript.empty()) height += analyzeTextHeight(texts.transcript, width) + 2 * gap() + line;
    if (!texts.videoURL.empty()) height += videoButtonHeight() + 2 * gap();
    return height;
}

void KVNExamAnalyzeView::setData(ns::Ref<ns::Dictionary> data) {
    data_ = std::move(data);
    const AnalysisTexts texts = analysisTexts(data_);
    const double width = this->bounds().size.width - 2 * margin();
    const std::string right = getIndexString(texts.right);
    const std::string chosen = getIndexString(texts.chosen);
    // An option number that yields no letter shows kNoAnswerText in place of the chosen answer.
    answerLabel_->setText("正确答案是：" + right + "，你的答案是：" + (chosen.empty() ? kNoAnswerText : chosen));
    answerLabel_->sizeToFit();
    // The verdict compares the raw option numbers, not their letters.
    rightLabel_->setText(texts.chosen == texts.right ? "回答正确" : "回答错误");
    rightLabel_->sizeToFit();
    sourceLabel_->setText(texts.source);
    sourceLabel_->sizeToFit();

    setTop(*tipsTopLabel_, examSize(19));
    placeUnder(*answerLabel_, *tipsTopLabel_);
    placeUnder(*rightLabel_, *answerLabel_);
    placeUnder(*sourceTipsLabel_, *rightLabel_, gap());
    placeUnder(*sourceLabel_, *sourceTipsLabel_);
    placeUnder(*analyzeTipsLabel_, *sourceLabel_, gap());
    analyzeLabel_->setText(texts.explanation);
    setSize(*analyzeLabel_, {width, analyzeTextHeight(texts.explanation, width)});
    placeUnder(*analyzeLabel_, *analyzeTipsLabel_);
    // end tracks the lowest view placed so far, so the transcript goes under the button when it
    // shows and under the explanation otherwise.
    double end = bottom(*analyzeLabel_);

    grammarVideoButton_->setHidden(texts.videoURL.empty());
    if (!texts.videoURL.empty()) {
        setLeft(*grammarVideoButton_, margin());
        setTop(*grammarVideoButton_, end + gap());
        end = bottom(*grammarVideoButton_);
    }

    const bool hasTranscript = !texts.transcript.empty();
    originTipsLabel_->setHidden(!hasTranscript);
    originLabel_->setHidden(!hasTranscript);
    if (hasTranscript) {
        setTop(*originTipsLabel_, end + gap());
        originLabel_->setText(texts.transcript);
        setSize(*originLabel_, {width, analyzeTextHeight(texts.transcript, width)});
        placeUnder(*originLabel_, *originTipsLabel_);
    }
}

void KVNExamAnalyzeView::openVideo(const ns::Id&) {
    // The link is read again from data_ rather than stored, so it always follows the last setData.
    const AnalysisTexts texts = analysisTexts(data_);
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        KVNPlayVideoNotification, ns::retained(this),
        ns::Dictionary::of({{KVNPlayVideoURLKey, ns::str(texts.videoURL)}}));
}
