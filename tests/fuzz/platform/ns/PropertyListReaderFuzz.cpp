// Any bytes either read into a tree or give an error; a tree that was read writes back to a
// property list that reads into an equal tree.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ns/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    ns::Ref<ns::Error> error;
    ns::Id tree = ns::PropertyListSerialization::propertyListWithString(text, 0, &error);
    if (!tree) {
        if (!error) __builtin_trap();
        return 0;
    }
    auto written = ns::PropertyListSerialization::stringWithPropertyList(tree);
    if (!written) __builtin_trap();
    ns::Id again = ns::PropertyListSerialization::propertyListWithString(*written);
    if (!again || !again->isEqual(*tree)) __builtin_trap();
    return 0;
}
