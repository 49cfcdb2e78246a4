#pragma once

// The sheet every courier screen offers a call with: "拨打：<number>", which opens "tel://<number>",
// and "取消". Callers pass only numbers they have checked (KQRouteMessage.h).

#include <string>

void offerCourierCall(const std::string& number);
