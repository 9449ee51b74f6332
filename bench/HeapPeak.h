#pragma once
// Peak heap use of a piece of work: every malloc, realloc and free of the
// process (Qt, pugixml and operator new all end there) is counted between
// HeapPeakStart() and HeapPeakStop(). Linked into the benchmarks that report
// a memory figure; costs one relaxed load per call while not counting.

#include <cstdint>

void HeapPeakStart();
// The largest amount of heap held above what was held at HeapPeakStart().
int64_t HeapPeakStop();
