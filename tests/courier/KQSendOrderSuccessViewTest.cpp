/*
 * Checks the order-sent panel by building a KQSendOrderSuccessView with a fixed 375×126 frame and
 * passing it a postman dictionary parsed from JSON through setOrderInfo. The panel is then added
 * to the top screen of the fixture's navigation stack, and the host runs one pass so layout
 * happens. The tests compare label texts, hidden flags and edges against fixed offsets, check the
 * button frames and titles, and match the whole window against a reference image. One test calls
 * setOrderInfo a second time to check that the panel lays itself out again for new data.
 */
#include "courier/KQSendOrderSuccessView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ns/Json.h"
#include "tests/courier/CourierScreenFixture.h"
#include "tests/support/ReferenceImage.h"
#include "ui/ViewSizes.h"

namespace {

// The panel size is used both for the frame and for the expected edges of the full-width buttons
// and the separator.
constexpr double kPanelWidth = 375;
constexpr double kPanelHeight = 126;

// Turns a test's JSON text into the dictionary form that setOrderInfo takes.
ns::Ref<ns::Dictionary> postman(const std::string& json) {
    return ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(json));
}

class OrderSentPanel : public CourierScreenFixture {
protected:
    // The panel over the opener screen, below the bar.
    ns::Ref<KQSendOrderSuccessView> show(const std::string& json) {
        // The info is set before the panel joins the view tree, and runOnce then gives layout a
        // pass, so the caller can read frames right away.
        auto panel = ns::make<KQSendOrderSuccessView>(cg::makeRect(0, 200, kPanelWidth, kPanelHeight));
        panel->setOrderInfo(postman(json));
        navigation_->topViewController()->view()->addSubview(panel);
        host_->runOnce();
        return panel;
    }
};

TEST_F(OrderSentPanel, ShowsTheCourier) {
    auto panel = show(R"({"name": "张建国", "company": "顺丰速运", "phone": "13912345678", "job_num": "SF0231"})");
    EXPECT_TRUE(isSkinImage(panel->avatarImageView()->image(), "postman_avatar.png"));
    EXPECT_EQ(panel->nameLabel()->text(), "张建国");
    EXPECT_EQ(panel->numberLabel()->text(), "工号：SF0231");
    EXPECT_EQ(panel->companyNameLabel()->text(), "顺丰速运");
    EXPECT_FALSE(panel->numberLabel()->isHidden());
    EXPECT_FALSE(panel->companyNameLabel()->isHidden());
    // The name starts 82 points in (15 + 55 + 12), which is the same left edge the nameless layout
    // keeps in the next test.
    EXPECT_EQ(left(*panel->nameLabel()), 15 + 55 + 12);
    EXPECT_EQ(top(*panel->nameLabel()), 20);
    // The company label sits 12 to the right of the name and shares its bottom edge, and the
    // number label starts under the name, 5 lower.
    EXPECT_EQ(left(*panel->companyNameLabel()), right(*panel->nameLabel()) + 12);
    EXPECT_EQ(bottom(*panel->companyNameLabel()), bottom(*panel->nameLabel()));
    EXPECT_EQ(left(*panel->numberLabel()), left(*panel->nameLabel()));
    EXPECT_EQ(top(*panel->numberLabel()), bottom(*panel->nameLabel()) + 5);
}

TEST_F(OrderSentPanel, WithoutANameShowsTheCompanyBesideTheLogo) {
    // With no name and no phone, the avatar switches to the logo, the name label carries the
    // company, and the name is centred on the avatar's vertical middle.
    auto panel = show(R"({"company": "顺丰速运", "job_num": "SF0231"})");
    EXPECT_TRUE(isSkinImage(panel->avatarImageView()->image(), "sf_logo.png"));
    EXPECT_EQ(panel->nameLabel()->text(), "顺丰速运");
    EXPECT_TRUE(panel->numberLabel()->isHidden()) << "no job number";
    EXPECT_TRUE(panel->companyNameLabel()->isHidden());
    EXPECT_EQ(left(*panel->nameLabel()), 15 + 55 + 12);
    EXPECT_EQ(centerY(*panel->nameLabel()), centerY(*panel->avatarImageView()));

    // Given a courier afterwards, the panel shows all three again.
    panel->setOrderInfo(postman(R"({"name": "李秀英", "company": "中通快递", "job_num": "ZT1187"})"));
    // No runOnce runs between the second setOrderInfo and these checks, so setOrderInfo itself
    // must restore the hidden flags and the name's top edge of 20.
    EXPECT_FALSE(panel->numberLabel()->isHidden());
    EXPECT_FALSE(panel->companyNameLabel()->isHidden());
    EXPECT_EQ(top(*panel->nameLabel()), 20);
}

TEST_F(OrderSentPanel, ButtonsSitUnderThePicture) {
    auto panel = show(R"({"name": "张建国", "company": "顺丰速运", "job_num": "SF0231"})");
    // For a 375-wide panel, (375 - 45) / 2 = 165, so the row is 15 + 165 + 15 + 165 + 15 = 375.
    // The right button therefore starts at 195.
    const double buttonWidth = std::floor((kPanelWidth - 45) / 2);
    EXPECT_EQ(panel->orderDetailButton()->frame(), cg::makeRect(15, 75, buttonWidth, 40));
    EXPECT_EQ(panel->goHomeButton()->frame(), cg::makeRect(kPanelWidth - 15 - buttonWidth, 75, buttonWidth, 40));
    EXPECT_EQ(panel->orderDetailButton()->titleForState(ui::ControlStateNormal), "查看订单详情");
    EXPECT_EQ(panel->goHomeButton()->titleForState(ui::ControlStateNormal), "返回首页");
    EXPECT_EQ(right(*panel->callButton()), kPanelWidth - 15);
    EXPECT_EQ(centerY(*panel->callButton()), centerY(*panel->avatarImageView()));
    // The separator spans the full panel width along its bottom edge, at y = 126.
    EXPECT_EQ(bottom(*panel->seperatorLine()), kPanelHeight);
    EXPECT_EQ(width(*panel->seperatorLine()), kPanelWidth);
    // Each of the three buttons must come out with no targets.
    for (const auto& button : {panel->orderDetailButton(), panel->goHomeButton(), panel->callButton()}) {
        EXPECT_TRUE(button->allTargets().empty()) << "whoever shows the panel gives the buttons their actions";
    }
}

TEST_F(OrderSentPanel, LooksAsTheReference) {
    show(R"({"name": "张建国", "company": "顺丰速运", "phone": "13912345678", "job_num": "SF0231"})");
    // Compares the rendered window, not the panel alone, so the bar and the screen behind the
    // panel are part of the reference.
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "courier/order_sent_panel.png"));
}

}  // namespace
