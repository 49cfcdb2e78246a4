/*
 * Asks for a captcha inside a text-input modal: it shows a question and a picture described by an
 * annotations dictionary, lets the user fetch a new one, and returns the typed code with stored
 * keys. Annotations come from the constructor or from a refresh reply. setAnnotations merges them
 * into the stored copy, sets the question and starts loading the picture; once loaded, the picture
 * is fitted into a white box. drawCursomViewBasedOnRect places and adds every subview within the
 * rect it is given. Pending image and network requests are cancelled when the view is destroyed.
 */
#include "ui/LZCustomCaptchaModalView.h"

#include <cmath>

#include "LZImage/LZWebImageManager.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "foundation/ObjectSafeBlock.h"
#include "network/LZServiceRoots.h"
#include "platform/ns/String.h"
#include "ui/LZCustomModalViewConfiguration.h"
#include "ui/ViewSizes.h"

NS_REGISTER_CLASS(LZCustomCaptchaModalView);

namespace {
using Config = LZCustomModalViewConfiguration;
}  // namespace

LZCustomCaptchaModalView::LZCustomCaptchaModalView(std::optional<std::string> title, bool disableRefresh,
                                                   const ns::Ref<ns::Dictionary>& annotations)
    : LZCustomTextInputModalView(title ? std::move(title) : localizedStringNoComment("帐号异常")),
      disableRefresh_(disableRefresh) {
    textInputTitleLabel()->setTextAlignment(ui::TextAlignment::Center);

    questionLabel_ = ns::make<ui::Label>();
    questionLabel_->setFont(ui::Font::systemFontOfSize(12));
    questionLabel_->setTextColor(Config::modalViewMessageColor());
    questionLabel_->setBackgroundColor(ui::Color::clearColor());

    imageContainerView_ = ns::make<ui::View>();
    imageContainerView_->setBackgroundColor(ui::Color::whiteColor());
    imageContainerView_->layer()->setBorderWidth(1);
    // The real frames of the box and picture are set later, in drawCursomViewBasedOnRect.
    imageView_ = ns::make<ui::ImageView>(imageContainerView_->bounds());
    imageContainerView_->addSubview(imageView_);

    refreshButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    refreshButton_->setBackgroundImage(Config::modalViewButtonNormalBackgroundImage(), ui::ControlStateNormal);
    refreshButton_->setBackgroundImage(Config::modalViewButtonHighlightedBackgroundImage(),
                                       ui::ControlStateHighlighted);
    refreshButton_->setTitleColor(Config::modalViewButtonNormalTextColor(), ui::ControlStateNormal);
    refreshButton_->setTitleColor(Config::modalViewButtonHighlightedTextColor(), ui::ControlStateHighlighted);
    refreshButton_->setTitle(localizedStringNoComment("换一张"), ui::ControlStateNormal);
    refreshButton_->addTarget(ns::retained(this), &LZCustomCaptchaModalView::refreshButtonPressed,
                              ui::ControlEventTouchUpInside);

    textInputTextField()->setAutocorrectionType(1);
    textInputPromptLabel()->setTextColor(Config::modalViewMessageColor());
    textInputPromptLabel()->setFont(ui::Font::systemFontOfSize(12));

    setAnnotations(annotations);
}

LZCustomCaptchaModalView::~LZCustomCaptchaModalView() {
    // The pending picture load and captcha requests are stopped here.
    LZWebImageManager::sharedManager()->cancelRequestForDelegate(this);
    if (client_) client_->cancelAllRequests();
}

void LZCustomCaptchaModalView::setAnnotations(const ns::Ref<ns::Dictionary>& annotations) {
    // The same dictionary object is ignored: no merge and no reload.
    if (annotations == annotations_) return;
    auto merged = annotations_ ? annotations_->mutableCopy() : ns::make<ns::MutableDictionary>();
    if (annotations) {
        // New keys overwrite old ones. Keys missing from the new dictionary keep their earlier
        // values, so a later refresh can still find entry.
        for (const auto& [key, value] : annotations->entries()) merged->setObject(value, key);
    }
    annotations_ = merged->copy();
    questionLabel_->setText(lz_stringForKey(annotations, "q"));

    auto manager = LZWebImageManager::sharedManager();
    // Any earlier picture load is cancelled, so a slow old picture cannot replace a newer one.
    manager->cancelRequestForDelegate(this);
    auto picture = lz_stringForKey(annotations, "pic");
    // With no pic key, the picture already shown stays.
    if (!picture) return;
    // Weak capture: a callback that arrives after the view is gone does nothing.
    ns::Weak<LZCustomCaptchaModalView> weak(ns::retained(this));
    manager->loadImage(
        *picture, ns::retained(this),
        [weak](const ns::Ref<LZImageLoadRequest>&, const ns::Ref<ui::Image>& image, const ns::Ref<ns::Data>&,
               const ns::Ref<ns::Error>&) {
            auto self = weak.lock();
            if (self && image) self->showPicture(image);
        },
        nullptr);
}

