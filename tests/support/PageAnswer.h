#pragma once

// A page's answer to a test's script on the web engine. The engine answers nothing when the page
// has not answered within the scripts' short bound, as a page of a loaded machine sometimes has
// not: an answer that is not meant to be empty is asked for again, so that only a page that never
// answers gives none.

#include <string>

#include "platform/ui/WebView.h"

namespace testsupport {

// How often a page is asked: a loaded machine misses the bound now and then, never this often.
inline constexpr int kPageAnswerAttempts = 10;

inline std::string pageAnswer(ui::WebView& view, const std::string& script) {
    std::string answer = view.stringByEvaluatingJavaScriptFromString(script);
    for (int attempt = 1; attempt < kPageAnswerAttempts && answer.empty(); ++attempt)
        answer = view.stringByEvaluatingJavaScriptFromString(script);
    return answer;
}

}  // namespace testsupport
