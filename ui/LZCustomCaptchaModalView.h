#pragma once

// The text-input dialog for a captcha challenge of a service reply: the question and the picture
// it names, a button fetching another challenge ("换一张") from the captcha host, and the answer
// handed back with the challenge's identifiers. The network error handler is its one user.

#include <optional>
#include <string>

#include "network/LZNetworkClient.h"
#include "platform/ui/Button.h"
#include "ui/LZCustomTextInputModalView.h"

class LZCustomCaptchaModalView final : public LZCustomTextInputModalView {
    NS_OBJECT(LZCustomCaptchaModalView, LZCustomTextInputModalView)
public:
    // The path of the captcha interfaces under the configured captcha root.
    static constexpr const char* kCaptchaServicePath = "interface/f/ttt/";

    // Without a title, "帐号异常".
    LZCustomCaptchaModalView(std::optional<std::string> title, bool disableRefresh,
                             const ns::Ref<ns::Dictionary>& annotations);
    ~LZCustomCaptchaModalView() override;

    const ns::Ref<ns::Dictionary>& annotations() const { return annotations_; }
    // Takes a new challenge: its members replace those of the current one, the others stay; the
    // question shows and the picture loads.
    void setAnnotations(const ns::Ref<ns::Dictionary>& annotations);
    // Fetches another challenge.
    void refreshButtonPressed(const ns::Id& sender);
    // {"cptcode": the trimmed answer, "cpt", "entry"}, each only when it has a value.
    ns::Ref<ns::Dictionary> captchaInfoWithUserInput() const;

    const ns::Ref<ui::Label>& questionLabel() const { return questionLabel_; }
    const ns::Ref<ui::View>& imageContainerView() const { return imageContainerView_; }
    const ns::Ref<ui::ImageView>& imageView() const { return imageView_; }
    // Nil when refreshing is disabled.
    ns::Ref<ui::Button> refreshButton() const { return disableRefresh_ ? nullptr : refreshButton_; }
    const ns::Ref<LZNetworkV3Client>& client() const { return client_; }

protected:
    cg::Size customViewSizeBasedOnMaxWidth(double maxWidth) const override;
    void drawCursomViewBasedOnRect(const cg::Rect& rect) override;

private:
    void showPicture(const ns::Ref<ui::Image>& image);
    // The picture's own size, or the largest of its shape inside the box, centred in the box.
    void fitPicture(const ns::Ref<ui::Image>& image);

    ns::Ref<ns::Dictionary> annotations_;
    ns::Ref<LZNetworkV3Client> client_;
    ns::Ref<ui::Label> questionLabel_;
    ns::Ref<ui::View> imageContainerView_;
    ns::Ref<ui::ImageView> imageView_;
    ns::Ref<ui::Button> refreshButton_;
    bool disableRefresh_ = false;
};
