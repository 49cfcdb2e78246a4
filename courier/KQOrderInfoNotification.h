#pragma once

// Posted (object nil) by the order detail when an order leaves the order tables: userInfo {"info":
// the order, "isDeleteFromAll": YES when it was cancelled and left both tables, NO when it was
// signed for and left the table of the orders not yet signed}.
inline constexpr const char* KQOrderInfoDidChangeNotification = "KQOrderInfoDidChangeNotification";
inline constexpr const char* KQOrderInfoKey = "info";
inline constexpr const char* KQOrderInfoIsDeleteFromAllKey = "isDeleteFromAll";
