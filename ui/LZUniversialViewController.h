#pragma once

// The base of every screen: where the screen is in its life cycle, the identity by which the
// open-URL router made it (link, link parameters, raw parameters) and the analysis codes screens
// hand to the screens they open.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/ViewController.h"
#include "ui/LZOpenUrlUiResponseManagerProtocol.h"

// Set by the base class's life-cycle call of that name before a subclass's code after its base call.
enum LZViewControllerState : std::uint64_t {
    LZViewControllerStateInit = 0,
    LZViewControllerStateViewDidLoad = 1,
    LZViewControllerStateWillAppear = 2,
    LZViewControllerStateDidAppear = 3,
    LZViewControllerStateWillDisappear = 4,
    LZViewControllerStateDidDisappear = 5,
    LZViewControllerStateViewWillUnload = 6,
    LZViewControllerStateViewDidUnload = 7,
};

class LZUniversialViewController : public ui::ViewController, public LZOpenUrlUiResponseManagerProtocol {
    NS_OBJECT(LZUniversialViewController, ui::ViewController)
public:
    LZUniversialViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillUnload() override;
    void viewDidUnload() override;

    std::uint64_t viewControllerState() const { return viewControllerState_; }
    void setViewControllerState(std::uint64_t state) { viewControllerState_ = state; }
    // YES while the screen appears or disappears.
    bool inViewAnimating() const;

    // Marks this screen's navigation item so that the screens pushed on it show the image back
    // button ("返回" to the screen reader).
    virtual void addDefaultBackBarButtonItem();

    // The analysis owner's answers; nil without an owner.
    virtual std::optional<std::string> pageFeatureCode() const;
    virtual std::optional<std::string> analysisFeatureCode() const;
    virtual ns::Ref<ns::Dictionary> uiCode4Server() const;
    virtual ns::Id sourceType() const;
    virtual ns::Id extParam() const;
    // Passed to the analysis owner; nothing without one.
    virtual void setSourceType(const ns::Id& sourceType);

    // Gives the child this screen's codes as its parent codes (the owner's first, when there is one).
    void setAnalysisData4Child(LZUniversialViewController& child);
    void setAnalysisData4Child(LZUniversialViewController& child, const std::optional<std::string>& featureCode);
    ns::Ref<ns::Dictionary> analysisParameters() const;
    // The owner's parameters, or the global parameters followed by uiCode4Server; the code is not used.
    ns::Ref<ns::Dictionary> analysisParametersWithFeatureCode(const std::optional<std::string>& featureCode) const;

    // The main screen's width.
    static double appScreenWidth();

    // The open-URL router's initialiser: keeps the link, its query ("schemeParaDict" of the in-app
    // parameters) and the parameters, hides the bottom bar when pushed and loads the link's
    // analysis data, now and once more after the subclass's own initialisation.
    ns::Ref<ui::ViewController> generateWithOpenUrlLink(const std::optional<std::string>& link,
                                                        const ns::Ref<ns::MutableDictionary>& inAppParas) override;
    bool isAllowShowViewControllerWithOpenUrlLink(const std::optional<std::string>& link,
                                                  const ns::Ref<ns::MutableDictionary>& inAppParas) const override;
    std::optional<std::string> classNameWillCreateWithOpenUrlLink(
        const std::optional<std::string>& link, const ns::Ref<ns::MutableDictionary>& inAppParas) const override;
    // The owner's first; then the link's "extwm" becomes the analysis parameter "wm".
    void loadAnalysisDataFromOpenUrl();
    // The owner's codes for a routed link, or a new empty dictionary without an owner.
    virtual ns::Ref<ns::MutableDictionary> uiCode4OpenURL() const;
    // The owner fills the parameters first, then this screen's codes are added.
    void setAnalysisData4OpenURL(const ns::Ref<ns::MutableDictionary>& parameters);
    // The value in the link's query.
    ns::Id openUrlParameterValue(std::string_view key) const;
    // The first of the link's query, the in-app parameters and their catalogue item
    // ("createUrlParaDict") that has the key; else the default.
    ns::Id generalOpenUrlParameterValue(std::string_view key, const ns::Ref<ns::Dictionary>& inAppParas,
                                        const ns::Id& defaultValue = {}) const;

    const std::optional<std::string>& schemeLink() const { return schemeLink_; }
    void setSchemeLink(std::optional<std::string> link) { schemeLink_ = std::move(link); }
    const ns::Ref<ns::Dictionary>& schemeParaDict() const { return schemeParaDict_; }
    void setSchemeParaDict(ns::Ref<ns::Dictionary> parameters) { schemeParaDict_ = std::move(parameters); }
    const ns::Ref<ns::MutableDictionary>& openUrlRawParameters() const { return openUrlRawParameters_; }
    void setOpenUrlRawParameters(ns::Ref<ns::MutableDictionary> parameters) {
        openUrlRawParameters_ = std::move(parameters);
    }
    const std::optional<std::string>& uiCode() const { return uiCode_; }
    void setUiCode(std::optional<std::string> code) { uiCode_ = std::move(code); }
    const std::optional<std::string>& fID() const { return fID_; }
    void setFID(std::optional<std::string> id) { fID_ = std::move(id); }
    const std::optional<std::string>& parentUICode() const { return parentUICode_; }
    void setParentUICode(std::optional<std::string> code) { parentUICode_ = std::move(code); }
    const std::optional<std::string>& parentFID() const { return parentFID_; }
    void setParentFID(std::optional<std::string> id) { parentFID_ = std::move(id); }
    const std::optional<std::string>& parentCardID() const { return parentCardID_; }
    void setParentCardID(std::optional<std::string> id) { parentCardID_ = std::move(id); }
    const std::optional<std::string>& parentFeatureCode() const { return parentFeatureCode_; }
    void setParentFeatureCode(std::optional<std::string> code) { parentFeatureCode_ = std::move(code); }
    const ns::Ref<ns::MutableDictionary>& globalAnalysisParameters() const { return globalAnalysisParameters_; }
    ns::Ref<LZUniversialViewController> analysisOwner() const { return analysisOwner_.lock(); }
    void setAnalysisOwner(const ns::Ref<LZUniversialViewController>& owner) { analysisOwner_ = owner; }

private:
    std::uint64_t viewControllerState_ = LZViewControllerStateInit;
    std::optional<std::string> schemeLink_;
    ns::Ref<ns::Dictionary> schemeParaDict_;
    ns::Ref<ns::MutableDictionary> openUrlRawParameters_;
    std::optional<std::string> uiCode_;
    std::optional<std::string> fID_;
    std::optional<std::string> parentUICode_;
    std::optional<std::string> parentFID_;
    std::optional<std::string> parentCardID_;
    std::optional<std::string> parentFeatureCode_;
    ns::Ref<ns::MutableDictionary> globalAnalysisParameters_ = ns::make<ns::MutableDictionary>();
    ns::Weak<LZUniversialViewController> analysisOwner_;
};
