#pragma once

// One icon of a custom action sheet's grid: the icon over its caption, a line on its right when
// another icon follows. A tap chooses its item and closes the sheet.

#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "ui/LZCustomActionSheetItem.h"

class LZCustomActionSheet;

class LZCustomActionSheetIconItemView final : public ui::Button {
    NS_OBJECT(LZCustomActionSheetIconItemView, ui::Button)
public:
    LZCustomActionSheetIconItemView(const std::optional<std::string>& title, const ns::Ref<ui::Image>& icon);

    void updateWithActionSheetItem(const ns::Ref<LZCustomActionSheetItem>& item);
    void buttonClicked(const ns::Id& sender);
    void layoutSubviews() override;

    const ns::Ref<LZCustomActionSheetItem>& actionItem() const { return actionItem_; }
    ns::Ref<LZCustomActionSheet> sheet() const;
    void setSheet(const ns::Ref<LZCustomActionSheet>& sheet);
    bool needSeperator() const { return needSeperator_; }
    void setNeedSeperator(bool need);
    const ns::Ref<ui::ImageView>& rightSeperator() const { return rightSeperator_; }

private:
    ns::Ref<LZCustomActionSheetItem> actionItem_;
    ns::Weak<ns::Object> sheet_;
    bool needSeperator_ = false;
    ns::Ref<ui::ImageView> rightSeperator_;
};
