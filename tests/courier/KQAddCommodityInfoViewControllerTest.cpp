/*
 * Tests the goods form: `open` parses the given JSON into the form's info dictionary and pushes a
 * new form onto the host's navigation stack. Each test then drives the form with host taps,
 * typing, pasting and passes of the clock, and `close` pops it before the next case. The fixture
 * keeps the latest form in `form_`, so it outlives the loop's local copy and is released in
 * `TearDown` before the base teardown runs. The checks cover the count's range, the name and
 * remark limits, the notice posted on saving, and a reference image.
 */
#include "courier/KQAddCommodityInfoViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "courier/KQCourierNotifications.h"
#include "platform/ns/Json.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/Pasteboard.h"
#include "tests/courier/CourierFixture.h"
#include "tests/courier/NoticeRecorder.h"
#include "tests/support/ReferenceImage.h"

namespace {

class GoodsForm : public CourierFixture {
protected:
    void SetUp() override {
        CourierFixture::SetUp();
        // Only the host is started; unlike the screen fixture, no account is signed in for these
        // tests.
        startHost();
    }
    void TearDown() override {
        // Drops the fixture's hold on the last form opened before the base fixture tears down the
        // host it was pushed into.
        form_.reset();
        CourierFixture::TearDown();
    }

    ns::Ref<KQAddCommodityInfoViewController> open(const std::string& goodsJSON = "{}") {
        form_ = ns::make<KQAddCommodityInfoViewController>();
        // The default "{}" gives an empty info dictionary, so the form starts from its own values,
        // as in the first count case.
        form_->setInfo(ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(goodsJSON)));
        push(form_);
        return form_;
    }
    void close() {
        // The pop is not animated, and one run of the host loop lets it finish before the next
        // case opens a new form.
        navigation_->popViewControllerAnimated(false);
        host_->runOnce();
    }
    // Types into the input as the keyboard would; a line break is the return key.
    void typeInto(ui::View& input, const std::string& text) {
        ASSERT_TRUE(input.becomeFirstResponder());
        // Only a lone line break is sent as the return key. Any other string, even one that
        // contains a line break, goes through `type` as text.
        if (text == "\n") {
            host_->pressReturn();
        } else {
            host_->type(text);
        }
    }

    ns::Ref<KQAddCommodityInfoViewController> form_;
};

TEST_F(GoodsForm, TheCountStaysWithinOneAndNinetyNine) {
    struct Case {
        std::string goods;
        std::vector<char> taps;
        std::uint64_t shown;
    };
    // Worked cases: no number or a number of 0 shows 1, and '-' at 1 stays at 1. The string "3" is
    // read as 3, and '-' gives 2. From 98, two '+' taps give 99, with the second held at the top.
    // A stored 150 is shown as it is until a tap, and then '+' brings it down to 99.
    const std::vector<Case> cases = {
        {"{}", {}, 1},
        {"{}", {'-'}, 1},
        {R"({"number": 0})", {}, 1},
        {R"({"number": "3"})", {'-'}, 2},
        {R"({"number": 98})", {'+', '+'}, 99},
        {R"({"number": 150})", {}, 150},
        {R"({"number": 150})", {'+'}, 99},
    };
    for (const auto& c : cases) {
        auto form = open(c.goods);
        for (char tap : c.taps) {
            // The taps go through the host as a finger would, so the buttons' own actions run. The
            // assertion stops the case if a button cannot be tapped.
            ASSERT_TRUE(host_->tap(tap == '+' ? *form->addButton() : *form->decreaseButton()));
        }
        EXPECT_EQ(form->theNumber(), c.shown) << c.goods;
        // The label is checked alongside `theNumber`, so the value shown and the value kept must
        // agree.
        EXPECT_EQ(form->numberLabel()->text(), std::to_string(c.shown)) << c.goods;
        close();
    }
}

TEST_F(GoodsForm, TheNameTakesTenChineseCharacters) {
    auto form = open();
    EXPECT_FALSE(form->nextButton()->isEnabled());
    // Ten characters fill the name's limit exactly. The next button is enabled only once the name
    // holds more than blanks, as the second half of this test shows.
    typeInto(*form->nameTextFiled(), "一二三四五六七八九十");
    EXPECT_EQ(form->nameTextFiled()->text(), "一二三四五六七八九十");
    EXPECT_TRUE(form->nextButton()->isEnabled());
    // The field is still first responder, so this eleventh character goes straight to it.
    host_->type("多");
    EXPECT_EQ(form->nameTextFiled()->text(), "一二三四五六七八九十") << "an eleventh is refused";
    close();

    form = open();
    // A name of blanks alone keeps the next button off. One real character typed after them turns
    // it on, with the blanks still in the text.
    typeInto(*form->nameTextFiled(), "   ");
    EXPECT_FALSE(form->nextButton()->isEnabled()) << "blanks only";
    host_->type("书");
    EXPECT_TRUE(form->nextButton()->isEnabled());
}

