#pragma once

// Finding the screen a view belongs to through the responder chain.

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

class LZViewController;

// The first view controller up the chain of views; nil when the chain meets anything else first.
ns::Ref<ui::ViewController> firstAvailableUIViewController(const ui::View& view);
// The first LZViewController up the chain, passing over other view controllers and views.
ns::Ref<LZViewController> firstAvailableLZViewController(const ui::View& view);
