/*
 * Builds a search bar from a background image view, a text field carrying a search icon and an
 * in-field placeholder label, and a cancel button that is added only on request. The bar is the
 * field's delegate, so editing begin, end and return become search-bar delegate calls, and
 * editing-changed events become searchBarTextDidChange. Placeholder visibility follows the field's
 * text and is updated on setText, on text change and in layout. Layout puts the cancel button at
 * the right and gives the field the width that remains.
 */
#include "platform/ui/SearchBar.h"

namespace ui {

namespace {
constexpr double kSearchBarMargin = 8;
constexpr double kDefaultBarWhite = 0.79;
constexpr double kSearchFieldHeight = 28;
}  // namespace

SearchBar::SearchBar() : SearchBar(cg::makeRect(0, 0, 320, 44)) {}

SearchBar::SearchBar(const cg::Rect& frame) : View(frame) {
    setBackgroundColor(Color::colorWithWhite(kDefaultBarWhite, 1));
    backgroundView_ = ns::make<ImageView>(bounds());
    backgroundView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    addSubview(backgroundView_);
    field_ = ns::make<TextField>();
    field_->setBackgroundColor(Color::whiteColor());
    field_->setFont(Font::systemFontOfSize(14));
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    searchIcon_ = ns::make<ImageView>(cg::makeRect(0, 0, 22, 14));
    field_->setLeftView(searchIcon_);
    field_->setLeftViewMode(TextFieldViewMode::Always);
    // The placeholder is a label inside the field, as the platform's search field has it.
    placeholderLabel_ = ns::make<Label>();
    placeholderLabel_->setFont(Font::systemFontOfSize(14));
    placeholderLabel_->setTextColor(Color::colorWithWhite(0.56, 1));
    // Index 0 puts the label behind the field's other subviews, such as the search icon.
    field_->insertSubviewAtIndex(placeholderLabel_, 0);
    // The bar is passed both as the object and as the TextFieldDelegate role.
    field_->setDelegate(static_cast<ns::Object*>(this), static_cast<TextFieldDelegate*>(this));
    ns::Weak<SearchBar> weak(this);
    field_->addTarget(
        {}, "textChanged",
        [weak](const ns::Id&, Event*) {
            // The weak capture keeps the bar from holding itself alive through its own field's
            // target.
            if (auto self = weak.lock()) self->textChanged();
        },
        ControlEventEditingChanged);
    addSubview(field_);
    cancelButton_ = Button::buttonWithType(ButtonType::System);
    // Created here, but it appears only once setShowsCancelButton adds it as a subview.
    cancelButton_->setTitle(std::string("Cancel"), ControlStateNormal);
    cancelButton_->addTarget(
        {}, "cancel",
        [weak](const ns::Id&, Event*) {
            auto self = weak.lock();
            if (!self) return;
            if (auto delegate = self->delegate_.lock()) delegate->searchBarCancelButtonClicked(*self);
        },
        ControlEventTouchUpInside);
}

void SearchBar::setText(const std::string& text) {
    field_->setText(text);
    // The placeholder shows only while the text is empty.
    placeholderLabel_->setHidden(!text.empty());
}

void SearchBar::setPlaceholder(std::optional<std::string> placeholder) {
    placeholderLabel_->setText(std::move(placeholder));
    setNeedsLayout();
}

void SearchBar::setShowsCancelButton(bool shows, bool) {
    showsCancelButton_ = shows;
    // The superview checks keep a repeated call from adding the button twice or removing it from a
    // superview other than this bar.
    if (shows && cancelButton_->superview().get() != this) addSubview(cancelButton_);
    if (!shows && cancelButton_->superview().get() == this) cancelButton_->removeFromSuperview();
    setNeedsLayout();
}

void SearchBar::textChanged() {
    placeholderLabel_->setHidden(!field_->text().empty());
    // Holds the bar for the delegate call, in case the delegate lets go of it.
    ns::Ref<SearchBar> keep = ns::retained(this);
    if (auto delegate = delegate_.lock()) delegate->searchBarTextDidChange(*this, field_->text());
}

bool SearchBar::textFieldShouldBeginEditing(TextField&) {
    auto delegate = delegate_.lock();
    // With no delegate, editing may always begin.
    return !delegate || delegate->searchBarShouldBeginEditing(*this);
}

void SearchBar::textFieldDidBeginEditing(TextField&) {
    if (auto delegate = delegate_.lock()) delegate->searchBarTextDidBeginEditing(*this);
}

void SearchBar::textFieldDidEndEditing(TextField&) {
    if (auto delegate = delegate_.lock()) delegate->searchBarTextDidEndEditing(*this);
}

bool SearchBar::textFieldShouldReturn(TextField&) {
    if (auto delegate = delegate_.lock()) delegate->searchBarSearchButtonClicked(*this);
    // Answers true whether or not a delegate heard the search button.
    return true;
}

ns::Ref<Color> SearchBar::barColor() const {
    // With a background image the colour is clear so the image shows; otherwise it is the tint, or
    // the default grey of white 0.79.
    if (backgroundImage()) return Color::clearColor();
    return barTintColor_ ? barTintColor_ : Color::colorWithWhite(kDefaultBarWhite, 1);
}

void SearchBar::setBarTintColor(ns::Ref<Color> color) {
    barTintColor_ = std::move(color);
    setBackgroundColor(barColor());
}

void SearchBar::setBackgroundImage(ns::Ref<Image> image) {
    backgroundView_->setImage(std::move(image));
    setBackgroundColor(barColor());
}

ns::Ref<Image> SearchBar::searchFieldBackgroundImage(ControlState state) const {
    auto found = searchFieldBackgroundImages_.find(state);
    return found == searchFieldBackgroundImages_.end() ? nullptr : found->second;
}

void SearchBar::setSearchFieldBackgroundImage(ns::Ref<Image> image, ControlState state) {
    if (image) {
        searchFieldBackgroundImages_[state] = std::move(image);
    } else {
        searchFieldBackgroundImages_.erase(state);
    }
    // Only the normal-state image reaches the field; other states are only stored. The field turns
    // clear while an image is shown, so the image is not covered.
    if (state != ControlStateNormal) return;
    auto shown = searchFieldBackgroundImage(ControlStateNormal);
    field_->setBackgroundColor(shown ? Color::clearColor() : Color::whiteColor());
    field_->setBackground(std::move(shown));
}

void SearchBar::layoutSubviews() {
    const auto& b = bounds();
    // Example: width 320, height 44 and a cancel button 60 wide: the button sits at x 252, right
    // becomes 312 - 68 = 244, and the field takes x 8, y 8, width 236, height 28.
    double right = b.size.width - kSearchBarMargin;
    if (showsCancelButton_) {
        cancelButton_->sizeToFit();
        auto f = cancelButton_->frame();
        cancelButton_->setFrame({{right - f.size.width, (b.size.height - f.size.height) / 2}, f.size});
        right -= f.size.width + kSearchBarMargin;
    }
    field_->setFrame({{kSearchBarMargin, (b.size.height - kSearchFieldHeight) / 2},
                      {std::max(0.0, right - kSearchBarMargin), kSearchFieldHeight}});
    auto textRect = field_->textRectForBounds(field_->bounds());
    // The placeholder fills the field's text rect, so it lines up with typed text.
    placeholderLabel_->setFrame(textRect);
    placeholderLabel_->setHidden(!field_->text().empty());
}

cg::Size SearchBar::sizeThatFits(const cg::Size& size) const {
    // A width of 0 or less becomes 320; the height is always 44.
    return {size.width > 0 ? size.width : 320, 44};
}

}  // namespace ui
