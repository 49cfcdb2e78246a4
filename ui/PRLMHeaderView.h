#pragma once

// The plain pull header: as tall as the table and sitting right above the first row, so that
// pulling reveals its bottom part with the prompt, the time of the last refresh and an arrow
// that turns over at the threshold.

#include "platform/ca/Layer.h"
#include "platform/cg/UIImage.h"
#include "platform/ns/Date.h"
#include "platform/ui/ImageView.h"
#include "ui/PRLMHeaderFooterView.h"

class PRLMHeaderView : public PRLMHeaderFooterView {
    NS_OBJECT(PRLMHeaderView, PRLMHeaderFooterView)
public:
    static constexpr double kArrowTurnDuration = 0.18;

    explicit PRLMHeaderView(const cg::Rect& frame = cg::rectZero);

    // The part of the header a refresh keeps in view.
    virtual double headerHeight() const { return 60; }
    virtual ns::Ref<ui::Image> arrowImage() const;
    std::optional<std::string> localizedPromptText() const override;
    virtual std::string localizedLastUpdateTimeText(const ns::Date& date) const;
    // The wrapper has animated the header away after a refresh.
    virtual void didFinishPullRefreshAnimation() {}
    // The first image makes an image view behind everything, sized to each image; nil removes it.
    void setBackgroundImage(const ns::Ref<ui::Image>& image);

    void setPrlmState(PRLMState state) override;
    void layoutSubviews() override;

    const ns::Ref<ui::Label>& lastUpdateTimeLabel() const { return lastUpdateTimeLabel_; }
    const ns::Ref<ca::Layer>& arrowImageLayer() const { return arrowImageLayer_; }
    const ns::Ref<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    // Subclasses that show no time let the label go.
    void setLastUpdateTimeLabel(ns::Ref<ui::Label> label) { lastUpdateTimeLabel_ = std::move(label); }

protected:
    // Whether the wrapper has a refresh time to show.
    bool ownerHasRefreshTime() const;
    // The spinner's and the arrow's x; subclasses without the flat-look shift use 25 and 20.
    virtual double spinnerX() const;
    virtual double arrowX() const;

private:
    ns::Ref<ui::Label> lastUpdateTimeLabel_;
    ns::Ref<ca::Layer> arrowImageLayer_;
    ns::Ref<ui::ImageView> backgroundImageView_;
};
