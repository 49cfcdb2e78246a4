#include "platform/web/WebKitPagesShownWait.h"

#include <glib.h>

#include "platform/web/WebKitEngine.h"

namespace web {

bool WebKitPagesShownWait::stillWaiting() {
    if (!WebKitEngine::anyPageUnderWay()) {
        waitingSince_ = 0;
        return false;
    }
    const gint64 now = g_get_monotonic_time();
    if (waitingSince_ == 0) waitingSince_ = now;
    return now - waitingSince_ < gint64{patienceMilliseconds_} * 1000;
}

}  // namespace web
