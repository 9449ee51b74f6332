#pragma once
// The keyless scrambling of installation data files (the wagon-lengths
// table): a text kept as a running sum of its bytes.

#include <QByteArray>

// The first byte stays; every later byte becomes its stored value minus the
// stored value of the byte before it, modulo 256.
QByteArray CaesarRecursiveDecode(const QByteArray& AData);
// The inverse: every byte after the first is added to the (already summed)
// byte before it, modulo 256.
QByteArray CaesarRecursiveEncode(const QByteArray& AData);