// A paste goes in at the caret cut to what the limit leaves, and what follows the caret stays.
TEST_F(GoodsForm, APasteAtTheCaretIsCutToWhatTheLimitLeaves) {
    auto form = open();
    typeInto(*form->nameTextFiled(), "书包");
    // The caret now sits between 书 and 包. Ten characters are pasted into a name of two: the limit
    // of ten leaves room for eight, so 一 to 八 go in and 包 stays after them. The caret ends at 1 +
    // 8 = 9.
    ASSERT_TRUE(host_->moveInsertionPoint(ui::TextMovement::Left));
    ui::Pasteboard::generalPasteboard()->setString("一二三四五六七八九十");
    ASSERT_TRUE(host_->paste());
    EXPECT_EQ(form->nameTextFiled()->text(), "书一二三四五六七八包");
    EXPECT_EQ(form->nameTextFiled()->insertionPoint(), 9u);

    // The remark field is the one reached through `addressTextFiled`. Counting an ASCII letter as
    // half of a Chinese character, 易碎 is 2, so a paste at Home keeps 36 x's (18), which brings the
    // total to the 20 the message names.
    typeInto(*form->addressTextFiled(), "易碎");
    ASSERT_TRUE(host_->moveInsertionPoint(ui::TextMovement::Home));
    ui::Pasteboard::generalPasteboard()->setString(std::string(50, 'x'));
    ASSERT_TRUE(host_->paste());
    EXPECT_EQ(form->addressTextFiled()->text(), std::string(36, 'x') + "易碎");
    EXPECT_EQ(form->addressTextFiled()->insertionPoint(), 36u);
}

TEST_F(GoodsForm, TheRemarkIsCutBackAndReported) {
    struct Case {
        std::string stored;
        std::string typed;
        std::string kept;
    };
    // 38 letters plus 中 come to 19 + 1 = 20 and are kept. 39 letters plus 中 come to 20.5, so the
    // return key cuts the last character and leaves 39 letters. 41 typed letters (20.5) are held
    // at 40.
    const std::string ascii38(38, 'a');
    const std::string ascii39(39, 'a');
    const std::vector<Case> cases = {
        {"", std::string(41, 'b'), std::string(40, 'b')},
        {ascii38 + "中", "\n", ascii38 + "中"},
        {ascii39 + "中", "\n", ascii39},
    };
    for (const auto& c : cases) {
        auto form = open();
        // `setText` puts the stored text in without the typing limit. The input typed next is what
        // sets off the check.
        form->addressTextFiled()->setText(c.stored);
        typeInto(*form->addressTextFiled(), c.typed);
        EXPECT_EQ(form->addressTextFiled()->text(), c.kept) << c.stored;
        close();
    }

    // While the remark's display length stays above 20, every change says so again.
    auto form = open(R"({"name": "书", "remark": "一二三四五六七八九十一二三四五六七八九十一"})");
    EXPECT_EQ(shownHUDText(form->view()), "备注最长不能超过20个字");
    EXPECT_FALSE(form->nextButton()->isEnabled());
    EXPECT_TRUE(form->textViewPlaceholderLabel()->isHidden());
    EXPECT_FALSE(form->clearButton()->isHidden());
    // The return key counts as a change, so the message is shown again beside the first: two HUDs
    // at once.
    typeInto(*form->addressTextFiled(), "\n");
    EXPECT_EQ(huds(form->view()).size(), 2u);
    // After two seconds both HUDs have hidden.
    pass(2.0);
    EXPECT_TRUE(huds(form->view()).empty());
    // `clearAction` empties the remark, brings back the placeholder and hides the clear button.
    form->clearAction(nullptr);
    EXPECT_EQ(form->addressTextFiled()->text(), "");
    EXPECT_FALSE(form->textViewPlaceholderLabel()->isHidden());
    EXPECT_TRUE(form->clearButton()->isHidden());
}

TEST_F(GoodsForm, SavingAnnouncesTheGoodsAndCloses) {
    // Records only the goods notice, so the count below shows how many saves were announced.
    NoticeRecorder notices({KQAddCommodityNotification});
    auto form = open(R"({"number": 3})");
    typeInto(*form->nameTextFiled(), "书");
    // `loginAction` is the form's save. One run of the host loop lets the notice be posted before
    // it is read.
    form->loginAction(nullptr);
    host_->runOnce();
    ASSERT_EQ(notices.notices.size(), 1u);
    auto goods = notices.notices[0].userInfo;
    ASSERT_TRUE(goods);
    // The goods go out as the notice's user info, with the keys in this order and the number 3
    // taken from the JSON the form was opened with.
    EXPECT_EQ(ns::JSONSerialization::stringWithJSONObject(goods), R"({"name":"书","remark":"","number":3})");
    pass(0.5);
    EXPECT_NE(navigation_->topViewController(), form);

    // A name longer than ten only when its blanks count is refused on saving.
    form = open();
    // `setText` bypasses the typing limit: ten characters plus a trailing blank make eleven.
    form->nameTextFiled()->setText("一二三四五六七八九十 ");
    form->loginAction(nullptr);
    EXPECT_EQ(shownHUDText(form->view()), "您输入的名字有误");
    // The refused save posts nothing, so the recorder still holds only the first save's notice.
    EXPECT_EQ(notices.notices.size(), 1u);
}

TEST_F(GoodsForm, LooksAsTheReference) {
    auto form = open(R"({"name": "书和文件", "number": 2, "remark": "请轻放"})");
    // Half a second lets the push settle before the window is compared with the stored reference
    // image.
    host_->runFor(0.5);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "courier/goods_form.png"));
}

}  // namespace
