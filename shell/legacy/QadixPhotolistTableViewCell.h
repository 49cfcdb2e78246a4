#pragma once

// A row of pictures from the left, as many as the row has items, with a "更多" link under them on
// the last row. The cell keeps its picture views across rows, adding and removing views to match
// the item count, and reports taps to its delegate.

#include <optional>
#include <string>
#include <vector>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/WeakProtocol.h"
#include "platform/ui/Button.h"
#include "ui/LZContentImageView.h"
#include "ui/LZTableViewCell.h"

class QadixPhotolistTableViewCell;

// Both operations may be left as they are, doing nothing.
class QadixPhotolistTableViewCellDelegate {
public:
    virtual ~QadixPhotolistTableViewCellDelegate() = default;
    // The item of the picture tapped.
    virtual void cellDidPressPhotoViewWithPagePhotoItem(QadixPhotolistTableViewCell& cell, const ns::Id& item) {
        (void)cell, (void)item;
    }
    // The cell's params.
    virtual void cellDidPressMoreButton(QadixPhotolistTableViewCell& cell, const ns::Ref<ns::Dictionary>& params) {
        (void)cell, (void)params;
    }
};

class QadixPhotolistTableViewCell final : public LZTableViewCell {
    NS_OBJECT(QadixPhotolistTableViewCell, LZTableViewCell)
public:
    static constexpr double kPhotoWidth = 100;
    static constexpr double kPhotoHeight = 152;
    static constexpr double kPhotoGap = 5;

    QadixPhotolistTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                const ns::Id& userInfo = {});

    // The row's items, each with its "pic".
    void setPhoto(const ns::Ref<ns::Array>& items);
    void layoutSubviews() override;

    void photoViewPressed(const ns::Id& sender);
    void moreButton(const ns::Id& sender);

    const ns::Ref<ns::Array>& photoItems() const { return photoItems_; }
    const std::vector<ns::Ref<LZContentImageView>>& photoViews() const { return photoViews_; }
    const ns::Ref<ui::Button>& button() const { return button_; }
    bool isLast() const { return isLast_; }
    // The "更多" link shows only on the last row.
    void setIsLast(bool last);
    const ns::Ref<ns::Dictionary>& params() const { return params_; }
    void setParams(ns::Ref<ns::Dictionary> params) { params_ = std::move(params); }
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }

private:
    ns::Ref<ns::Array> photoItems_;
    ns::WeakProtocol<QadixPhotolistTableViewCellDelegate> delegate_;
    bool isLast_ = false;
    ns::Ref<ns::Dictionary> params_;
    std::vector<ns::Ref<LZContentImageView>> photoViews_;
    ns::Ref<ui::Button> button_;
};
