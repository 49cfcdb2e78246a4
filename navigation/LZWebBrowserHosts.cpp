#include "navigation/LZWebBrowserHosts.h"

LZWebBrowserHosts& LZWebBrowserHosts::current() {
    static LZWebBrowserHosts hosts;
    return hosts;
}
