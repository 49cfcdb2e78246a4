/*
 * Maps each courier path to its name relative to the client's root, and puts the account token
 * into a finished request URL. courierURLWithToken checks courierPathCarriesToken first, so only
 * the waybill search goes through unchanged. Every other path gets "token=…" as the first member
 * of its query.
 */
#include "shell/KQCourierPath.h"

#include "foundation/URLUtilities.h"

const char* courierPathName(KQCourierPath path) {
    switch (path) {
        case KQCourierPath::OrderNew: return "order/new";
        case KQCourierPath::ListSender: return "mine/list_sender";
        case KQCourierPath::AddSender: return "mine/add_sender";
        case KQCourierPath::EditSender: return "mine/edit_sender";
        case KQCourierPath::DeleteSender: return "mine/del_sender";
        case KQCourierPath::OrderList: return "order/list";
        case KQCourierPath::OrderInfo: return "order/info";
        case KQCourierPath::OrderCancel: return "order/cancel";
        case KQCourierPath::SearchExpress: return "mine/search_express";
        case KQCourierPath::CloudPrint: return "order/cloud_print";
        case KQCourierPath::EditName: return "mine/edit_name";
        case KQCourierPath::EditPassword: return "mine/edit_pwd";
        case KQCourierPath::UploadHeadImage: return "mine/upload_head_img";
    }
    // Reached only for a value outside the enumeration, since each of its thirteen enumerators
    // returns above.
    return "";
}

bool courierPathCarriesToken(KQCourierPath path) {
    return path != KQCourierPath::SearchExpress;
}

std::string courierURLWithToken(KQCourierPath path, const std::string& url, const std::optional<std::string>& token) {
    if (!courierPathCarriesToken(path)) return url;
    const std::string member = "token=" + urlEncodedString(std::string_view(token.value_or("")));
    const auto query = url.find('?');
    if (query == std::string::npos) return url + "?" + member;
    // The split falls just after the first "?". For "h/order/list?a=1" with token "t" this gives
    // "h/order/list?token=t&a=1", while a URL ending in "?" gets an empty member after "&".
    return url.substr(0, query + 1) + member + "&" + url.substr(query + 1);
}
