#pragma once

// How the order views read a route step's message: what they show, what they measure and the
// number a tap on the step offers to call. Messages come from the courier service and may carry
// markup: they are only ever read as text.

#include <optional>
#include <string>

// A message holding "href" as the plain text of its markup (nothing is loaded, no script runs);
// any other message as it is, markup included.
std::string routeDisplayText(const std::string& message);

// What a step's height is measured from: a message holding "(", "tel:" and "href" counts as the
// part before its first "(", the 11 characters after its first "tel:" and the part after its first
// ")"; fewer characters when the message ends sooner, and no last part without a ")".
std::string routeMeasuredText(const std::string& message);

// The number of the message's first "tel:": the 11 characters after it when all are ASCII digits;
// nil for any other message.
std::optional<std::string> routeCallNumber(const std::string& message);

// YES for a phone number made of ASCII digits, "+" and "-" alone (a postman's phone).
bool isDialablePhoneNumber(const std::string& number);
