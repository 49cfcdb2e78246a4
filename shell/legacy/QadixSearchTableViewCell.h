#pragma once

// A row of two pictures side by side, chosen by the row's "num" (0 to 3) from the bundle's
// left_<num>.png and right_<num>.png. Neither picture takes touches.

#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/Button.h"
#include "ui/LZTableViewCell.h"

class QadixSearchTableViewCell final : public LZTableViewCell {
    NS_OBJECT(QadixSearchTableViewCell, LZTableViewCell)
public:
    static constexpr std::int64_t kImagePairCount = 4;

    QadixSearchTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                             const ns::Id& userInfo = {});

    // A number outside 0 to 3 keeps the pictures of the row shown before.
    void setItem(const ns::Ref<ns::Dictionary>& item);

    const ns::Ref<ui::Button>& leftButton() const { return leftButton_; }
    const ns::Ref<ui::Button>& rightButton() const { return rightButton_; }

private:
    ns::Ref<ui::Button> leftButton_;
    ns::Ref<ui::Button> rightButton_;
};
