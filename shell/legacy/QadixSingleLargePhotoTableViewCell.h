#pragma once

// A row of one large picture, filled to its frame; the same picture again is not loaded again.

#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "ui/LZContentImageView.h"
#include "ui/LZTableViewCell.h"

class QadixSingleLargePhotoTableViewCell final : public LZTableViewCell {
    NS_OBJECT(QadixSingleLargePhotoTableViewCell, LZTableViewCell)
public:
    QadixSingleLargePhotoTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                       const ns::Id& userInfo = {});

    // Shows the row's "photo".
    void setPhoto(const ns::Ref<ns::Dictionary>& photo);
    void layoutSubviews() override;

    const ns::Ref<ns::Dictionary>& largePhotoItem() const { return largePhotoItem_; }
    const ns::Ref<LZContentImageView>& largePhotoView() const { return largePhotoView_; }

private:
    ns::Ref<ns::Dictionary> largePhotoItem_;
    ns::Ref<LZContentImageView> largePhotoView_;
};
