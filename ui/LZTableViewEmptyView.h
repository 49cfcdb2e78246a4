#pragma once

// What a list shows when it has no rows: an image above a text, a spinner alone while loading, or
// the failure picture and text in error mode. It takes no touches, so the table under it still
// scrolls.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Error.h"
#include "platform/ui/ImageView.h"
#include "ui/LZIndicatorView.h"
#include "ui/LZLabel.h"

class LZTableViewEmptyView : public ui::View {
    NS_OBJECT(LZTableViewEmptyView, ui::View)
public:
    enum Style : std::int64_t { StyleNothing = 0, StyleImageAndText = 1, StyleSpinner = 2 };
    static constexpr double kImageTop = 110;

    explicit LZTableViewEmptyView(const cg::Rect& frame = cg::rectZero);

    std::int64_t style() const { return style_; }
    void setStyle(std::int64_t style);
    double imageTextpadding() const { return imageTextpadding_; }
    void setImageTextpadding(double padding);
    // Moves the image and the text down by its y.
    const cg::Point& contentOffset() const { return contentOffset_; }
    void setContentOffset(const cg::Point& offset);

    const ns::Ref<ui::ImageView>& imageView() const { return imageView_; }
    const ns::Ref<LZLabel>& titleLabel() const { return titleLabel_; }
    const ns::Ref<LZIndicatorView>& indicatorView() const { return indicatorView_; }

    bool shouldShowError() const { return shouldShowError_; }
    // On: the failure text and picture replace the current ones, which come back when it goes
    // off.
    void setShouldShowError(bool show);
    // Nil reads as the default failure text.
    const std::optional<std::string>& errorDescription() const { return errorDescription_; }
    void setErrorDescription(std::optional<std::string> text) { errorDescription_ = std::move(text); }
    std::string shownErrorDescription() const;
    void showError(const ns::Error& error);
    void showErrorWithDescription(std::optional<std::string> description);
    const std::optional<std::string>& originalText() const { return originalText_; }
    const ns::Ref<ui::Image>& originalImage() const { return originalImage_; }

    virtual void reloadUIElements();

private:
    ns::Ref<ui::ImageView> imageView_;
    ns::Ref<LZLabel> titleLabel_;
    ns::Ref<LZIndicatorView> indicatorView_;
    std::int64_t style_ = StyleImageAndText;
    double imageTextpadding_ = 11;
    cg::Point contentOffset_;
    bool shouldShowError_ = false;
    std::optional<std::string> errorDescription_;
    std::optional<std::string> originalText_;
    ns::Ref<ui::Image> originalImage_;
    // The failure picture as shown, so that a repeated switch to error mode never keeps it as
    // the original.
    ns::Ref<ui::Image> errorImage_;
};
