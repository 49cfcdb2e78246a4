#pragma once

// The one way the account screens bring up the login screen: through the application's delegate,
// which knows the window's root and how launch presents the login stack. The shell sits below the
// application, so the delegate plays this role instead of being named.

class KQLoginGate {
public:
    virtual ~KQLoginGate() = default;
    // Presents a new login screen in its own navigation stack over the root, without animation.
    virtual void openLoginVC() = 0;
};

// Asks the application's delegate to present the login screen; nothing when the delegate does not
// play the role (no application is running).
void openLoginVCOfApplication();
