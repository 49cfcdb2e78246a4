#include "platform/ns/Null.h"

namespace ns {

const Ref<Null>& Null::null() {
    static const Ref<Null> instance = make<Null>();
    return instance;
}

}  // namespace ns
