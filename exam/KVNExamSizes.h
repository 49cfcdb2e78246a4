#pragma once

// The exam screens come in two sizes: a value holds on most phones, and floor(value × 1.15) on
// the 4.7-inch and 5.5-inch phones (in double precision: 200 gives 229).

double examSize(double size);
// Whether the larger sizes hold on this phone.
bool examUsesLargeSizes();
