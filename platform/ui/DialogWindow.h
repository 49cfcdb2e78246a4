#pragma once

#include "platform/ui/Window.h"

namespace ui {

// The overlay window that the platform's own dialogs (alert views, action sheets) appear in.
// While a dialog is shown the window keeps it alive, and the window itself is kept by the list
// of shown dialogs; closing gives the key back to the window that had it.
class DialogWindow : public Window {
    NS_OBJECT_NAMED(DialogWindow, "_UIAlertOverlayWindow", Window)
public:
    explicit DialogWindow(const cg::Rect& frame);

    // Shows the dialog view in a new overlay window above everything.
    static ns::Ref<DialogWindow> present(const ns::Ref<View>& dialog);
    // Takes the window off the screen and lets go of it (and of the dialog).
    void close();
    const ns::Ref<View>& dialog() const { return dialog_; }
    // The dialog windows on the screen now, oldest first.
    static std::vector<ns::Ref<DialogWindow>> shown();
    // Closes every dialog window at once, telling nobody (a host that shuts down).
    static void closeAll();

    void drawRect(const cg::Rect& rect) override;

private:
    ns::Ref<View> dialog_;
    ns::Weak<Window> previousKeyWindow_;
};

}  // namespace ui
