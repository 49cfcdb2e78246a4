#pragma once

// The order screens pushed in a navigation stack, for the sample account signed in on the sample
// service (its orders are ids 1 to 12; 7 and 10 wait for pick-up, sent by the account; 12 waits,
// received; 5 is delivered by a postman with a telephone link).

#include <optional>
#include <string>
#include <vector>

#include "courier/model/KQOrderInfo.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/IndexPath.h"
#include "platform/ns/String.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "shell/KQCourierRequest.h"
#include "tests/courier/CourierFixture.h"
#include "ui/ImageSkin.h"
#include "ui/LZCustomActionSheet.h"
#include "ui/ViewSizes.h"

inline constexpr const char* kSampleAccountPhone = "13800000001";

// YES when the image holds the pixels of the skin image of the name.
inline bool isSkinImage(const ns::Ref<ui::Image>& image, const char* name) {
    auto skin = skinImageNamed(name);
    return image && skin && image->cgImage() && skin->cgImage() &&
           image->cgImage()->pixels() == skin->cgImage()->pixels() && image->size() == skin->size();
}

class OrderScreenFixture : public CourierFixture {
protected:
    void SetUp() override {
        CourierFixture::SetUp();
        signIn();
        startHost();
    }

    // The order as the service answers it now; the request leaves no trace in the log.
    ns::Ref<KQOrderInfo> serviceOrder(const std::string& id) {
        ns::Ref<KQOrderInfo> order;
        bool done = false;
        auto owner = ns::make<ui::ViewController>();
        KQCourierRequest::send(
            *owner, KQCourierPath::OrderInfo, ns::Dictionary::of({{"id", ns::str(id)}}),
            [&](const KQCourierReply& reply) {
                order = LZModelObject::objectWithDictionary<KQOrderInfo>(lz_dictForKey(reply.result, "order_info"));
                done = true;
            });
        EXPECT_TRUE(runUntil([&] { return done; }));
        service_->log().clear();
        return order;
    }

    // The service's order stored in "all_order_list" (and, when asked, in the not-signed table).
    ns::Ref<KQOrderInfo> storeOrder(const std::string& id, bool alsoNotReceived = false) {
        auto order = serviceOrder(id);
        EXPECT_TRUE(order && order->saveToDatabase()) << id;
        if (order && alsoNotReceived) {
            EXPECT_TRUE(KQUnReceivedOrderInfo::unReceivedOrderInfoWithInfo(order)->saveToDatabase());
        }
        return order;
    }

    void moveOrder(const std::string& id, int status, const sampleservice::Json& route) {
        ASSERT_TRUE(service_->setOrderStateAndRoute(kSampleAccountPhone, id, status, route));
    }

    static ns::Ref<ui::TableViewCell> cellAt(ui::TableView& table, std::int64_t row) {
        table.layoutIfNeeded();
        return table.cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(row, 0));
    }

    ns::Ref<LZCustomActionSheet> shownSheet() const {
        return ns::cast<LZCustomActionSheet>(
            descendantOrSelfWithClass(*navigation_->view(), LZCustomActionSheet::staticClass()));
    }
    static std::vector<std::string> sheetTitles(const ns::Ref<LZCustomActionSheet>& sheet) {
        std::vector<std::string> titles;
        if (sheet)
            for (const auto& item : sheet->textItems()) titles.push_back(item->itemTitle().value_or(""));
        return titles;
    }
};
