// Any bytes either read into a tree or give an error; a tree that was read writes back to text
// that reads into an equal tree.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ns/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    for (unsigned options :
         {0u, unsigned{ns::JSONSerialization::FragmentsAllowed | ns::JSONSerialization::MutableContainers}}) {
        ns::Ref<ns::Error> error;
        ns::Id tree = ns::JSONSerialization::JSONObjectWithString(text, options, &error);
        if (!tree) {
            if (!error) __builtin_trap();
            continue;
        }
        auto written = ns::JSONSerialization::stringWithJSONObject(tree);
        if (!written) __builtin_trap();
        ns::Id again = ns::JSONSerialization::JSONObjectWithString(*written, options);
        if (!again || !again->isEqual(*tree)) __builtin_trap();
    }
    return 0;
}
