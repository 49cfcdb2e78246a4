#pragma once

// The paths of the courier service, relative to the shared client's root: the courier screens'
// and the profile's. Every path but the waybill query carries the current account's token as the
// query "?token=".

#include <optional>
#include <string>

enum class KQCourierPath {
    OrderNew,
    ListSender,
    AddSender,
    EditSender,
    DeleteSender,
    OrderList,
    OrderInfo,
    OrderCancel,
    SearchExpress,
    CloudPrint,
    EditName,
    EditPassword,
    UploadHeadImage,
};

// The path without its query, such as "mine/add_sender".
const char* courierPathName(KQCourierPath path);
bool courierPathCarriesToken(KQCourierPath path);
// The request's URL text with "token=<token>" as the first member of its query when the path
// carries the token: the token percent-escaped as a query value (a token holding "+", "/" or "&"
// arrives as it is); a missing token is sent empty.
std::string courierURLWithToken(KQCourierPath path, const std::string& url, const std::optional<std::string>& token);
