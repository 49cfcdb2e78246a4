#include "courier/KQCallSheet.h"

#include "foundation/Localization.h"
#include "platform/ui/Application.h"
#include "ui/LZCustomActionSheet.h"

void offerCourierCall(const std::string& number) {
    auto sheet = ns::make<LZCustomActionSheet>(std::nullopt, std::nullopt);
    sheet->addActionSheetItem(LZCustomActionSheetItem::itemWithItemType(
        LZCustomActionSheetItemTypeText, "拨打：" + number,
        [number] { ui::Application::sharedApplication()->openURL("tel://" + number); }));
    sheet->addActionSheetItem(LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeCancel,
                                                                        localizedString("取消", ""), [] {}));
    sheet->show();
}
