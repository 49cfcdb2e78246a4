/*
 * Builds a bar button item around a round image view that shows the current account's head image.
 * The URL is read from the shared account manager once, when the item is made.
 */
#include "courier/KQAccountAvatarItem.h"

#include "shell/KQAccountManager.h"
#include "ui/ImageSkin.h"
#include "ui/LZContentImageView.h"

ns::Ref<ui::BarButtonItem> accountAvatarItem(const char* placeholderName) {
    auto avatar = ns::make<LZContentImageView>(cg::makeRect(0, 0, kAccountAvatarSide, kAccountAvatarSide));
    avatar->setBackgroundColor(ui::Color::clearColor());
    // Half the 30-point side, a 15-point radius, turns the square view into a circle.
    avatar->setCornerRadius(kAccountAvatarSide / 2);
    avatar->setUserInteractionEnabled(true);
    const auto& account = KQAccountManager::sharedManager()->currentAccount();
    // With no current account, no URL is passed, so the view gets only the placeholder.
    avatar->setImageUrl(account ? account->headUrl() : std::nullopt, skinImageNamed(placeholderName));
    return ui::BarButtonItem::withCustomView(avatar);
}
