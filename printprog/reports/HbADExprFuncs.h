#pragma once
// The system's functions of the data layer's expression evaluator: text
// tests and padding, line handling, dates, money rounding, validity tests and
// a text hash. Added once, while the program starts, to the global
// expression manager; they stay for the life of the program.

#include <cstddef>
#include <cstdint>

void RegisterHbADExprFuncs();
void UnregisterHbADExprFuncs();

// Bob Jenkins' lookup3 hash (hashlittle) of a block of bytes.
uint32_t HbHashLittle(const void* data, size_t length, uint32_t initval);
