/*
 * Tests the legacy list cells one by one. Each cell is made, given a 320-wide frame in a 320×568
 * key window and laid out, then fed dictionaries of the kind the shop lists carry. Resources come
 * from a program bundle filled into a temporary folder and set as the main resource path for the
 * test, so skin images can be compared with shown images by their PNG bytes. A recording delegate
 * collects what photo rows report on taps. The cases cover the product row's frame arithmetic, the
 * cut of huge texts, the search row's picture pair chosen by number, reuse of photo views, the
 * more link and the large photo's reload rule.
 */
#include <gtest/gtest.h>

#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/Array.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ns/Text.h"
#include "platform/ui/Window.h"
#include "shell/legacy/QadixPhotolistTableViewCell.h"
#include "shell/legacy/QadixResultTableView.h"
#include "shell/legacy/QadixSearchTableViewCell.h"
#include "shell/legacy/QadixSingleLargePhotoTableViewCell.h"
#include "tests/app/ProgramBundle.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tests/support/LongestMeasuredText.h"
#include "ui/ImageSkin.h"
#include "ui/LZShownText.h"
#include "ui/ViewSizes.h"

namespace {

// Pictures that are never fetched: the cells only hold their addresses here.
std::string picture(const std::string& name) {
    // The name becomes part of the address, so tests compare imageUrl() with picture(name).
    return "http://127.0.0.1:9/" + name + ".png";
}

ns::Ref<ns::Dictionary> photoItem(const std::string& name) {
    return ns::Dictionary::of({{"pic", ns::str(picture(name))}});
}

// True only when both images exist and their PNG encodings are equal. A missing skin image gives
// false, so two absent images never match.
bool samePicture(const ns::Ref<ui::Image>& shown, const std::string& name) {
    const auto expected = skinImageNamed(name);
    return shown && expected && ui::pngRepresentation(*shown)->isEqual(*ui::pngRepresentation(*expected));
}

// One dictionary per name, in the given order, each holding only its "pic" address.
ns::Ref<ns::Array> photoItems(std::initializer_list<const char*> names) {
    auto items = ns::make<ns::MutableArray>();
    for (const char* name : names) items->addObject(photoItem(name));
    return items;
}

// What the photo rows report.
class PhotoRowDelegate : public ns::Object, public QadixPhotolistTableViewCellDelegate {
public:
    // Keeps every reported item in tap order, so tests can check the count and identity of each.
    void cellDidPressPhotoViewWithPagePhotoItem(QadixPhotolistTableViewCell&, const ns::Id& item) override {
        pressedItems.push_back(item);
    }
    void cellDidPressMoreButton(QadixPhotolistTableViewCell&, const ns::Ref<ns::Dictionary>& params) override {
        pressedMore.push_back(params);
    }

    std::vector<ns::Id> pressedItems;
    std::vector<ns::Ref<ns::Dictionary>> pressedMore;
};

class QadixListCellsTest : public testing::Test {
protected:
    void SetUp() override {
        // Fills the program bundle into the temporary folder and makes it the main resource path,
        // so skinImageNamed finds the cells' pictures there.
        fillProgramBundle(resources_.path());
        ns::Bundle::setMainResourcePath(resources_.path());
        window_ = ns::make<ui::Window>(cg::makeRect(0, 0, 320, 568));
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        window_.reset();
        // Clears the main resource path once the window is gone, so no later test reads this
        // folder.
        ns::Bundle::setMainResourcePath(std::nullopt);
    }

    // The cell in the window, laid out at the width of a row.
    template <class Cell>
    ns::Ref<Cell> cellInWindow(double height) {
        // Each cell is made with the default style and reuse identifier "row". Its frame is set
        // before layoutIfNeeded so its parts lay out at the 320 width.
        auto cell = ns::make<Cell>(ui::TableViewCellStyle::Default, std::string("row"));
        cell->setFrame(cg::makeRect(0, 0, 320, height));
        window_->addSubview(cell);
        cell->layoutIfNeeded();
        return cell;
    }

