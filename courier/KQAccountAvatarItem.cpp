#include "courier/KQAccountAvatarItem.h"

#include "shell/KQAccountManager.h"
#include "ui/ImageSkin.h"
#include "ui/LZContentImageView.h"

namespace {

constexpr double kAvatarSide = 30;

}  // namespace

ns::Ref<ui::BarButtonItem> accountAvatarItem(const char* placeholderName) {
    auto avatar = ns::make<LZContentImageView>(cg::makeRect(0, 0, kAvatarSide, kAvatarSide));
    avatar->setBackgroundColor(ui::Color::clearColor());
    avatar->setCornerRadius(kAvatarSide / 2);
    avatar->setUserInteractionEnabled(true);
    const auto& account = KQAccountManager::sharedManager()->currentAccount();
    avatar->setImageUrl(account ? account->headUrl() : std::nullopt, skinImageNamed(placeholderName));
    return ui::BarButtonItem::withCustomView(avatar);
}
