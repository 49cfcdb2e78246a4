/*
 * Checks where the waybill screen's header icon comes from when the search reply gives a file URL
 * as the company's picture. A bundled PNG is first copied into the temporary directory, so the
 * named file really exists and could be read. The screen is then opened for an sf waybill. The
 * test waits until the icon holds that URL and has left the loading state, and expects a failed
 * load with the skin logo still shown.
 */
#include "courier/KQCommonOrderDetailHeaderView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "courier/KQCommonOrderInfoTableViewController.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/Paths.h"
#include "tests/courier/WaybillSearchFixture.h"

namespace {

using sampleservice::Fault;

class WaybillHeaderPicture : public WaybillSearchFixture {};

// The company's icon comes from the service's reply: when the reply names a picture of the
// machine itself, the file is never read and the opener's icon stays.
TEST_F(WaybillHeaderPicture, AnIconNamingALocalFileIsNeverRead) {
    const auto picture = ns::Bundle::mainBundle()->pathForResource("about_logo", "png");
    ASSERT_TRUE(picture);
    const std::string path = ns::TemporaryDirectory() + "/waybill-icon.png";
    // overwrite_existing keeps a copy left by an earlier run from making copy_file throw.
    std::filesystem::copy_file(*picture, path, std::filesystem::copy_options::overwrite_existing);
    service_->setFault("POST /customer/mine/search_express", Fault::fileURLPicture("file://" + path));

    auto screen = ns::make<KQCommonOrderInfoTableViewController>();
    screen->setOrderInfo(
        ns::Dictionary::of(
            {{"com_name", ns::str("顺丰速运")}, {"com_code", ns::str("sf")}, {"mail_num", ns::str("SF1234567890")}})
            ->mutableCopy());
    push(screen);
    waitForRequest("mine/search_express");
    auto icon = screen->headerView()->avatarImageView();
    // Both conditions are needed: the state alone could be the opener's icon before the reply's
    // URL arrives.
    EXPECT_TRUE(runUntil([&] {
        host_->runOnce();
        return icon->imageUrl() == "file://" + path && icon->loadState() != LZContentImageLoadStateLoading;
    }));
    EXPECT_EQ(icon->loadState(), LZContentImageLoadStateFailed);
    EXPECT_TRUE(isSkinImage(icon->image(), "sf_logo.png"));
}

}  // namespace
