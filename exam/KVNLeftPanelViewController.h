#pragma once

// The left drawer of the root: the three exam buttons at the top and the personal-information
// and guidance buttons at the bottom. Each button only posts its notification; the exam home
// screen switches the exam, closes the drawer or opens what was asked for. The panel keeps no
// exam of its own and shows none.

#include "platform/ui/Button.h"
#include "ui/LZViewController.h"

class KVNLeftPanelViewController : public LZViewController {
    NS_OBJECT(KVNLeftPanelViewController, LZViewController)
public:
    KVNLeftPanelViewController() = default;

    // The drawer's width on this phone.
    static double drawerWidth();

    void viewDidLoad() override;

    void tcfButtonDidPressed(const ns::Id& sender);
    void tefButtonDidPressed(const ns::Id& sender);
    void s4ButtonDidPressed(const ns::Id& sender);
    void profileButtonDidPressed(const ns::Id& sender);
    void guideButtonDidPressed(const ns::Id& sender);

    const ns::Ref<ui::Button>& tcfButton() const { return tcfButton_; }
    const ns::Ref<ui::Button>& tefButton() const { return tefButton_; }
    const ns::Ref<ui::Button>& s4Button() const { return s4Button_; }
    const ns::Ref<ui::Button>& testButton() const { return testButton_; }
    const ns::Ref<ui::Button>& profileButton() const { return profileButton_; }

private:
    using Action = void (KVNLeftPanelViewController::*)(const ns::Id&);
    ns::Ref<ui::Button> examButton(const char* title, double top, Action action);
    ns::Ref<ui::Button> iconButton(const char* image, Action action);
    void postExamType(std::int64_t type);

    ns::Ref<ui::Button> tcfButton_;
    ns::Ref<ui::Button> tefButton_;
    ns::Ref<ui::Button> s4Button_;
    ns::Ref<ui::Button> testButton_;
    ns::Ref<ui::Button> profileButton_;
};
