#pragma once

// The home's drop-down menu: six icon buttons in two rows of three (wrong questions, past
// papers, forecast sets; history, favourites, level test), split by thin rules. The icons carry
// the words. The history button stands disabled. The home screen sets the targets.

#include <array>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

class KVNHomeMenuButtonView : public ui::View {
    NS_OBJECT(KVNHomeMenuButtonView, ui::View)
public:
    explicit KVNHomeMenuButtonView(const cg::Rect& frame);

    const ns::Ref<ui::Button>& wrongButton() const { return wrongButton_; }
    const ns::Ref<ui::Button>& zhentiButton() const { return zhentiButton_; }
    const ns::Ref<ui::Button>& yatiButton() const { return yatiButton_; }
    const ns::Ref<ui::Button>& lianxiButton() const { return lianxiButton_; }
    const ns::Ref<ui::Button>& favButton() const { return favButton_; }
    const ns::Ref<ui::Button>& levelButton() const { return levelButton_; }
    const ns::Ref<ui::ImageView>& hLineView() const { return hLineView_; }
    // The four upright rules, left to right in the top row, then in the bottom row.
    const std::array<ns::Ref<ui::ImageView>, 4>& lineViews() const { return lineViews_; }

private:
    void setupViews();
    ns::Ref<ui::Button> menuButton(const char* icon, double left, double top);
    ns::Ref<ui::ImageView> rule(const ui::View& leftNeighbour);

    ns::Ref<ui::Button> wrongButton_;
    ns::Ref<ui::Button> zhentiButton_;
    ns::Ref<ui::Button> yatiButton_;
    ns::Ref<ui::Button> lianxiButton_;
    ns::Ref<ui::Button> favButton_;
    ns::Ref<ui::Button> levelButton_;
    ns::Ref<ui::ImageView> hLineView_;
    std::array<ns::Ref<ui::ImageView>, 4> lineViews_;
};
