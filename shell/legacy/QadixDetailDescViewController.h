#pragma once

// The legacy shell's text page: one article of the shop service, its text on a card in a
// scroll view. The "更多" list opens it.

#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "ui/LZViewController.h"

class QadixDetailDescViewController final : public LZViewController {
    NS_OBJECT(QadixDetailDescViewController, LZViewController)
public:
    // Hides the bottom bar when pushed.
    QadixDetailDescViewController();

    void viewDidLoad() override;

    // GET "info.asp" with "ID" = path.
    void getDesc();
    // Shows the card with the text (percent-escaped) sized to fit.
    void showDetail(const std::optional<std::string>& detail);

    // The article number, sent as "ID"; set before the view loads.
    const std::optional<std::string>& path() const { return path_; }
    void setPath(std::optional<std::string> path) { path_ = std::move(path); }
    const std::optional<std::string>& theTitle() const { return theTitle_; }
    void setTheTitle(std::optional<std::string> title) { theTitle_ = std::move(title); }
    const ns::Ref<ui::ScrollView>& scrollView() const { return scrollView_; }
    const ns::Ref<ui::ImageView>& backgroundView() const { return backgroundView_; }
    const ns::Ref<ui::Label>& textLabel() const { return textLabel_; }

private:
    std::optional<std::string> path_;
    std::optional<std::string> theTitle_;
    ns::Ref<ui::ScrollView> scrollView_;
    ns::Ref<ui::ImageView> backgroundView_;
    ns::Ref<ui::Label> textLabel_;
};
