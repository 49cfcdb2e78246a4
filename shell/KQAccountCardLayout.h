#pragma once

// The card of the account forms (login, registration, password reset, name change, profile,
// settings, feedback): where it stands under the bar, how far its fields sit in, how tall its rows
// are, and the gap above a second card.
inline constexpr double kAccountCardTop = 94;
inline constexpr double kAccountFieldInset = 15;
inline constexpr double kAccountRowHeight = 44;
inline constexpr double kAccountCardGap = 30;
