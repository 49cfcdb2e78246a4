#pragma once

// A row of image or title buttons with a bar sliding under the selected one and a badge on every
// button. It draws none of the platform control's own segments.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/ns/WeakProtocol.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SegmentedControl.h"

class LZImageSegmentedControl;

class LZImageSegmentedControlDelegate {
public:
    virtual ~LZImageSegmentedControlDelegate() = default;
    // The user picked a segment.
    virtual void onSegmentChanged(LZImageSegmentedControl&) {}
};

class LZImageSegmentedControl : public ui::SegmentedControl {
    NS_OBJECT(LZImageSegmentedControl, ui::SegmentedControl)
public:
    enum ContentType : std::uint64_t { Images = 0, Titles = 1 };

    static constexpr std::int64_t kButtonTagBase = 100;
    static constexpr std::int64_t kBadgeTag = 200;
    static constexpr double kDefaultButtonWidth = 56;
    static constexpr double kDefaultSliderWidth = 26;

    // Items are skin image names (Images) or titles (Titles); another type leaves the buttons empty.
    explicit LZImageSegmentedControl(std::vector<std::string> items, std::uint64_t contentType = Images);

    const std::vector<std::string>& itemImages() const { return itemImages_; }
    void setItemImages(std::vector<std::string> items) { itemImages_ = std::move(items); }
    std::uint64_t contentType() const { return contentType_; }
    void setContentType(std::uint64_t type) { contentType_ = type; }
    std::int32_t selectedIndex() const { return selectedIndex_; }
    // Selects at once and tells no delegate; a negative index is ignored.
    void setSelectedIndex(std::int32_t index);
    // A width of 0 or below reads as the default.
    double buttonWidth() const { return buttonWidth_ > 0 ? buttonWidth_ : kDefaultButtonWidth; }
    void setButtonWidth(double width);
    double sliderWidth() const { return sliderWidth_ > 0 ? sliderWidth_ : kDefaultSliderWidth; }
    void setSliderWidth(double width);
    const std::set<std::int64_t>& imageOnlyIndexes() const { return imageOnlyIndexes_; }
    const ns::Ref<ui::ImageView>& selectionBar() const { return selectionBar_; }

    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }

    // Creates the buttons and badges the items lack and lays out every item's button.
    void reloadUIElements();
    // Selects as if the user had picked it; an index outside the items is ignored.
    void selectItemAtIndex(std::int64_t index, bool animated);
    // Stores the index, moves the bar and tells the delegate.
    void pressedButtonAtIndex(std::int64_t index, bool animatedChange);
    void updateViewWithCurrentIndexAnimated(bool animated);
    // The segment's badge count: shown up to 99, "99+" from 100, nothing for 0 or no number.
    void setTitleForSegmentAtIndex(const std::string& title, std::int64_t index);
    // With the flag the segment's badge shows as a dot while it has a text.
    void setBadgeDisplayImageOnlyWhenHasBadge(bool imageOnly, std::int64_t index);

    // A segment button's action: selects the button's segment with animation.
    void onSegmentChanged(const ns::Id& sender);

private:
    std::vector<std::string> itemImages_;
    std::uint64_t contentType_;
    std::int32_t selectedIndex_ = 0;
    double buttonWidth_ = 0;
    double sliderWidth_ = 0;
    std::set<std::int64_t> imageOnlyIndexes_;
    ns::Ref<ui::ImageView> selectionBar_;
    ns::WeakProtocol<LZImageSegmentedControlDelegate> delegate_;
};
