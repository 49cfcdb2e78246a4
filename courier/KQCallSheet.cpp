#include "courier/KQCallSheet.h"

#include "platform/ui/Application.h"
#include "ui/LZCustomActionSheet.h"

void offerCourierCall(const std::string& number) {
    auto sheet = ns::make<LZCustomActionSheet>(std::nullopt, std::nullopt);
    sheet->addActionSheetItem(LZCustomActionSheetItem::itemWithItemType(
        LZCustomActionSheetItemTypeText, "拨打：" + number,
        [number] { ui::Application::sharedApplication()->openURL("tel://" + number); }));
    sheet->addActionSheetItem(
        LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeCancel, std::string("取消"), [] {}));
    sheet->show();
}
