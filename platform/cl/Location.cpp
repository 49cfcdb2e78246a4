/*
 * Renders a position as signed eight-decimal coordinates, followed by its accuracy in metres.
 */
#include "platform/cl/Location.h"

#include <fmt/format.h>

namespace cl {

std::string Location::description() const {
    return fmt::format("<{:+.8f},{:+.8f}> +/- {:.2f}m", coordinate_.latitude, coordinate_.longitude,
                       horizontalAccuracy_);
}

}  // namespace cl
