#pragma once

// What a question page tells its screen: the option the user tapped, as {"selectedAnswer": n}
// with n counted from 1. The page keeps no answer; the screen records it and refreshes the page.

#include "platform/ns/Dictionary.h"

class KVNExamContainerView;

inline constexpr const char* KVNSelectedAnswerKey = "selectedAnswer";

class KVNExamContainerViewDelegate {
public:
    virtual ~KVNExamContainerViewDelegate() = default;
    virtual void didSelectedExamView(KVNExamContainerView& view, const ns::Ref<ns::Dictionary>& info) = 0;
};
