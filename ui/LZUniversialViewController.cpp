/*
 * Each life-cycle override calls the base class first and then records the step in
 * viewControllerState_. The analysis queries (feature codes, server UI codes, source type, extra
 * parameter) are passed to the analysis owner, another screen held weakly. Without an owner they
 * answer nullopt or an empty reference. setAnalysisData4Child and
 * analysisParametersWithFeatureCode combine the owner's work with this screen's own fields.
 * Because these methods are virtual, a subclass that answers one itself stops the forwarding at
 * that screen.
 */
#include "ui/LZUniversialViewController.h"

#include "foundation/Localization.h"
#include "platform/ns/DeviceProfile.h"
#include "ui/BarButtonItemHelper.h"
#include "ui/ImageSkin.h"

LZUniversialViewController::LZUniversialViewController() = default;

void LZUniversialViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The state is written after the base call returns, so code running inside the base call still
    // sees the previous state.
    viewControllerState_ = LZViewControllerStateViewDidLoad;
}

void LZUniversialViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    viewControllerState_ = LZViewControllerStateWillAppear;
}

void LZUniversialViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    viewControllerState_ = LZViewControllerStateDidAppear;
}

void LZUniversialViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    viewControllerState_ = LZViewControllerStateWillDisappear;
}

void LZUniversialViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    viewControllerState_ = LZViewControllerStateDidDisappear;
}

void LZUniversialViewController::viewWillUnload() {
    ui::ViewController::viewWillUnload();
    viewControllerState_ = LZViewControllerStateViewWillUnload;
}

void LZUniversialViewController::viewDidUnload() {
    ui::ViewController::viewDidUnload();
    viewControllerState_ = LZViewControllerStateViewDidUnload;
}

bool LZUniversialViewController::inViewAnimating() const {
    // After viewWillAppear the state is 2 and this gives true; viewDidAppear sets 3 and it turns
    // false. Only the two "will" states count.
    return viewControllerState_ == LZViewControllerStateWillDisappear ||
           viewControllerState_ == LZViewControllerStateWillAppear;
}

// This sets the back item, which the screens pushed above this one show, not this screen's own
// left item. It is built from the skin's image pair with no target and no action.
void LZUniversialViewController::addDefaultBackBarButtonItem() {
    const ns::Ref<ui::BarButtonItem> back = buttonWithImage(
        skinImageNamed("navigationbar_back.png"), skinImageNamed("navigationbar_back_highlighted.png"), {}, {});
    back->setAccessibilityLabel(localizedStringNoComment("返回"));
    navigationItem()->setBackBarButtonItem(back);
}

// Each forwarder calls the owner's virtual method, so a chain of owners is followed until one of
// them overrides it.
std::optional<std::string> LZUniversialViewController::pageFeatureCode() const {
    const ns::Ref<LZUniversialViewController> owner = analysisOwner();
    return owner ? owner->pageFeatureCode() : std::nullopt;
}

std::optional<std::string> LZUniversialViewController::analysisFeatureCode() const {
    const ns::Ref<LZUniversialViewController> owner = analysisOwner();
    return owner ? owner->analysisFeatureCode() : std::nullopt;
}

ns::Ref<ns::Dictionary> LZUniversialViewController::uiCode4Server() const {
    const ns::Ref<LZUniversialViewController> owner = analysisOwner();
    // Without an owner this is a null reference, not an empty dictionary;
    // analysisParametersWithFeatureCode checks for null before merging.
    return owner ? owner->uiCode4Server() : ns::Ref<ns::Dictionary>();
}

ns::Id LZUniversialViewController::sourceType() const {
    const ns::Ref<LZUniversialViewController> owner = analysisOwner();
    return owner ? owner->sourceType() : ns::Id();
}

ns::Id LZUniversialViewController::extParam() const {
    const ns::Ref<LZUniversialViewController> owner = analysisOwner();
    return owner ? owner->extParam() : ns::Id();
}

void LZUniversialViewController::setSourceType(const ns::Id& sourceType) {
    // Without an owner the value is dropped; this class keeps no source type of its own.
    if (const ns::Ref<LZUniversialViewController> owner = analysisOwner()) owner->setSourceType(sourceType);
}

void LZUniversialViewController::setAnalysisData4Child(LZUniversialViewController& child) {
    setAnalysisData4Child(child, std::nullopt);
}

void LZUniversialViewController::setAnalysisData4Child(LZUniversialViewController& child,
                                                       const std::optional<std::string>& featureCode) {
    // The owner is served first, and the three lines below then overwrite the parent FID, UI code
    // and feature code it gave the child. Only other fields the owner sets on the child remain.
    if (const ns::Ref<LZUniversialViewController> owner = analysisOwner())
        owner->setAnalysisData4Child(child, featureCode);
    child.setParentFID(fID_);
    child.setParentUICode(uiCode_);
    // An explicit featureCode wins. Otherwise analysisFeatureCode() is used, which is nullopt when
    // there is no owner and no override.
    child.setParentFeatureCode(featureCode ? featureCode : analysisFeatureCode());
}

ns::Ref<ns::Dictionary> LZUniversialViewController::analysisParameters() const {
    return analysisParametersWithFeatureCode(std::nullopt);
}

ns::Ref<ns::Dictionary> LZUniversialViewController::analysisParametersWithFeatureCode(
    const std::optional<std::string>&) const {
    // With an owner, its parameters are returned whole, and this screen's globals and codes are
    // not added.
    if (const ns::Ref<LZUniversialViewController> owner = analysisOwner()) return owner->analysisParameters();
    // A new dictionary is made on each call, so a caller cannot change globalAnalysisParameters_
    // through the result.
    const ns::Ref<ns::MutableDictionary> parameters = ns::make<ns::MutableDictionary>();
    parameters->addEntriesFromDictionary(*globalAnalysisParameters_);
    // The server codes are merged after the globals, so a key found in both takes the
    // uiCode4Server value.
    if (const ns::Ref<ns::Dictionary> codes = uiCode4Server()) parameters->addEntriesFromDictionary(*codes);
    return parameters;
}

double LZUniversialViewController::appScreenWidth() {
    // This is read from the current device profile on each call and is not cached.
    return ns::DeviceProfile::current().screenWidth;
}
