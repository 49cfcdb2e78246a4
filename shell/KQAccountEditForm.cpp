#include "shell/KQAccountEditForm.h"

#include "foundation/DictionaryTypeCast.h"
#include "foundation/ObjectSafeBlock.h"
#include "foundation/SafeBlockObjectHandler.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQAccountForm.h"
#include "ui/ColorSkin.h"
#include "ui/LZAlertView.h"

ns::Ref<ui::Button> installAccountEditSaveButton(LZViewController& screen) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTitle(std::string("保存"), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    button->setTitleColor(skinColorForKey("CommonTitleTextColor"), ui::ControlStateNormal);
    button->setTitleColor(skinColorForKey("CommonTitleTextDisableColor"), ui::ControlStateDisabled);
    button->sizeToFit();
    screen.navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
    return button;
}

void confirmAccountEdit(LZViewController& screen, std::function<void()> send) {
    const std::string identifier = safeBlockIdentifier(screen);
    LZAlertView::alertWithTitle("提示", "确定要修改么？", "取消", "确定", {}, [identifier, send = std::move(send)] {
        if (isSafeBlockObjectAlive(identifier) && send) send();
    });
}

bool accountEditSucceeded(const KQCourierReply& reply) {
    return !reply.failed() && lz_boolForKey(reply.result, "result");
}

void showAccountEditSuccess(LZViewController& screen, const std::string& text) {
    auto hud = showAccountFormMessage(screen.view(), text, true, kAccountEditSuccessDelay);
    const ns::Weak<LZViewController> weak(ns::retained(&screen));
    const std::string identifier = safeBlockIdentifier(screen);
    hud->setDidHideBlock([weak, identifier](const ns::Ref<LZProgressHUD>&) {
        if (!isSafeBlockObjectAlive(identifier)) return;
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
    });
}
