// The base screen's answers to the open-URL router.

#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "platform/dispatch/Queue.h"
#include "ui/LZUniversialViewController.h"

ns::Ref<ui::ViewController> LZUniversialViewController::generateWithOpenUrlLink(
    const std::optional<std::string>& link, const ns::Ref<ns::MutableDictionary>& inAppParas) {
    // The link, its "schemeParaDict" and the whole in-app parameters are stored before
    // loadAnalysisDataFromOpenUrl runs, because it reads schemeParaDict_.
    schemeLink_ = link;
    schemeParaDict_ = lz_dictForKey(inAppParas, "schemeParaDict");
    openUrlRawParameters_ = inAppParas;
    setHidesBottomBarWhenPushed(true);
    // This first call makes the data available at once. The queued call repeats it on a later turn
    // of the current queue, after the code that created the screen has finished its own setup.
    loadAnalysisDataFromOpenUrl();
    // The block holds the screen weakly, so a screen released before the queue runs the block is
    // skipped.
    dispatch::async(dispatch::currentQueue(), [weakSelf = ns::Weak<LZUniversialViewController>(ns::retained(this))] {
        if (const ns::Ref<LZUniversialViewController> self = weakSelf.lock()) self->loadAnalysisDataFromOpenUrl();
    });
    return ns::retained(this);
}

bool LZUniversialViewController::isAllowShowViewControllerWithOpenUrlLink(const std::optional<std::string>&,
                                                                          const ns::Ref<ns::MutableDictionary>&) const {
    return true;
}

std::optional<std::string> LZUniversialViewController::classNameWillCreateWithOpenUrlLink(
    const std::optional<std::string>&, const ns::Ref<ns::MutableDictionary>&) const {
    return std::nullopt;
}

void LZUniversialViewController::loadAnalysisDataFromOpenUrl() {
    if (const ns::Ref<LZUniversialViewController> owner = analysisOwner()) owner->loadAnalysisDataFromOpenUrl();
    // The "wm" entry is written again on every call, so the queued second call picks up an owner
    // or schemeParaDict_ set after the first.
    setSafeObject(*globalAnalysisParameters_, lz_objectForKey(schemeParaDict_, "extwm"), "wm");
}

ns::Ref<ns::MutableDictionary> LZUniversialViewController::uiCode4OpenURL() const {
    if (const ns::Ref<LZUniversialViewController> owner = analysisOwner()) return owner->uiCode4OpenURL();
    return ns::make<ns::MutableDictionary>();
}

void LZUniversialViewController::setAnalysisData4OpenURL(const ns::Ref<ns::MutableDictionary>& parameters) {
    // A null dictionary is ignored, and the owner is not asked either.
    if (!parameters) return;
    if (const ns::Ref<LZUniversialViewController> owner = analysisOwner()) owner->setAnalysisData4OpenURL(parameters);
    // The codes are merged into the caller's own dictionary in place, after the owner's pass.
    if (const ns::Ref<ns::MutableDictionary> codes = uiCode4OpenURL()) parameters->addEntriesFromDictionary(*codes);
}

ns::Id LZUniversialViewController::openUrlParameterValue(std::string_view key) const {
    return lz_objectForKey(schemeParaDict_, key);
}

ns::Id LZUniversialViewController::generalOpenUrlParameterValue(std::string_view key,
                                                                const ns::Ref<ns::Dictionary>& inAppParas,
                                                                const ns::Id& defaultValue) const {
    // The lookup order is the link query, then the in-app parameters, then their
    // "createUrlParaDict", and the first non-nil value wins. For example, a key found in both the
    // query and the in-app parameters yields the query's value.
    if (ns::Id value = lz_objectForKey(schemeParaDict_, key)) return value;
    if (ns::Id value = lz_objectForKey(inAppParas, key)) return value;
    if (ns::Id value = lz_objectForKey(lz_dictForKey(inAppParas, "createUrlParaDict"), key)) return value;
    return defaultValue;
}
