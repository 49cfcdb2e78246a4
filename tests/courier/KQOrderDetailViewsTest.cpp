/*
 * Builds the order detail's header view, person row and route row directly, fills them through
 * their setters and lays them out at a 375-point width. It then checks frames, texts, colours,
 * images and the pieces of the vertical route line against fixed numbers. The numbers can be
 * written down because SetUp installs a fixed-metric text engine before the host starts, and
 * TearDown takes it out again before the base fixture's teardown. Person and route rows take the
 * same kind of flags for the line above and below the node and for the separator, so their case
 * tables read alike. Route row heights come from heightForRouteInfo, on the data alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "courier/KQDetailHeaderView.h"
#include "courier/KQPeopleDetailTableViewCell.h"
#include "courier/KQRouteInfoTableViewCell.h"
#include "platform/cg/TextEngine.h"
#include "platform/ns/String.h"
#include "tests/courier/OrderScreenFixture.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

// Every cell here is framed at this width, so text widths are this less the insets; for example,
// 375 - 53 - 15 = 307 for a person row's address.
constexpr double kRowWidth = 375;

// Layouts pinned by the fixed-metric text engine: an ASCII character is half the font size wide,
// any other the font size, a line 1.2 times the size high (rounded up).
class OrderDetailViews : public CourierFixture {
protected:
    void SetUp() override {
        CourierFixture::SetUp();
        // Installed before startHost, so text measured while the host starts already uses the
        // fixed metrics.
        cg::TextEngine::install(std::make_shared<cg::FixedTextEngine>());
        startHost();
    }
    void TearDown() override {
        // Uninstalls the fixed engine before the base fixture tears down.
        cg::TextEngine::install(nullptr);
        CourierFixture::TearDown();
    }

    // A route step as the cells read it, a message and a time; the time has a default so most
    // cases give only the message.
    static ns::Ref<ns::Dictionary> node(const std::string& message, const std::string& time = "2026-11-13 09:05") {
        return ns::Dictionary::of({{"message", ns::str(message)}, {"time", ns::str(time)}});
    }

    template <class Cell>
    static void layOut(Cell& cell, double height) {
        // The frame is set before layout is forced, so subviews are placed for the given height.
        cell.setFrame(cg::makeRect(0, 0, kRowWidth, height));
        cell.layoutIfNeeded();
    }

    static bool sameColor(const ns::Ref<ui::Color>& color, const char* key) {
        // A null colour gives false rather than being compared.
        return color && color->isEqual(*skinColorForKey(key));
    }
};

TEST_F(OrderDetailViews, HeaderShowsTheWaybillAndTheGoods) {
    auto order = ns::make<KQOrderInfo>();
    // An empty mail number leaves the number label with its prefix alone.
    order->setMailNumber(std::string());
    order->setGoodsInfo(ns::Dictionary::of(
        {{"name", ns::str("教材和一本很长很长很长很长很长很长很长很长的词典")}, {"number", ns::Number::withInt(2)}}));
    auto header = ns::make<KQDetailHeaderView>(cg::makeRect(0, 0, kRowWidth, KQDetailHeaderView::kHeight));
    header->setOrderInfo(order);

    EXPECT_EQ(header->nameLabel()->text(), "顺丰速运");
    // Fits four 16-point characters: 4 × 16 = 64 wide, and 1.2 × 16 = 19.2 rounded up to 20 high.
    EXPECT_EQ(header->nameLabel()->frame(), cg::makeRect(82, 20, 64, 20));
    EXPECT_EQ(header->numberLabel()->text(), "运单号：");
    EXPECT_EQ(origin(*header->numberLabel()), (cg::Point{82, 45})) << "the number stays under the name";
    // Fits four 15-point characters: 60 wide, and 1.2 × 15 = 18 high.
    EXPECT_EQ(header->remarkPlaceHolderLabel()->frame(), cg::makeRect(15, 15, 60, 18));
    // A long name keeps one line's height and is cut at the label's width.
    EXPECT_EQ(header->remarkLabel()->frame(), cg::makeRect(87, 15, 375 - 15 - 75 - 12, 18));
    // Fits two 15-point characters: 30 wide, 18 high.
    EXPECT_EQ(header->numPlaceHolderLabel()->frame(), cg::makeRect(15, 58, 30, 18));
    // The goods number 2 is written into the count label's text.
    EXPECT_EQ(header->numLabel()->text(), "共2件");
    EXPECT_EQ(origin(*header->numLabel()), (cg::Point{87, 58}));
    EXPECT_EQ(bottom(*header->seperatorLine3()), 46);
    EXPECT_EQ(height(*header), KQDetailHeaderView::kHeight);
    EXPECT_TRUE(header->callButton()->superview() && !header->callButton()->isHidden()) << "visible at creation";
    header->setIsShowCallButton(false);
    // Turning the button off hides it; the earlier check showed it already in the view tree.
    EXPECT_TRUE(header->callButton()->isHidden());

    // Setting the same order again reapplies its fields, here the new mail number.
    order->setMailNumber(std::string("SF1000000001"));
    header->setOrderInfo(order);
    EXPECT_EQ(header->numberLabel()->text(), "运单号：SF1000000001");
}

TEST_F(OrderDetailViews, PersonRowDrawsItsPieceOfTheLineByItsFlags) {
    auto user = ns::make<KQUser>();
    user->setName(std::string("周老师"));
    user->setPhoneNumber(std::string("13611112222"));
    // 26 characters of 13 points: two lines in the 307 points a row's text has.
    user->setAddress(std::string("徐汇区漕溪北路一百号一栋二单元三楼三零一室靠近地铁站出口"));
    const double rowHeight = KQPeopleDetailTableViewCell::heightForUser(user);
    // 13-point text gives lines of 1.2 × 13 = 15.6, rounded up to 16, so two lines plus 50 make
    // 82.
    EXPECT_EQ(rowHeight, 2 * 16 + 50);

    struct Case {
        bool top, bottom;
        bool lineShown;
        double lineTop, lineHeight;
        double separatorLeft;
    };
    // With the top flag, the line runs from 0 for 15 points and the separator spans the row. With
    // the bottom flag alone, the line runs from 41 to the row's bottom and the separator starts at
    // 53. With neither flag there is no line.
    const std::vector<Case> cases = {
        {true, false, true, 0, 15, 0},
        {true, true, true, 0, 15, 0},
        {false, true, true, 41, rowHeight - 41, 53},
        {false, false, false, 0, 0, 53},
    };
    for (const auto& c : cases) {
        auto cell = ns::make<KQPeopleDetailTableViewCell>(ui::TableViewCellStyle::Default, std::string("people"));
        cell->setUser(user);
        cell->setIsNeedTopLine(c.top);
        cell->setIsNeedBottomLine(c.bottom);
        layOut(*cell, rowHeight);
        // The flags as a string such as "10" (top set, bottom clear), to name the failing case.
        const std::string flags = std::to_string(c.top) + std::to_string(c.bottom);
        EXPECT_EQ(!cell->verticalImageView()->isHidden(), c.lineShown) << flags;
        if (c.lineShown) {
            EXPECT_EQ(top(*cell->verticalImageView()), c.lineTop) << flags;
            EXPECT_EQ(height(*cell->verticalImageView()), c.lineHeight) << flags;
            // The line stays centred at x 28 whichever piece is drawn.
            EXPECT_EQ(centerX(*cell->verticalImageView()), 28) << flags;
        }
        EXPECT_EQ(left(*cell->seperatorLine()), c.separatorLeft) << flags;
        EXPECT_EQ(right(*cell->seperatorLine()), kRowWidth) << flags;
        EXPECT_EQ(bottom(*cell->seperatorLine()), rowHeight) << flags;
    }

    auto cell = ns::make<KQPeopleDetailTableViewCell>(ui::TableViewCellStyle::Default, std::string("people"));
    cell->setUser(user);
    layOut(*cell, rowHeight);
    // Fits three 15-point characters, 45 wide and one 18-point line high, at the text inset of 53.
    EXPECT_EQ(cell->titleLabel()->frame(), cg::makeRect(53, 12, 45, 18));
    // Two 16-point lines, 32 high, across the full 307-point text width.
    EXPECT_EQ(cell->addressLabel()->frame(), cg::makeRect(53, 35, kRowWidth - 15 - 53, 32));
    EXPECT_EQ(right(*cell->phoneLabel()), kRowWidth - 15);
    // The phone is right-aligned 15 points from the edge and centred on the name's line.
    EXPECT_EQ(centerY(*cell->phoneLabel()), centerY(*cell->titleLabel()));
}

TEST_F(OrderDetailViews, RouteRowShowsMarkupAsTextAndMeasuresTheTelephoneSubstitute) {
    struct Case {
        std::string message;
        std::string shown;
        double height;
    };
    // Fifteen-point text in 307 points: 20 Chinese characters or 40 ASCII ones to a line of 18.
    const std::vector<Case> cases = {
        {"快件已到达上海徐汇营业点", "快件已到达上海徐汇营业点", 18 + 50},
        // Measured as "快递员张建国13800138000正在为您派件": one line, though the markup is long.
        {"快递员张建国(<a href=\"tel:13800138000\">13800138000</a>)正在为您派件",
         "快递员张建国(13800138000)正在为您派件", 18 + 50},
        // Without "href" nothing is read as markup, and the whole message is measured.
        {"请致电(tel:13800138000)<b>网点</b>", "请致电(tel:13800138000)<b>网点</b>", 18 + 50},
        // Measured with its markup, as written.
        {"已签收。<a href=\"http://127.0.0.1/a.html\">评价本次服务</a>", "已签收。评价本次服务", 3 * 18 + 50},
        // Fewer than 11 characters after "tel:" and no ")": measured with what there is.
        {"电话(<a href=\"tel:123", "电话(", 18 + 50},
    };
    for (const auto& c : cases) {
        auto cell = ns::make<KQRouteInfoTableViewCell>(ui::TableViewCellStyle::Default, std::string("route"));
        // The cell and the height get equal but separate dictionaries, so the height depends on
        // the data alone.
        cell->setRouteInfo(node(c.message));
        const double rowHeight = KQRouteInfoTableViewCell::heightForRouteInfo(node(c.message));
        // Row height is the measured title plus 50; one 18-point line gives 68.
        EXPECT_EQ(rowHeight, c.height) << c.message;
        layOut(*cell, rowHeight);
        EXPECT_EQ(cell->titleLabel()->text(), c.shown) << c.message;
        // The title sits at (53, 15), 375 - 68 = 307 wide and as tall as the measured text.
        EXPECT_EQ(cell->titleLabel()->frame(), cg::makeRect(53, 15, kRowWidth - 68, rowHeight - 50)) << c.message;
        EXPECT_EQ(cell->timeLabel()->text(), "2026-11-13 09:05");
        // The time sits 5 points under the title, whatever the title's height.
        EXPECT_EQ(origin(*cell->timeLabel()), (cg::Point{53, bottom(*cell->titleLabel()) + 5})) << c.message;
    }
}

TEST_F(OrderDetailViews, RouteRowTakesItsLookFromDirectionAndCurrentNode) {
    struct Case {
        bool isSend, isCurrent;
        const char* image;
        const char* colorKey;
    };
    // Only a current node shows its direction, by image and colour; a node that is not current
    // looks the same either way.
    const std::vector<Case> cases = {
        {true, true, "current_send_node.png", "CommonTitleTextColor"},
        {false, true, "current_receive_node.png", "OrderListReceiveTitleTextColor"},
        {true, false, "normal_node.png", "CommonMainTitleTextColor"},
        {false, false, "normal_node.png", "CommonMainTitleTextColor"},
    };
    for (const auto& c : cases) {
        auto cell = ns::make<KQRouteInfoTableViewCell>(ui::TableViewCellStyle::Default, std::string("route"));
        cell->setRouteInfo(node("快件已到达上海徐汇营业点"));
        cell->setIsSend(c.isSend);
        cell->setIsCurrentNode(c.isCurrent);
        const std::string what = c.image;
        EXPECT_TRUE(isSkinImage(cell->icon()->image(), c.image)) << what;
        // The icon is sized to its own image's size, whichever image that is.
        EXPECT_EQ(size(*cell->icon()), skinImageNamed(c.image)->size()) << what;
        EXPECT_TRUE(sameColor(cell->titleLabel()->textColor(), c.colorKey)) << what;
        EXPECT_TRUE(sameColor(cell->timeLabel()->textColor(), c.colorKey)) << what;
    }
    // The node is drawn over the line, and centred on it.
    auto cell = ns::make<KQRouteInfoTableViewCell>(ui::TableViewCellStyle::Default, std::string("route"));
    const auto& subviews = cell->contentView()->subviews();
    // Positions in the subview list; a view that is missing would compare as end().
    const auto at = [&](const ns::Ref<ui::View>& view) { return std::find(subviews.begin(), subviews.end(), view); };
    EXPECT_LT(at(cell->verticalImageView()), at(cell->icon()));
}

TEST_F(OrderDetailViews, ReusedRouteRowKeepsItsDirectionAndLaysItsLineByFlags) {
    // A row filled for a sent order, then for an order of neither direction.
    auto reused = ns::make<KQRouteInfoTableViewCell>(ui::TableViewCellStyle::Default, std::string("route"));
    reused->setRouteInfo(node("快递员已取件"));
    reused->setIsSend(true);
    reused->setIsCurrentNode(true);
    // The second fill changes only the message and the current flag; the send direction from the
    // first fill is kept, so the current image is still the send one.
    reused->setRouteInfo(node("快件已到达上海徐汇营业点"));
    reused->setIsCurrentNode(true);
    EXPECT_TRUE(isSkinImage(reused->icon()->image(), "current_send_node.png"));

    // A one-line message: 68 high, the node (10 x 10) centred on the title at y 24.
    struct Case {
        bool top, bottom, separatorLeft;
        bool lineShown;
        double lineTop, lineHeight, separatorX;
    };
    // Top and bottom: the line runs the full 68. Top only: it runs from 0 to 19 + 3, three points
    // into the node. Bottom only: it runs from 29 - 3 = 26 and is 68 - 26 = 42 long. Neither: no
    // line. The separator starts at 0 when the left flag is set and at 53 otherwise.
    const std::vector<Case> cases = {
        {true, true, false, true, 0, 68, 53},
        {true, false, true, true, 0, 19 + 3, 0},
        {false, true, false, true, 29 - 3, 68 - 29 + 3, 53},
        {false, false, true, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto row = ns::make<KQRouteInfoTableViewCell>(ui::TableViewCellStyle::Default, std::string("route"));
        row->setRouteInfo(node("快件已到达上海徐汇营业点"));
        row->setIsCurrentNode(false);
        row->setIsNeedTopLine(c.top);
        row->setIsNeedBottomLine(c.bottom);
        row->setIsSeperatorLineLeft(c.separatorLeft);
        // 68 is a one-line row: 18 + 50.
        layOut(*row, 68);
        const std::string flags = std::to_string(c.top) + std::to_string(c.bottom) + std::to_string(c.separatorLeft);
        // The node's centre is (28, 24): x matches the line, and y is the centre of the 18-high
        // title placed at 15.
        EXPECT_EQ(row->icon()->frame(), cg::makeRect(23, 19, 10, 10)) << flags;
        EXPECT_EQ(!row->verticalImageView()->isHidden(), c.lineShown) << flags;
        if (c.lineShown) {
            EXPECT_EQ(top(*row->verticalImageView()), c.lineTop) << flags;
            EXPECT_EQ(height(*row->verticalImageView()), c.lineHeight) << flags;
            EXPECT_EQ(centerX(*row->verticalImageView()), 28) << flags;
        }
        EXPECT_EQ(left(*row->seperatorLine()), c.separatorX) << flags;
        EXPECT_EQ(right(*row->seperatorLine()), kRowWidth) << flags;
        EXPECT_EQ(bottom(*row->seperatorLine()), 68) << flags;
    }
}

}  // namespace
