#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    virtual void searchBarTextDidChange(SearchBar&, const std::string& text) { (void)text; }
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
};

// A search field in a bar. Its subviews are, in order: the background image view, the search
// text field (whose left view is the magnifier image view and whose first subview label is the
// placeholder), and the cancel button while it shows.
class SearchBar : public View, public TextFieldDelegate {
    NS_OBJECT_NAMED(SearchBar, "UISearchBar", View)
public:
    SearchBar();
    explicit SearchBar(const cg::Rect& frame);

    std::string text() const { return field_->text(); }
    void setText(const std::string& text);
    std::optional<std::string> placeholder() const { return placeholderLabel_->text(); }
    void setPlaceholder(std::optional<std::string> placeholder);
    bool showsCancelButton() const { return showsCancelButton_; }
    void setShowsCancelButton(bool shows, bool animated = false);
    const ns::Ref<Image>& backgroundImage() const { return backgroundView_->image(); }
    // An image is drawn in place of the bar's own colour; nil brings the colour back.
    void setBackgroundImage(ns::Ref<Image> image);
    // The image the search field is drawn on in the state, in place of its plain white; only the
    // normal state's is shown, as the field has no other state of its own.
    ns::Ref<Image> searchFieldBackgroundImage(ControlState state) const;
    void setSearchFieldBackgroundImage(ns::Ref<Image> image, ControlState state);
    const ns::Ref<Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(ns::Ref<Color> color);
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }
    ns::Id delegate() const { return delegate_.object(); }

    const ns::Ref<TextField>& searchField() const { return field_; }
    const ns::Ref<Button>& cancelButton() const { return cancelButton_; }

    bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return field_->resignFirstResponder(); }
    bool isFirstResponder() const { return field_->isFirstResponder(); }

    bool textFieldShouldBeginEditing(TextField&) override;
    void textFieldDidBeginEditing(TextField&) override;
    void textFieldDidEndEditing(TextField&) override;
    bool textFieldShouldReturn(TextField&) override;

    void layoutSubviews() override;
    cg::Size sizeThatFits(const cg::Size& size) const override;

private:
    void textChanged();
    // The bar's own colour: the tint, else the default grey; clear under a background image.
    ns::Ref<Color> barColor() const;

    ns::Ref<ImageView> backgroundView_;
    ns::Ref<TextField> field_;
    ns::Ref<Label> placeholderLabel_;
    ns::Ref<ImageView> searchIcon_;
    ns::Ref<Button> cancelButton_;
    ns::Ref<Color> barTintColor_;
    std::map<ControlState, ns::Ref<Image>> searchFieldBackgroundImages_;
    bool showsCancelButton_ = false;
    ns::WeakProtocol<SearchBarDelegate> delegate_;
};

}  // namespace ui
