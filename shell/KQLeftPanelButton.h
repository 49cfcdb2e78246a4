#pragma once

// A button of a side panel: an icon at the left, a white bold title after it and a rule under the
// button. The icon and the title are placed when they are set; later frame changes leave them.

#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class KQLeftPanelButton final : public ui::Button {
    NS_OBJECT(KQLeftPanelButton, ui::Button)
public:
    explicit KQLeftPanelButton(const cg::Rect& frame);

    const std::optional<std::string>& iconName() const { return iconName_; }
    // Loads the skin image of that name into the icon, 30 points from the left, centred.
    void setIconName(std::optional<std::string> name);
    const std::optional<std::string>& text() const { return text_; }
    // Fills the title, 63 points from the left, centred.
    void setText(std::optional<std::string> text);

    const ns::Ref<ui::ImageView>& icon() const { return icon_; }
    const ns::Ref<ui::Label>& textLabel() const { return textLabel_; }
    const ns::Ref<ui::ImageView>& seperatorLine() const { return seperatorLine_; }

private:
    // Half the button's height, rounded down.
    double middle() const;

    std::optional<std::string> iconName_;
    std::optional<std::string> text_;
    ns::Ref<ui::ImageView> icon_;
    ns::Ref<ui::Label> textLabel_;
    ns::Ref<ui::ImageView> seperatorLine_;
};
