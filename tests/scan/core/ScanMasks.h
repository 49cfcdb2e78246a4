#pragma once

// The mask the scanning screen passes for barcodes: every one-dimensional format it reads.
inline constexpr int kBarcodeMode = 262072;
