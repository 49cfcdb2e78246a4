/*
 * Creates and deletes the multi-scale scanner behind the abstract scanner interface.
 */
#include "scan/core/BarCodeScannerCreation.h"

#include "scan/core/MultiScaleBarCodeScanner.h"

barcode::IxBarCodeScanner* createBarCodeScanner() {
    return new zxing::MultiScaleBarCodeScanner();
}

void releaseBarCodeScanner(barcode::IxBarCodeScanner** scanner) {
    if (!scanner || !*scanner) return;
    delete *scanner;
    *scanner = nullptr;
}
