#pragma once

// Posted when the user switches the application's language; views that hold texts set them again.
inline constexpr const char* LZAppLanguageDidChangeNotification = "LZAppLanguageDidChangeNotification";
