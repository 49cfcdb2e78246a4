/*
 * Any context holding data passes verification and is switched to modal presentation.
 */
#include "navigation/LZOpenUrlContextBase.h"

bool LZOpenUrlContextBase::verifyParameters() {
    if (!contextData()) return false;
    contextData()->setEjectViewType(LZOpenUrlEjectViewTypePresent);
    return true;
}