void LZCustomCaptchaModalView::showPicture(const ns::Ref<ui::Image>& image) {
    fitPicture(image);
    imageView_->setImage(image);
    setNeedsDisplay();
}

void LZCustomCaptchaModalView::fitPicture(const ns::Ref<ui::Image>& image) {
    cg::Size box = imageContainerView_->bounds().size;
    cg::Size picture = image->size();
    cg::Size size = picture;
    // Only a picture larger than the box in either direction is scaled; a smaller picture keeps
    // its own size.
    if (picture.width > box.width || picture.height > box.height) {
        float ratio = static_cast<float>(picture.width / picture.height);
        float boxRatio = static_cast<float>(box.width / box.height);
        // Scales to fit the box by aspect ratio: a 200x50 picture in a 100x30 box has ratio 4,
        // which is at least 3.33, so it becomes 100x25.
        size = ratio >= boxRatio ? cg::Size{box.width, box.width / ratio} : cg::Size{box.height * ratio, box.height};
    }
    setSize(*imageView_, size);
    // Centred in the box, with the centre rounded down to whole points.
    imageView_->setCenter({std::floor(box.width / 2), std::floor(box.height / 2)});
}

void LZCustomCaptchaModalView::refreshButtonPressed(const ns::Id&) {
    // Clears the prompt, the spinner and the typed code before asking for a new captcha.
    textInputPromptLabel()->setHidden(true);
    textInputIndicatorView()->setHidden(true);
    textInputTextField()->setText("");
    // The client is made on the first refresh and reused afterwards.
    if (!client_) {
        client_ = HTTPClient::create<LZNetworkV3Client>(
            ns::URL::withString(kLZCaptchaServiceBaseURL() + kCaptchaServicePath));
    }
    auto parameters = ns::MutableDictionary::of({{"o", ns::str("xml")}});
    // Passes on the entry value from the current annotations, when there is one.
    if (auto entry = lz_objectForKey(annotations_, "entry")) parameters->setObject(entry, "entry");
    ns::Weak<LZCustomCaptchaModalView> weak(ns::retained(this));
    auto wrapper = client_->getPath(
        "captcha/get.php", parameters,
        [weak](const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Id& reply, const ns::Ref<ns::Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            if (error) {
                self->showError(error->localizedDescription());
                return;
            }
            // The reply becomes the new annotations, which updates the question and reloads the
            // picture.
            self->setAnnotations(ns::cast<ns::Dictionary>(reply));
        });
    if (wrapper) wrapper->setSafeBlockObjectIdentifier(safeBlockIdentifier(*this));
}

ns::Ref<ns::Dictionary> LZCustomCaptchaModalView::captchaInfoWithUserInput() const {
    // The typed text goes in under cptcode; cpt and entry are copied from the annotations only
    // when they are present.
    auto info = ns::MutableDictionary::of({{"cptcode", ns::str(inputedText())}});
    for (const char* key : {"cpt", "entry"}) {
        if (auto value = lz_objectForKey(annotations_, key)) info->setObject(value, key);
    }
    return info;
}

cg::Size LZCustomCaptchaModalView::customViewSizeBasedOnMaxWidth(double maxWidth) const {
    // A fixed height of 128, whatever the width.
    return {maxWidth, 128};
}

void LZCustomCaptchaModalView::drawCursomViewBasedOnRect(const cg::Rect& rect) {
    double x = rect.origin.x, y = rect.origin.y, w = rect.size.width;
    textInputTitleLabel()->setFrame({{x + 5, y}, {w - 10, 22}});
    questionLabel_->setFrame({{x + 5, y + 22}, {w - 10, 19}});
    imageContainerView_->setFrame({{x + 5, y + 43}, {w - 10, 30}});
    // A picture already shown keeps its fitted size: stretched to the box it would be distorted.
    if (auto picture = imageView_->image()) {
        fitPicture(picture);
    } else {
        imageView_->setFrame(imageContainerView_->bounds());
    }
    std::vector<ns::Ref<ui::View>> views{textInputTitleLabel(), questionLabel_, imageContainerView_};
    if (disableRefresh_) {
        textInputTextField()->setFrame({{x + 5, y + 80}, {w - 10, 32}});
    } else {
        // With the refresh button, the field is 77 points narrower so the 67-wide button fits 10
        // points after it: w = 280 gives a 193-wide field and puts the button at x + 208.
        textInputTextField()->setFrame({{x + 5, y + 80}, {w - 10 - 67 - 10, 32}});
        refreshButton_->setFrame({{x + 5 + w - 10 - 67 - 10 + 10, y + 80}, {67, 32}});
        views.push_back(refreshButton_);
    }
    textInputPromptLabel()->setFrame({{x + 5, y + 110}, {w - 10, 32}});
    textInputIndicatorView()->setFrame({{x + (w - 30) / 2, y + 100}, {30, 30}});
    views.insert(views.end(), {textInputTextField(), textInputPromptLabel(), textInputIndicatorView()});
    // The subviews are added only here, so none of them is on screen until this method has run.
    for (const auto& view : views) addSubview(view);
    // Focus goes to the field each time this runs.
    textInputTextField()->becomeFirstResponder();
}
