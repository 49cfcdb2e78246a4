#pragma once

// How the catalogue, the home screen and the drawer reach the screens they open: by class name
// and the inputs the screen takes, through a maker the screen's own code registers. Keeping the
// home and the cells apart from those screens lets each be built and tested on its own. Main
// thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/ViewController.h"

inline constexpr const char* KVNExamViewControllerClass = "KVNExamViewController";
inline constexpr const char* KVNAllTestViewControllerClass = "KVNAllTestViewController";
inline constexpr const char* KVNQuestionListViewControllerClass = "KVNQuestionListViewController";
inline constexpr const char* KVNAnalyzeViewControllerClass = "KVNAnalyzeViewController";
inline constexpr const char* KQSettingViewControllerClass = "KQSettingViewController";
inline constexpr const char* KVNExamNotifycationListTableViewControllerClass =
    "KVNExamNotifycationListTableViewController";
inline constexpr const char* KQLoginViewControllerClass = "KQLoginViewController";

// The screen to make and what is set on it before it shows; unset members are left alone.
struct KVNScreenInputs {
    std::string className;
    std::optional<std::string> path;
    std::optional<std::string> navTitle;
    std::optional<std::uint64_t> basicType;
    std::optional<bool> isWrong;
    std::optional<bool> isFav;
    // The status reply handed to the data report (possibly nil).
    ns::Ref<ns::Dictionary> info;
};

using KVNScreenMaker = std::function<ns::Ref<ui::ViewController>(const KVNScreenInputs& inputs)>;

// Makes `maker` the one for the class; an empty maker removes it.
void registerScreenMaker(const std::string& className, KVNScreenMaker maker);
// The screen made by the class's maker; nil while no maker stands for the class.
ns::Ref<ui::ViewController> makeScreen(const KVNScreenInputs& inputs);
