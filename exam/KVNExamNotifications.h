#pragma once

// The notifications by which the drawer panel speaks to the exam home screen; each name is its
// own text. They are posted and delivered on the main thread through the default centre.

inline constexpr const char* KVNExerciseTypeDidChangeNotification = "KVNExerciseTypeDidChangeNotification";
inline constexpr const char* KVNProfileButtonDidPressedNotification = "KVNProfileButtonDidPressedNotification";
inline constexpr const char* KVNGuideButtonDidPressedNotification = "KVNGuideButtonDidPressedNotification";

// The userInfo key of the exam-type notification: a number holding the exam.
inline constexpr const char* KVNExerciseTypeKey = "ExerciseType";
