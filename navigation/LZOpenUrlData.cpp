/*
 * Builds preset entries from leaves of the table file and copies an entry's routing values into a
 * context's own data.
 */
#include "navigation/LZOpenUrlData.h"

#include "foundation/DictionaryTypeCast.h"

LZOpenUrlData::LZOpenUrlData(std::string key, const ns::Dictionary& leaf)
    : responseUIKey_(lz_stringForKey(leaf, "response")),
      key_(std::move(key)),
      createKey_(lz_stringForKey(leaf, "create")),
      ejectViewType_(lz_intForKey(leaf, "eject")),
      invokeAllowed_(lz_integerForKey(leaf, "invoke")) {}

void LZOpenUrlData::setValuesFromPresetData(const ns::Ref<LZOpenUrlData>& entry) {
    // A null entry, or the receiver itself, leaves the data unchanged.
    if (!entry || entry.get() == this) return;
    key_ = entry->key_;
    responseUIKey_ = entry->responseUIKey_;
    ejectViewType_ = entry->ejectViewType_;
    invokeType_ = entry->invokeType_;
    createKey_ = entry->createKey_;
}
