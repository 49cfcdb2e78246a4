#pragma once

// A waybill query record, as the waybill result asks for it and the query history keeps it:
// {"com_code", "com_name", "mail_num", "com_img_url", "com_phone", "result": [{"message", "time"}]}.

#include "platform/ns/Dictionary.h"

// The record as the history can keep it: JSON nulls left out at every depth (a null member is
// dropped, as is a null element of a list), since the user defaults refuse them.
ns::Ref<ns::Dictionary> waybillRecordForHistory(const ns::Ref<ns::Dictionary>& record);
