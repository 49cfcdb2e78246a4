#pragma once

// The one way the account screens bring up the login screen: through the application's delegate,
// which knows the window's root and how launch presents the login stack. The shell sits below the
// application, so the delegate plays this role instead of being named.

namespace ui {
class ViewController;
}

class KQLoginGate {
public:
    virtual ~KQLoginGate() = default;
    // Presents a new login screen in its own navigation stack over the root, without animation.
    virtual void openLoginVC() = 0;
};

// Asks the application's delegate to present the login screen; nothing when the delegate does not
// play the role (no application is running).
void openLoginVCOfApplication();

// Logs the user out from a screen of a presented stack: lowers the login flag, closes the stack
// (the root cannot present the login screen while it still presents another) and shows the login
// screen, all without animation.
void logOutToLoginScreen(ui::ViewController& screen);
