#pragma once

// The account's senders as the courier service lists them, mirrored into the account's table:
// every stored sender goes, and each address of the list, up to a bound, is stored as a sender,
// all in one transaction on the account's queue, so that a failed write leaves the stored senders
// as they were.

#include "platform/ns/Array.h"

// The senders made from the address dictionaries among the list's first KQAddressListLimit
// elements (other elements skipped), in the list's order, each marked as a sender; they are
// answered even when the table could not take them.
ns::Ref<ns::MutableArray> mirrorServiceSenders(const ns::Ref<ns::Array>& list);
