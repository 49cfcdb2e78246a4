#pragma once

// The platform's enumeration options, as the typed enumerations take them.

enum EnumerationOptions : unsigned {
    // A hint that the block may run on several threads at once; the typed enumerations run it in
    // order on the calling thread, which honours the hint's contract.
    kEnumerationConcurrent = 1,
    kEnumerationReverse = 2,
};
