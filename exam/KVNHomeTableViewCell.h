#pragma once

// The catalogue cell of a section row: title, expand arrow, a progress bar with the count of
// answered and available questions, a five-icon accuracy rating and the edit sign whose button
// opens the row's exercise through the handler the table attached.

#include <array>
#include <functional>

#include "platform/ns/Dictionary.h"
#include "platform/ui/Button.h"
#include "platform/ui/ExpandableTableView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class KVNHomeTableViewCell : public ui::ExpandableTableViewCell {
    NS_OBJECT(KVNHomeTableViewCell, ui::ExpandableTableViewCell)
public:
    using ClickEditBlock = std::function<void(const ns::Ref<ns::Dictionary>& data)>;

    KVNHomeTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // Keeps the row data (a catalogue row with its counts) and shows it.
    void setData(const ns::Ref<ns::Dictionary>& data);
    const ns::Ref<ns::Dictionary>& data() const { return data_; }
    void setClickEditButtonHandler(ClickEditBlock block) { clickEditBlock_ = std::move(block); }
    const ClickEditBlock& clickEditBlock() const { return clickEditBlock_; }
    // The edit button's action: the handler with the row data, when there is one.
    void doTest(const ns::Id& sender);

    // How many rating icons a ratio of right answers lights.
    static int litRatingIcons(std::int64_t correct, std::int64_t total);

    const ns::Ref<ui::ImageView>& arrowImageView() const { return arrowImageView_; }
    const ns::Ref<ui::Label>& nameLabel() const { return nameLabel_; }
    const ns::Ref<ui::Label>& numberLabel() const { return numberLabel_; }
    const ns::Ref<ui::ImageView>& progressImageView() const { return progressImageView_; }
    // The rating icons, left to right.
    const std::array<ns::Ref<ui::ImageView>, 5>& iconImages() const { return iconImages_; }
    const ns::Ref<ui::ImageView>& editView() const { return editView_; }
    const ns::Ref<ui::Button>& editButton() const { return editButton_; }

    // Turns the arrow over 0.2 s as the row unfolds or folds; once folded, the table's own
    // indicator goes, as the arrow stands for it.
    void accessoryViewAnimation() override;
    void layoutSubviews() override;

private:
    void setupViews();
    void showRating(int lit);

    ns::Ref<ui::ImageView> arrowImageView_;
    ns::Ref<ui::Label> nameLabel_;
    ns::Ref<ui::Label> numberLabel_;
    ns::Ref<ui::ImageView> progressImageView_;
    std::array<ns::Ref<ui::ImageView>, 5> iconImages_;
    ns::Ref<ui::ImageView> editView_;
    ns::Ref<ui::Button> editButton_;
    ns::Ref<ns::Dictionary> data_;
    ClickEditBlock clickEditBlock_;
};
