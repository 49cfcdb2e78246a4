#pragma once

#include "scan/core/IxBarCodeScanner.h"

// A new multi-scale scanner, owned by the caller until releaseBarCodeScanner.
barcode::IxBarCodeScanner* createBarCodeScanner();
// Deletes the scanner and sets the pointer to null; a null pointer is left alone.
void releaseBarCodeScanner(barcode::IxBarCodeScanner** scanner);
