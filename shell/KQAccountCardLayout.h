#pragma once

// The card of the account forms (login, registration, password reset, name change, profile):
// where it stands under the bar, how far its fields sit in, and how tall its rows are.
inline constexpr double kAccountCardTop = 94;
inline constexpr double kAccountFieldInset = 15;
inline constexpr double kAccountRowHeight = 44;
