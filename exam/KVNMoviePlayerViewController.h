#pragma once

// The full-screen player of explanation videos. It turns with the phone to either landscape
// side and back, never upside down.

#include "platform/ui/MoviePlayer.h"

class KVNMoviePlayerViewController final : public ui::MoviePlayerViewController {
    NS_OBJECT(KVNMoviePlayerViewController, ui::MoviePlayerViewController)
public:
    using ui::MoviePlayerViewController::MoviePlayerViewController;

    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskAllButUpsideDown; }
    // Systems that ask per orientation turn it to landscape only.
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override {
        return orientation == ui::InterfaceOrientation::LandscapeLeft ||
               orientation == ui::InterfaceOrientation::LandscapeRight;
    }
};
