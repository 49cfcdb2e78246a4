#pragma once

// The notices the courier screens post to each other (object nil).

// An address was added, changed or deleted (no userInfo).
inline constexpr const char* KQAddUserInfoNotification = "KQAddUserInfoNotification";
// The goods form saved: userInfo is the goods {"name", "remark", "number"}.
inline constexpr const char* KQAddCommodityNotification = "KQAddCommodityNotification";