    TemporaryFolder resources_;
    host::Host host_;
    ns::Ref<ui::Window> window_;
    // A new delegate per test, so recorded taps never carry over.
    ns::Ref<PhotoRowDelegate> delegate_ = ns::make<PhotoRowDelegate>();
};

TEST_F(QadixListCellsTest, TheProductRowPlacesItsPartsAroundThePicture) {
    auto cell = cellInWindow<QadixResultTableView>(134);
    cell->setResult(ns::Dictionary::of({{"pic", ns::str(picture("book"))},
                                        {"title", ns::str("TCF%20%E5%85%A8%E7%9C%9F%E6%A8%A1%E6%8B%9F%E9%A2%98")},
                                        {"price", ns::str("%C2%A5%2068.00")},
                                        {"info", ns::str("%E5%B7%B2%E5%94%AE%2012%20%E4%BB%B6")}}));
    // Worked layout: the picture sits at x 9 and is 70 wide, so the texts start at 94 = 9 + 70 +
    // 15. The text width is 320 − 9 − 70 − 15 − 10 − the arrow's width, which leaves 10 after the
    // arrow, whose right edge is at 310. The sale label ends at 119 = 15 + 104, the picture's
    // bottom, and the arrow is centred at 67 = 134 / 2.
    EXPECT_EQ(cell->photo()->frame(), cg::makeRect(9, 15, 70, 104));
    EXPECT_EQ(cell->photo()->imageUrl(), picture("book"));
    const double arrowWidth = width(*cell->arrowImageView());
    EXPECT_GT(arrowWidth, 0) << "sized to its image";
    const double textWidth = 320 - 9 - 70 - 15 - 10 - arrowWidth;
    // The dictionary's values are percent-encoded; the labels show them decoded.
    EXPECT_EQ(cell->titleLabel()->text(), "TCF 全真模拟题");
    EXPECT_EQ(cell->titleLabel()->frame(), cg::makeRect(94, 15, textWidth, 40));
    EXPECT_EQ(cell->titleLabel()->numberOfLines(), 2);
    EXPECT_EQ(cell->priceLabel()->text(), "¥ 68.00");
    EXPECT_EQ(left(*cell->priceLabel()), 94);
    EXPECT_EQ(top(*cell->priceLabel()), 65);
    EXPECT_EQ(width(*cell->priceLabel()), textWidth);
    EXPECT_EQ(cell->saleLabel()->text(), "已售 12 件");
    EXPECT_EQ(left(*cell->saleLabel()), 94);
    EXPECT_EQ(bottom(*cell->saleLabel()), 119);
    EXPECT_EQ(width(*cell->saleLabel()), textWidth);
    EXPECT_EQ(right(*cell->arrowImageView()), 310);
    EXPECT_EQ(centerY(*cell->arrowImageView()), 67);
}

// A product of the shop's list with texts of any size: the row shows, and lays out, their start
// only.
TEST_F(QadixListCellsTest, TheProductRowShowsHugeTextsInPart) {
    // From here on, measured records the most UTF-16 units in any one text that was measured. That
    // count must not pass the shown bound plus one for the ellipsis.
    LongestMeasuredText measured;
    std::string huge;
    while (ns::utf16Length(huge) <= LZShownTextLimit) huge += "全真模拟题";
    auto cell = cellInWindow<QadixResultTableView>(134);
    cell->setResult(ns::Dictionary::of({{"title", ns::str(huge)}, {"price", ns::str(huge)}, {"info", ns::str(huge)}}));
    for (const auto& label : {cell->titleLabel(), cell->priceLabel(), cell->saleLabel()}) {
        const auto shown = label->text().value_or("");
        // Each label shows exactly the bound plus one unit: the first LZShownTextLimit units
        // followed by a single "…".
        EXPECT_EQ(ns::utf16Length(shown), LZShownTextLimit + 1) << shown.substr(0, 30);
        EXPECT_TRUE(shown.ends_with("…")) << shown.substr(0, 30);
    }
    EXPECT_LE(measured.units(), LZShownTextLimit + 1) << "a text of the product was laid out whole";
}

TEST_F(QadixListCellsTest, TheSearchRowPicksItsPairByNumberAndKeepsItForOthers) {
    auto cell = cellInWindow<QadixSearchTableViewCell>(90);
    // The two halves of the 320-wide row are each 160 wide and as high as the row. Neither takes
    // touches, and the row shows no selection.
    EXPECT_EQ(cell->leftButton()->frame(), cg::makeRect(0, 0, 160, 90));
    EXPECT_EQ(cell->rightButton()->frame(), cg::makeRect(160, 0, 160, 90));
    EXPECT_FALSE(cell->leftButton()->isUserInteractionEnabled());
    EXPECT_FALSE(cell->rightButton()->isUserInteractionEnabled());
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    struct Case {
        ns::Id number;
        int shown;
    };
    // Each row after the first comes to the same cell, as a reused cell does.
    const Case cases[] = {{ns::Number::withInt(0), 0},  {ns::Number::withInt(3), 3}, {ns::Number::withInt(4), 3},
                          {ns::Number::withInt(-1), 3}, {ns::str("2"), 2},           {ns::Number::withInt(1), 1},
                          {ns::Number::withInt(7), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number->description());
        cell->setItem(ns::Dictionary::of({{"num", c.number}}));
        const std::string suffix = "_" + std::to_string(c.shown) + ".png";
        EXPECT_TRUE(samePicture(cell->leftButton()->imageForState(ui::ControlStateNormal), "left" + suffix));
        EXPECT_TRUE(samePicture(cell->rightButton()->imageForState(ui::ControlStateNormal), "right" + suffix));
    }
}

TEST_F(QadixListCellsTest, ThePhotoRowKeepsAViewPerItemAndReportsTheItemTapped) {
    auto cell = cellInWindow<QadixPhotolistTableViewCell>(180);
    cell->setDelegate(delegate_);
    cell->setPhoto(photoItems({"a", "b", "c"}));
    cell->layoutIfNeeded();
    ASSERT_EQ(cell->photoViews().size(), 3u);
    const auto first = cell->photoViews()[0];
    const auto second = cell->photoViews()[1];
    for (std::size_t index = 0; index < 3; ++index) {
        // Views are placed at 5 + 105·index, 100 wide and 152 high, so three items start at 5, 110
        // and 215.
        EXPECT_EQ(cell->photoViews()[index]->frame(), cg::makeRect(5 + 105.0 * index, 0, 100, 152));
        EXPECT_EQ(cell->photoViews()[index]->superview().get(), cell.get());
    }

    const auto third = cell->photoViews()[2];
    // Two items after three reuse the first two views in order, give them the new addresses and
    // take the third view out of the cell.
    cell->setPhoto(photoItems({"d", "b"}));
    cell->layoutIfNeeded();
    ASSERT_EQ(cell->photoViews().size(), 2u);
    EXPECT_EQ(cell->photoViews()[0].get(), first.get()) << "views are reused";
    EXPECT_EQ(cell->photoViews()[1].get(), second.get());
    EXPECT_FALSE(third->superview()) << "the view past the items is gone";
    EXPECT_EQ(first->imageUrl(), picture("d"));
    EXPECT_EQ(second->imageUrl(), picture("b"));

    ASSERT_TRUE(host_.tap(*cell->photoViews()[1]));
    ASSERT_EQ(delegate_->pressedItems.size(), 1u);
    // Tapping the second view reports the very object at index 1 of the cell's items, not a copy.
    EXPECT_EQ(delegate_->pressedItems[0].get(), cell->photoItems()->objectAtIndex(1).get());
}

TEST_F(QadixListCellsTest, ThePhotoRowsMoreLinkShowsOnlyOnTheLastRowAndSendsItsParams) {
    auto cell = cellInWindow<QadixPhotolistTableViewCell>(180);
    cell->setDelegate(delegate_);
    const auto params = ns::Dictionary::of({{"page", ns::str("2")}});
    cell->setParams(params);
    // The more button is hidden unless the row is last, and the check toggles isLast both ways.
    for (const bool last : {false, true, false}) {
        SCOPED_TRACE(last);
        cell->setIsLast(last);
        cell->setPhoto(photoItems({"a"}));
        EXPECT_EQ(cell->button()->isHidden(), !last);
    }
    // The 60×20 button ends at the row's right edge (320) and at 179, inside the 180-high row.
    EXPECT_EQ(cell->button()->frame(), cg::makeRect(260, 159, 60, 20));
    EXPECT_EQ(cell->button()->titleForState(ui::ControlStateNormal), "更多");
    cell->setIsLast(true);
    ASSERT_TRUE(host_.tap(*cell->button()));
    ASSERT_EQ(delegate_->pressedMore.size(), 1u);
    // The tap sends the same params dictionary that was set, compared by identity.
    EXPECT_EQ(delegate_->pressedMore[0].get(), params.get());
}

TEST_F(QadixListCellsTest, TheLargePhotoRowLoadsOnlyANewAddress) {
    auto cell = cellInWindow<QadixSingleLargePhotoTableViewCell>(372);
    // The large view is inset 5 on every side of the 320×372 row, giving 310×362.
    EXPECT_EQ(cell->largePhotoView()->frame(), cg::makeRect(5, 5, 310, 362));
    const auto first = ns::Dictionary::of({{"photo", ns::str(picture("large"))}});
    cell->setPhoto(first);
    EXPECT_EQ(cell->largePhotoItem().get(), first.get());
    EXPECT_EQ(cell->largePhotoView()->contentMode(), ui::ContentMode::ScaleAspectFill);
    EXPECT_EQ(cell->largePhotoView()->imageUrl(), picture("large"));
    // The same address is not asked for again, not even after its load failed.
    cell->largePhotoView()->setLoadState(LZContentImageLoadStateFailed);
    cell->setPhoto(ns::Dictionary::of({{"photo", ns::str(picture("large"))}}));
    EXPECT_EQ(cell->largePhotoView()->loadState(), LZContentImageLoadStateFailed);
    cell->setPhoto(ns::Dictionary::of({{"photo", ns::str(picture("other"))}}));
    EXPECT_EQ(cell->largePhotoView()->imageUrl(), picture("other"));
    EXPECT_NE(cell->largePhotoView()->loadState(), LZContentImageLoadStateFailed);
}

}  // namespace
