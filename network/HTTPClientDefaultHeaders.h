#pragma once

#include <string>

// "<preferred languages joined by ", ">, en-us;q=0.8".
std::string HTTPClientAcceptLanguage();
// "<executable>/<version> (<model>; iOS <system version>; Scale/<scale, two decimals>)".
std::string HTTPClientUserAgent();
